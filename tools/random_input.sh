#!/bin/bash
# Random input in the window for a bounded time: keys, clicks, double clicks,
# drags and wheel turns sent with xdotool to orbisto on a private Xvfb display
# (local socket only, no TCP). Dialogs that open are closed with Escape, the
# menu bar (where Exit lives) and the chart window's title buttons are never
# clicked, and keys are sent without Alt so that no menu opens by itself.
#
# At the end the window must still answer: Ctrl+O must bring up its file
# dialog within 20 s. The resident set size is sampled from /proc every 30 s.
# Exit 0 when the program neither crashed nor hung, 1 otherwise.
#
#   tools/random_input.sh [--seed N] [--duration SECONDS] [--data DIR]
#                         [--binary PATH] [--display :N] [--log FILE]
set -u

seed=1
duration=600
data=""
binary="build/bin/orbisto"
display=":97"
log="random_input.log"

while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --duration) duration="$2"; shift 2 ;;
    --data) data="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --display) display="$2"; shift 2 ;;
    --log) log="$2"; shift 2 ;;
    *) echo "random_input.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
case "$seed$duration" in *[!0-9]*) echo "random_input.sh: --seed and --duration take whole numbers" >&2; exit 2 ;; esac
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null || {
  echo "random_input.sh: needs Xvfb, xdotool and xprop (apt-get install xvfb xdotool x11-utils)" >&2
  exit 2
}

home=$(mktemp -d /tmp/orbisto-random-XXXXXX)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

say() { echo "$(date -u +%H:%M:%S) $*" | tee -a "$log"; }
: >"$log"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done

args=(--no-splash)
[ -n "$data" ] && args+=(--data "$data")
HOME="$home" XDG_CONFIG_HOME="$home/.config" "$binary" "${args[@]}" >"$home/stdout" 2>"$home/stderr" &
app_pid=$!
say "seed $seed, duration ${duration}s, pid $app_pid, HOME $home"

alive() { kill -0 "$app_pid" 2>/dev/null; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status" 2>/dev/null; }
visible_windows() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null; }

# The main window: the largest visible window of the program once it is up.
main=""
for _ in $(seq 120); do
  alive || break
  for w in $(visible_windows); do
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)"
    if [ "${WIDTH:-0}" -ge 800 ]; then main=$w; fi
  done
  [ -n "$main" ] && break
  sleep 0.5
done
if [ -z "$main" ]; then
  say "FAIL: no main window appeared"
  exit 1
fi
# Start-up message boxes (no catalogue, no landscape...) are closed first.
sleep 2
eval "$(xdotool getwindowgeometry --shell "$main")"
wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
say "main window $main at ${wx},${wy} ${ww}x${wh}"

# Closes every visible window but the main one with Escape (twice at most
# per pass); returns how many there were.
close_dialogs() {
  local n=0 w
  for w in $(visible_windows); do
    [ "$w" = "$main" ] && continue
    n=$((n + 1))
    xdotool windowfocus --sync "$w" 2>/dev/null
    xdotool key --clearmodifiers Escape 2>/dev/null
  done
  if [ "$n" -gt 0 ]; then
    sleep 0.3
    xdotool windowfocus "$main" 2>/dev/null
  fi
  return 0
}

keys=(Left Right Up Down Page_Up Page_Down Home End plus minus KP_Add KP_Subtract
  a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9
  F1 F2 F3 F4 F5 F6 F7 F8 F9 F11 F12 space BackSpace Delete Tab Escape
  ctrl+n ctrl+o ctrl+s ctrl+p ctrl+c shift+Left shift+Right shift+Up shift+Down)
top=60  # below the menu bar and the chart window's title buttons

RANDOM=$seed
rnd_x() { echo $((wx + RANDOM % ww)); }
rnd_y() { echo $((wy + top + RANDOM % (wh - top))); }

start=$(date +%s)
next_sample=$start
samples=()
actions=0
dialogs=0
while :; do
  now=$(date +%s)
  if [ "$now" -ge "$next_sample" ]; then
    r=$(rss_kb)
    samples+=("${r:-0}")
    say "t=$((now - start))s RSS ${r:-?} kB, actions $actions, dialogs closed $dialogs"
    next_sample=$((next_sample + 30))
  fi
  [ $((now - start)) -ge "$duration" ] && break
  if ! alive; then
    wait "$app_pid"
    say "FAIL: the program ended (status $?) after $actions actions"
    tail -20 "$home/stderr" | tee -a "$log"
    app_pid=""
    exit 1
  fi
  before=$(visible_windows | wc -l)
  [ "$before" -gt 1 ] && { close_dialogs; dialogs=$((dialogs + before - 1)); }
  case $((RANDOM % 10)) in
    0 | 1 | 2) xdotool key --clearmodifiers "${keys[RANDOM % ${#keys[@]}]}" ;;
    3 | 4) xdotool mousemove "$(rnd_x)" "$(rnd_y)" click 1 ;;
    5) xdotool mousemove "$(rnd_x)" "$(rnd_y)" click --repeat 2 --delay 80 3 ;;
    6) xdotool mousemove "$(rnd_x)" "$(rnd_y)" click 3 ;;
    7)
      xdotool mousemove "$(rnd_x)" "$(rnd_y)" mousedown 1
      for _ in 1 2 3 4; do xdotool mousemove "$(rnd_x)" "$(rnd_y)"; done
      xdotool mouseup 1
      ;;
    8 | 9) xdotool mousemove "$(rnd_x)" "$(rnd_y)" click --repeat $((1 + RANDOM % 5)) $((4 + RANDOM % 2)) ;;
  esac 2>/dev/null
  actions=$((actions + 1))
  sleep 0.1
done

# Still answering: a dialog of its own must come up on Ctrl+O.
close_dialogs
sleep 1
close_dialogs
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key --clearmodifiers ctrl+o
answered=no
for _ in $(seq 40); do
  [ "$(visible_windows | wc -l)" -gt 1 ] && { answered=yes; break; }
  sleep 0.5
done
close_dialogs
title=$(timeout 10 xprop -id "$main" WM_NAME 2>/dev/null)
min=${samples[0]} max=${samples[0]}
for r in "${samples[@]}"; do
  [ "$r" -lt "$min" ] && min=$r
  [ "$r" -gt "$max" ] && max=$r
done
say "RSS samples (kB): ${samples[*]}"
say "RSS min $min kB, max $max kB; $actions actions, $dialogs dialogs closed"
say "window title: ${title:-none}; answers Ctrl+O: $answered"
if ! alive; then
  say "FAIL: the program ended"
  exit 1
fi
if [ "$answered" != yes ]; then
  say "FAIL: the window does not answer"
  exit 1
fi
say "PASS: no crash, no hang"
exit 0
