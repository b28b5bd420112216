/*
 * Moves the observation time by a step or to the computer's clock, then has the sky recomputed and
 * redrawn through the owner's callbacks. Start records the direction and arms the timer, or makes
 * a single step at once; Tick does the repeated work and sets timerRunning, which Start reads to
 * tell a fresh start from a second command. The flags live in the shared InteractionState, so Stop
 * resets them along with the timer.
 */
#include "interaction/animation.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "catalogs/display_options.h"
#include "core/clock.h"
#include "core/sky_state.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "interaction/telescope_link.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

constexpr int kRealTimePeriodMs = 1000;

}  // namespace

// The four fields simply add up and may exceed their usual range: 90 minutes alone gives 90 / 1440
// = 0.0625 day.
double AnimationStepDays(const DisplayOptions& o) {
  return o.stepSeconds / 86400.0 + o.stepMinutes / 1440.0 + o.stepHours / 24.0 + o.stepDays;
}

Animation::Animation(SkyState& sky, DisplayOptions& options, ViewGeometry& view,
                     InteractionState& state, QObject* parent)
    : QObject(parent), sky_(sky), options_(options), view_(view), state_(state) {
  utcClock = ComputerUtcSeconds;
  secondsNow = [] { return QDateTime::currentSecsSinceEpoch(); };
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Animation::Tick);
}

bool Animation::TelescopeConnected() const {
  return telescope != nullptr && telescope->Connected();
}

bool Animation::Running() const { return state_.animation.timerRunning; }

bool Animation::AcceleratedRunning() const {
  return state_.animation.timerRunning && !options_.animationRealTime;
}

void Animation::Start(bool inverted) {
  AnimationState& a = state_.animation;
  a.inverted = inverted;
  const DisplayOptions& o = options_;
  if (o.animationRealTime) {
    timer_.start(kRealTimePeriodMs);
  } else if (o.animationAutomatic) {
    // The parameters dialog refuses a rate of zero or below; a configuration
    // file might still hold one, and a timer needs a period of at least 1 ms.
    const double ms = std::trunc(o.frameInterval * 1000.0);
    // An interval of 0.25 s gives 250 ms; the upper limit of one hour also keeps the cast within
    // int.
    timer_.start(static_cast<int>(std::clamp(ms, 1.0, 3.6e6)));
    view_.frameCounter = 0;
    a.startTime = secondsNow();
  } else {
    // Manual stepping: one step per command, no timer.
    const double step = AnimationStepDays(o);
    SetClockFields(sky_, JulianDayToCalendar(sky_, sky_.julianDay + (inverted ? -step : step)));
    if (recompute) recompute();
    if (redraw) redraw();
    return;
  }
  // A start command while an animation runs is a stop switch, except that a
  // connected telescope keeps its real-time timer.
  if (a.timerRunning) {
    // Stop recomputes and redraws by itself, so the redraw below serves just the connected
    // telescope.
    if (!TelescopeConnected())
      Stop();
    else if (redraw)
      redraw();
  }
}

void Animation::Stop() {
  timer_.stop();
  AnimationState& a = state_.animation;
  a.blink = false;
  view_.faintZones.ForgetAllButFirst();  // the next pass reloads the faint-star zones
  // Cleared before the callbacks, so that they already see a stopped animation.
  a.timerRunning = false;
  a.inverted = false;
  if (recompute) recompute();
  if (redraw) redraw();
}

// timerRunning stays as it was, so Running() can still be true afterwards.
void Animation::KillTimer() { timer_.stop(); }

void Animation::Tick() {
  AnimationState& a = state_.animation;
  a.timerRunning = true;
  a.blink = !a.blink;
  if (telescope != nullptr) telescope->MarkPositionNotRead();

  if (options_.animationRealTime) {
    SetClockFromUtc(sky_, utcClock());
  } else {
    const double step = AnimationStepDays(options_);
    sky_.julianDay += a.inverted ? -step : step;
    // The calendar fields are derived from the day number already advanced, so both describe the
    // same instant.
    SetClockFields(sky_, JulianDayToCalendar(sky_, sky_.julianDay));
  }

  // A link that is neither connected nor being set up is released; one still connecting is left
  // for a later tick.
  if (telescope != nullptr) {
    if (telescope->Connected())
      telescope->Exchange();
    else if (!telescope->ConnectionUnderway())
      telescope->Release();
  }
  if (recompute) recompute();
  if (redraw) redraw();
}

void Animation::RegisterCommands(CommandTable& t, std::function<void()> openParameters) {
  // The handlers hold this object's pointer, so the table must not run them after it is destroyed.
  t.Add(cmd::kSkyRotation, {[this] { Start(false); }, {}, {}});
  t.Add(cmd::kInvertedSkyRotation, {[this] { Start(true); }, {}, {}});
  t.Add(cmd::kStopAnimation, {[this] { Stop(); }, {}, {}});
  t.Add(cmd::kAnimationParameters, {std::move(openParameters), {}, {}});
}

}  // namespace orbisto
