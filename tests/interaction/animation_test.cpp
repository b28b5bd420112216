// The animation clock: steps forwards and back, real time, manual stepping,
// the start command as a stop switch, Stop, and the parameters dialog.
#include "interaction/animation.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "interaction/animation_dialog.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/telescope_link.h"
#include "sky_fixture.h"

namespace orbisto {

// GoogleTest finds this overload by argument-dependent lookup, which does not look into an unnamed
// namespace. It therefore stands outside the one below, and a failed comparison prints a readable
// date instead of raw bytes.
void PrintTo(const CalendarDateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
      << t.second;
}

namespace {

using testing::EnsureApplication;
using testing::SkyFixture;

// A telescope link with no device behind it: the tests set the two connection flags by hand, and
// the counters record which calls a tick made.
class CountingTelescope : public TelescopeLink {
 public:
  bool connected = false, connecting = false;
  int exchanges = 0, releases = 0, marks = 0;
  bool Connected() const override { return connected; }
  bool ConnectionUnderway() const override { return connecting; }
  void StopAllMotion() override {}
  void MarkPositionNotRead() override { ++marks; }
  void Exchange() override { ++exchanges; }
  void Release() override { ++releases; }
};

class AnimationTest : public ::testing::Test, public SkyFixture {
 protected:
  // The comma expression creates the Qt application before Animation is constructed, and the
  // SkyFixture base has already built the sky, options, view and state passed here. The recompute
  // callback counts and also does the real computation, so the sky follows the calendar after
  // every step.
  AnimationTest() : animation((EnsureApplication(), sky), options, view, state) {
    animation.recompute = [this] {
      ++recomputes;
      ComputeSkyState(sky, {options.showComets, options.showAsteroids});
    };
    animation.redraw = [this] { ++redraws; };
    animation.telescope = &telescope;
  }

  // Computes the sky directly and not through animation.recompute, so setting the clock never adds
  // to the recompute count.
  void SetClock(int y, int mo, int d, int h, int mi, int s) {
    sky.year = y, sky.month = mo, sky.day = d, sky.hour = h, sky.minute = mi, sky.second = s;
    ComputeSkyState(sky, {options.showComets, options.showAsteroids});
  }
  // The casts cut off any fraction: a clock left at 59.6 seconds would read 59, so the rounding
  // case in the table passes only if the tick itself has carried over to the next minute.
  CalendarDateTime Clock() const {
    return {int(sky.year), int(sky.month),  int(sky.day),
            int(sky.hour), int(sky.minute), int(sky.second)};
  }
  // Sets all four parts together, so nothing of an earlier case's step is left in the options.
  void Step(double days, double hours, double minutes, double seconds) {
    options.stepDays = days;
    options.stepHours = hours;
    options.stepMinutes = minutes;
    options.stepSeconds = seconds;
  }

  Animation animation;
  CountingTelescope telescope;
  int recomputes = 0, redraws = 0;
};

// One row of the table: starting at start, ticks ticks of the given step must leave the clock
// exactly at end. Both times are local to timeZone, in hours from UT.
struct TickCase {
  const char* what;
  CalendarDateTime start;
  double timeZone;
  double days, hours, minutes, seconds;
  bool inverted;
  int ticks;
  CalendarDateTime end;
};

// Checks carries over days, months and years in both directions. In the long case 300 ticks of 5
// minutes make 1500 minutes, or 25 hours, so 1 June 0:00 becomes 2 June 1:00 with no error built
// up on the way. The mixed step doubles to 2 days 4 h 6 min 8 s.
TEST_F(AnimationTest, TicksMoveTheClockByTheStep) {
  const TickCase cases[] = {
      {"hours forward over midnight",
       {2024, 3, 20, 21, 0, 0},
       0,
       0,
       1,
       0,
       0,
       false,
       5,
       {2024, 3, 21, 2, 0, 0}},
      {"hours back over midnight",
       {2024, 3, 20, 2, 0, 0},
       0,
       0,
       1,
       0,
       0,
       true,
       3,
       {2024, 3, 19, 23, 0, 0}},
      {"hours in a time zone",
       {2024, 12, 31, 22, 30, 0},
       2,
       0,
       1,
       0,
       0,
       false,
       2,
       {2025, 1, 1, 0, 30, 0}},
      {"back over a year end",
       {2025, 1, 1, 0, 30, 0},
       -5,
       0,
       1,
       0,
       0,
       true,
       1,
       {2024, 12, 31, 23, 30, 0}},
      {"day from 28 Feb, leap year",
       {2024, 2, 28, 12, 0, 0},
       0,
       1,
       0,
       0,
       0,
       false,
       1,
       {2024, 2, 29, 12, 0, 0}},
      {"day from 28 Feb, common year",
       {2023, 2, 28, 12, 0, 0},
       0,
       1,
       0,
       0,
       0,
       false,
       1,
       {2023, 3, 1, 12, 0, 0}},
      {"day back from 1 Mar, leap year",
       {2000, 3, 1, 6, 0, 0},
       1,
       1,
       0,
       0,
       0,
       true,
       1,
       {2000, 2, 29, 6, 0, 0}},
      {"five minutes, 300 ticks",
       {2024, 6, 1, 0, 0, 0},
       0,
       0,
       0,
       5,
       0,
       false,
       300,
       {2024, 6, 2, 1, 0, 0}},
      {"mixed step", {2024, 6, 1, 0, 0, 0}, 0, 1, 2, 3, 4, false, 2, {2024, 6, 3, 4, 6, 8}},
      // 23:59:59 plus 0.6 s is 23:59:59.6: shown as midnight of the next date.
      {"seconds rounding up",
       {2024, 2, 29, 23, 59, 59},
       0,
       0,
       0,
       0,
       0.6,
       false,
       1,
       {2024, 3, 1, 0, 0, 0}},
  };
  for (const TickCase& c : cases) {
    // The zone must be in place before SetClock, because the sky computation there uses it to turn
    // the calendar into UT.
    sky.timeZoneHours = c.timeZone;
    SetClock(c.start.year, c.start.month, c.start.day, c.start.hour, c.start.minute,
             c.start.second);
    Step(c.days, c.hours, c.minutes, c.seconds);
    // The direction is set in the state by hand, so the ticks can be called without Start and
    // without waiting for a timer.
    state.animation.inverted = c.inverted;
    for (int i = 0; i < c.ticks; ++i) animation.Tick();
    EXPECT_EQ(Clock(), c.end) << c.what;
  }
}

// Tick is called without Start, yet it sets timerRunning itself. The telescope gets one of three
// treatments on each tick: released when there is no link, left alone while connecting, and an
// exchange once connected.
TEST_F(AnimationTest, EachTickRecomputesRedrawsBlinksAndServesTheTelescope) {
  options.animationAutomatic = true;
  Step(0, 1, 0, 0);
  animation.Tick();
  animation.Tick();
  animation.Tick();
  EXPECT_TRUE(state.animation.timerRunning);
  EXPECT_TRUE(state.animation.blink);  // inverted three times
  EXPECT_EQ(recomputes, 3);
  EXPECT_EQ(redraws, 3);
  EXPECT_EQ(telescope.marks, 3);
  EXPECT_EQ(telescope.releases, 3);  // neither connected nor connecting
  // While a connection is being set up the tick must not release it, so the count stays at 3.
  telescope.connecting = true;
  animation.Tick();
  EXPECT_EQ(telescope.releases, 3);
  telescope.connected = true;
  animation.Tick();
  EXPECT_EQ(telescope.exchanges, 1);
}

// Real time reads the computer's clock as a UTC instant and shows it in the
// observation's UT offset.
TEST_F(AnimationTest, RealTimeReadsTheComputerClockInTheObservationsOffset) {
  options.animationRealTime = true;
  Step(0, 1, 0, 0);  // ignored in real time
  SetClock(2024, 1, 1, 0, 0, 0);
  sky.timeZoneHours = 1;
  std::int64_t computer = 1704063599;  // 2023 December 31, 22:59:59 UT
  // The lambda holds computer by reference, so adding to the variable below moves the clock that
  // the next tick reads.
  animation.utcClock = [&computer] { return computer; };
  animation.Tick();
  // 22:59:59 UT plus the one-hour offset is 23:59:59 on the same date; one second later the local
  // year changes while UT is still at 23:00.
  EXPECT_EQ(Clock(), (CalendarDateTime{2023, 12, 31, 23, 59, 59}));
  computer += 1;
  animation.Tick();
  EXPECT_EQ(Clock(), (CalendarDateTime{2024, 1, 1, 0, 0, 0}));
  // The Julian day stays in UT: 2460310.5 is 1 January 2024, 0h UT, and local midnight at UT + 1 h
  // comes 1/24 day earlier.
  EXPECT_NEAR(sky.julianDay, 2460310.5 - 1.0 / 24, 1e-9);
}

// Real time wins over the automatic option and ticks once a second whatever the frame interval.
// Otherwise the period is the interval in milliseconds: 0.0333333 s gives 33.3333, cut to 33.
TEST_F(AnimationTest, StartCommandsByOptions) {
  struct Case {
    bool realTime, automatic;
    double frameInterval;
    bool timerStarts;
    int period;
  };
  const Case cases[] = {
      {true, true, 0.04, true, 1000},
      {true, false, 0.04, true, 1000},
      {false, true, 0.04, true, 40},
      {false, true, 0.0333333, true, 33},  // truncated to whole milliseconds
      {false, false, 0.04, false, 0},
  };
  for (const Case& c : cases) {
    // Ends the timer of the previous row, so that TimerActive below tells only of this row's
    // Start.
    animation.Stop();
    options.animationRealTime = c.realTime;
    options.animationAutomatic = c.automatic;
    options.frameInterval = c.frameInterval;
    // Any value but zero would do: it makes a reset of the counter visible.
    view.frameCounter = 17;
    animation.Start(false);
    EXPECT_EQ(animation.TimerActive(), c.timerStarts);
    if (c.timerStarts) {
      EXPECT_EQ(animation.TimerPeriodMs(), c.period);
    }
    // The frame counter restarts with an accelerated animation only.
    EXPECT_EQ(view.frameCounter, !c.realTime && c.automatic ? 0 : 17);
    EXPECT_FALSE(state.animation.timerRunning);  // set by the first tick
  }
}

// Two steps forward and three back are one hour back in all: 23:00, 0:00, 1:00, then 0:00, 23:00
// and 22:00. With both automatic modes off each command steps at once and recomputes once, hence
// five recomputes and no timer.
TEST_F(AnimationTest, ManualSteppingMovesOneStepPerCommand) {
  CommandTable table(&sky, &state.animation, &options);
  animation.RegisterCommands(table, [] {});
  options.animationRealTime = false;
  options.animationAutomatic = false;
  Step(0, 1, 0, 0);
  SetClock(2024, 3, 20, 23, 0, 0);
  table.Run(cmd::kSkyRotation);
  EXPECT_EQ(Clock(), (CalendarDateTime{2024, 3, 21, 0, 0, 0}));
  table.Run(cmd::kSkyRotation);
  table.Run(cmd::kInvertedSkyRotation);
  table.Run(cmd::kInvertedSkyRotation);
  table.Run(cmd::kInvertedSkyRotation);
  EXPECT_EQ(Clock(), (CalendarDateTime{2024, 3, 20, 22, 0, 0}));
  EXPECT_FALSE(animation.TimerActive());
  EXPECT_FALSE(state.animation.timerRunning);
  EXPECT_EQ(recomputes, 5);
}

// What turns a start command into a stop is timerRunning, which the first tick sets, and not the
// active timer. The last row shows the exception: real time with a connected telescope goes on
// running.
TEST_F(AnimationTest, ASecondStartCommandStopsUnlessATelescopeIsConnected) {
  struct Case {
    bool realTime;
    bool telescopeConnected;
    bool secondInverted;
    bool keepsRunning;
  };
  const Case cases[] = {
      {false, false, false, false},
      {false, false, true, false},  // either start command is the switch
      {true, false, false, false},
      {true, true, false, true},
  };
  for (const Case& c : cases) {
    animation.Stop();
    telescope.connected = c.telescopeConnected;
    options.animationRealTime = c.realTime;
    options.animationAutomatic = true;
    animation.Start(false);
    // Before the first tick a second start only restarts the timer.
    animation.Start(false);
    EXPECT_TRUE(animation.TimerActive());
    animation.Tick();
    // Counts only the redraws caused by the last Start.
    redraws = 0;
    animation.Start(c.secondInverted);
    EXPECT_EQ(animation.TimerActive(), c.keepsRunning);
    EXPECT_EQ(state.animation.timerRunning, c.keepsRunning);
    EXPECT_GE(redraws, 1);
  }
}

TEST_F(AnimationTest, StopClearsTheFlagsAndForgetsTheFaintZones) {
  options.animationAutomatic = true;
  // Starting inverted and ticking once sets the running, inverted and blink flags, so that Stop
  // has something to clear in each.
  animation.Start(true);
  animation.Tick();
  // The marker 7 shows which entries Stop clears: entry 0 keeps its value and all those after it
  // become 0.
  view.faintZones.kept.fill(7);
  recomputes = 0;
  animation.Stop();
  EXPECT_FALSE(animation.TimerActive());
  EXPECT_FALSE(state.animation.timerRunning);
  EXPECT_FALSE(state.animation.inverted);
  EXPECT_FALSE(state.animation.blink);
  EXPECT_EQ(view.faintZones.kept[0], 7);
  for (int i = 1; i < FaintZoneCache::kCapacity; ++i) EXPECT_EQ(view.faintZones.kept[i], 0) << i;
  EXPECT_EQ(recomputes, 1);
}

// Run returns whether the command was carried out. The tick after Start matters, since
// timerRunning is still false before it; the refused command must not call the opener again, so
// opened stays at 1.
TEST_F(AnimationTest, ParametersCommandWaitsForTheAnimationToStop) {
  CommandTable table(&sky, &state.animation, &options);
  int opened = 0;
  animation.RegisterCommands(table, [&opened] { ++opened; });
  EXPECT_TRUE(table.Run(cmd::kAnimationParameters));
  options.animationRealTime = true;
  animation.Start(false);
  animation.Tick();
  EXPECT_FALSE(table.Run(cmd::kAnimationParameters));
  EXPECT_EQ(opened, 1);
  animation.Stop();
}

// ---- the parameters dialog ---------------------------------------------------------

TEST(AnimationDialog, ShowsTheRateAndStoresTheIntervalOnOk) {
  EnsureApplication();
  DisplayOptions o;
  // The dialog shows images per second, the inverse of the stored interval: 0.05 s appears as 20,
  // and 12.5 typed below is stored as 0.08 s.
  o.frameInterval = 0.05;
  o.stepMinutes = 5;
  AnimationDialog dialog(ReadAnimationParameters(o));
  EXPECT_EQ(dialog.field(4)->text(), "20");
  EXPECT_EQ(dialog.field(2)->text(), "5");
  dialog.field(0)->setText("1");
  dialog.field(1)->setText("-2.5");
  dialog.field(4)->setText("12.5");
  dialog.realTimeBox()->setChecked(true);
  dialog.automaticBox()->setChecked(false);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The dialog works on its own copy; the options change only with this call. A negative step such
  // as -2.5 hours is accepted, unlike a negative rate.
  StoreAnimationParameters(dialog.Result(), o);
  EXPECT_EQ(o.stepDays, 1);
  EXPECT_EQ(o.stepHours, -2.5);
  EXPECT_DOUBLE_EQ(o.frameInterval, 0.08);
  EXPECT_TRUE(o.animationRealTime);
  EXPECT_FALSE(o.animationAutomatic);
}

// Text that is no number gives message 20110, and a rate that is a number but not above zero gives
// 20111. "-0" counts as zero, and an empty step field is refused like any other text that is no
// number.
TEST(AnimationDialog, RefusesARateOfZeroOrBelowAndWhatIsNotANumber) {
  EnsureApplication();
  const struct {
    int field;
    const char* text;
    int refusal;
  } cases[] = {
      {4, "0", 20111}, {4, "-25", 20111}, {4, "-0", 20111}, {4, "abc", 20110}, {1, "", 20110},
  };
  for (const auto& c : cases) {
    AnimationDialog dialog(AnimationParameters{});
    int shown = 0;
    // Catches the message id in place of a message to the user; 0 would mean that nothing was
    // refused.
    dialog.showRefusal = [&shown](int id) { shown = id; };
    dialog.field(c.field)->setText(c.text);
    dialog.accept();
    EXPECT_EQ(shown, c.refusal) << c.text;
    EXPECT_NE(dialog.result(), QDialog::Accepted) << c.text;
    EXPECT_DOUBLE_EQ(dialog.Result().imagesPerSecond, 25);  // nothing stored
  }
}

}  // namespace
}  // namespace orbisto
