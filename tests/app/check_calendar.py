#!/usr/bin/python3
"""The ephemeris calendar as a calendar library reads it (python3-icalendar).

    check_calendar.py ORBISTO DATA_DIR WORK_DIR

Writes the calendars of one month (a solar and a lunar eclipse, occultations) for two places
with the program, reads both with icalendar, and checks: every event has a DTSTART and a UID,
no UID is found twice across the two files (they can be imported into one calendar), a new
run for the same place gives the same UIDs, every occultation or eclipse is one event with an
end after its start, and the place is each event's LOCATION. Exits 77 (skipped) when the
icalendar module is absent.
"""
import os
import subprocess
import sys

try:
    import icalendar
except ImportError:
    print('SKIP: python3-icalendar is not installed')
    sys.exit(77)

orbisto, data, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
env = dict(os.environ, QT_QPA_PLATFORM='offscreen')


def calendar(name, lat, lon):
    path = os.path.join(work, name + '.ics')
    subprocess.run([orbisto, 'ephemeris', '--data', data, '--month', '2026-08', '--lat', str(lat),
                    '--lon', str(lon), '--ics', path], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    with open(path, 'rb') as f:
        return icalendar.Calendar.from_ical(f.read())


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


runs = {'madrid': calendar('madrid', 40.4168, -3.7038), 'sydney': calendar('sydney', -33.8688, 151.2093),
        'madrid-again': calendar('madrid-again', 40.4168, -3.7038)}
uids = {}
for name in ('madrid', 'sydney'):
    events = list(runs[name].walk('VEVENT'))
    check(len(events) > 10, '%s: only %d events' % (name, len(events)))
    location = None
    durations = 0
    for e in events:
        check(e.get('DTSTART') is not None, '%s: an event without DTSTART' % name)
        uid = str(e.get('UID'))
        check(uid not in uids, '%s: UID %s also in %s' % (name, uid, uids.get(uid)))
        uids[uid] = name
        location = location or str(e.get('LOCATION'))
        check(str(e.get('LOCATION')) == location, '%s: LOCATION differs' % name)
        summary = str(e.get('SUMMARY'))
        if 'eclipse' in summary or 'occults' in summary:
            end = e.get('DTEND')
            check(end is not None, '%s: %s without DTEND' % (name, summary))
            if end is not None:
                check(end.dt > e.get('DTSTART').dt, '%s: %s ends before it starts' % (name, summary))
                durations += 1
    # Madrid: the solar eclipse of the 12th and the lunar one of the 28th;
    # Sydney: the lunar eclipse only.
    check(durations >= (2 if name == 'madrid' else 1),
          '%s: %d events with a duration' % (name, durations))
    check(str(runs[name].get('X-WR-CALNAME')).endswith(' - ' + location),
          '%s: the calendar is not named after its place' % name)
again = [str(e.get('UID')) for e in runs['madrid-again'].walk('VEVENT')]
first = [str(e.get('UID')) for e in runs['madrid'].walk('VEVENT')]
check(again == first, 'a new run of the same place changed the UIDs')

for f in failures:
    print('FAIL:', f)
print('%d passed, %d failed' % (1 if not failures else 0, 1 if failures else 0))
sys.exit(1 if failures else 0)
