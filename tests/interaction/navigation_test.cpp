// The sky view's keys, mouse and commands: how they move the view, where they
// stop, and which of them recompute the sky.
#include "interaction/navigation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <numbers>

#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/sky_view.h"
#include "interaction/telescope_link.h"
#include "render/solar_system_pass.h"
#include "sky_fixture.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;
using testing::SkyFixture;

// Drives a Navigator the way a user does, with synthetic Qt key, mouse and wheel events sent to a
// shown SkyView, or with command ids run through a CommandTable. Results are then read from the
// sky, view, options and state objects that the navigator, the table and the tests share. The
// ViewTest fixture does the wiring and counts the navigator's callbacks, so a test can check what
// an action costs as well as what it changes. Many tests walk a table of cases in one body, so
// each pass has to set again whatever the previous pass may have changed. The last test checks a
// CommandTable alone, without a widget.
constexpr double kPi = std::numbers::pi;
// The view holds its angles in radians while the case tables mostly give degrees, so a table value
// is multiplied by this: 180 * kDeg is pi.
constexpr double kDeg = kPi / 180;

// The mount as the navigator sees it: a test chooses whether it is connected and reads back how
// often it was told to stop. The remaining calls do nothing, so a test can neither wait on
// hardware nor fail because of it.
class RecordingTelescope : public TelescopeLink {
 public:
  bool connected = false;
  int stops = 0;
  bool Connected() const override { return connected; }
  // Fixed at false, so the cases differ only in whether the mount is connected.
  bool ConnectionUnderway() const override { return false; }
  void StopAllMotion() override { ++stops; }
  void MarkPositionNotRead() override {}
  void Exchange() override {}
  void Release() override {}
};

// A shown sky view of 800 x 600 on the fixture's state, counting recomputes
// and redraws.
class ViewTest : public ::testing::Test, public SkyFixture {
 protected:
  // The SkyFixture base is constructed before the members, so sky, options, view and state already
  // exist when the navigator and the table are built on them. Moving any of those four into this
  // class below the navigator would break that.
  ViewTest() : navigator(sky, options, view, state), table(&sky, &state.animation, &options) {
    // Qt aborts when a widget is created without a QApplication, so this has to come before the
    // SkyView below.
    EnsureApplication();
    navigator.recompute = [this] { ++recomputes; };
    navigator.redraw = [this] { ++redraws; };
    navigator.killAnimationTimer = [this] { ++timerKills; };
    navigator.telescope = &telescope;
    // The table starts without handlers; until the navigator registers its own, a command run
    // through the table has nothing to act on.
    navigator.RegisterCommands(table);
    widget = std::make_unique<SkyView>(navigator, view);
    // Many expected values below rest on this size: the centre is (400, 300), and the points
    // clicked or dragged are chosen around it.
    widget->resize(800, 600);
    widget->show();
    // Delivers the pending show and resize events, so the view has its final geometry before a
    // test projects its first point.
    QApplication::processEvents();
  }

  void Key(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(widget.get(), static_cast<Qt::Key>(qtKey), m);
  }

  // sendEvent returns only after the widget has handled the event, so a test can check the effect
  // on the next line. The position stays a QPointF, which lets drags use fractions of a pixel. The
  // button argument is the one that changed, buttons are those held down.
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers m = Qt::NoModifier) {
    QMouseEvent e(type, at, widget->mapToGlobal(at), button, buttons, m);
    QApplication::sendEvent(widget.get(), &e);
  }
  void Press(QPointF at) { Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  // A move is caused by no button, hence NoButton; the held left button in the button state is
  // what makes it a drag.
  void MoveWithLeft(QPointF at, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, m);
  }
  // Turns the wheel over the window centre. The delta is Qt's vertical angle, where 120 is one
  // notch of an ordinary wheel; here a positive delta zooms out and a negative one zooms in.
  void Wheel(int delta) {
    QWheelEvent e(QPointF(400, 300), widget->mapToGlobal(QPointF(400, 300)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &e);
  }

  // Where the sky point (A, h) is drawn now; false when it is not drawn.
  bool Screen(double a, double h, double& x, double& y) const {
    return view.ProjectToScreen(a, h, x, y) > 0;
  }

  // Writes the view directly, past the navigator, so no limit is applied and nothing is counted.
  // The caller has to choose a tilt that is valid for the projection.
  void Point(int projection, double azimuthDeg, double tiltDeg, double zoom = 1) {
    view.projection = projection;
    view.viewAzimuth = azimuthDeg * kDeg;
    view.viewTilt = tiltDeg * kDeg;
    view.zoom = zoom;
  }

  Navigator navigator;
  CommandTable table;
  RecordingTelescope telescope;
  // Declared after the navigator, so it is destroyed before the navigator it was built on.
  std::unique_ptr<SkyView> widget;
  // Creating and showing the widget may already have moved these, so a test zeroes a counter
  // before the action it measures.
  int recomputes = 0, redraws = 0, timerKills = 0;
};

// ---- keys ---------------------------------------------------------------------

struct KeyCase {
  const char* what;
  // False selects the solar-system view, whose key steps are a fixed 0.04 radians of azimuth and
  // 0.02 of tilt whatever the zoom.
  bool planetarium;
  int projection;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  double dAzimuth, dTilt;  // expected changes, radians
  double zoomFactor;       // expected zoom after / before
  int recomputes;
};

// Each key is pressed once from a known view, and azimuth, tilt, zoom and recompute count are all
// compared, so a key that also changes something it should leave alone fails too.
TEST_F(ViewTest, KeysMoveTheViewByTheirSteps) {
  const double zoom = 2.0;  // one degree step is 0.5 degree at zoom 2
  const double step = kDeg / zoom;
  // The expected zoom ratio of one press: from zoom 2, plus gives 2.14 and minus about 1.869. It
  // has to agree with the zoomStep that the fixture's options start with.
  const double zs = 1.07;
  // For Z and F11 the factor 1 / zoom is 0.5, which means the zoom returns from 2 to 1. They are
  // also the only keys in the table that recompute the sky; the others just move the view.
  const KeyCase cases[] = {
      {"left", true, 2, Qt::Key_Left, Qt::NoModifier, -step, 0, 1, 0},
      {"right", true, 2, Qt::Key_Right, Qt::NoModifier, step, 0, 1, 0},
      {"up", true, 2, Qt::Key_Up, Qt::NoModifier, 0, step, 1, 0},
      {"down", true, 2, Qt::Key_Down, Qt::NoModifier, 0, -step, 1, 0},
      {"keypad +", true, 2, Qt::Key_Plus, Qt::KeypadModifier, 0, 0, zs, 0},
      {"keypad -", true, 2, Qt::Key_Minus, Qt::KeypadModifier, 0, 0, 1 / zs, 0},
      {"main +", true, 2, Qt::Key_Plus, Qt::NoModifier, 0, 0, zs, 0},
      {"main -", true, 2, Qt::Key_Minus, Qt::NoModifier, 0, 0, 1 / zs, 0},
      {"Page Up", true, 2, Qt::Key_PageUp, Qt::NoModifier, 0, 0, zs, 0},
      {"Page Down", true, 2, Qt::Key_PageDown, Qt::NoModifier, 0, 0, 1 / zs, 0},
      {"solar Page Down", false, 2, Qt::Key_PageDown, Qt::NoModifier, 0, 0, 1 / zs, 0},
      {"Z", true, 2, Qt::Key_Z, Qt::NoModifier, 0, 0, 1 / zoom, 1},
      {"F11", true, 1, Qt::Key_F11, Qt::NoModifier, 0, 0, 1 / zoom, 1},
      {"solar left", false, 2, Qt::Key_Left, Qt::NoModifier, -0.04, 0, 1, 0},
      {"solar right", false, 2, Qt::Key_Right, Qt::NoModifier, 0.04, 0, 1, 0},
      {"solar up", false, 2, Qt::Key_Up, Qt::NoModifier, 0, 0.02, 1, 0},
      {"solar down", false, 2, Qt::Key_Down, Qt::NoModifier, 0, -0.02, 1, 0},
      {"solar Z", false, 2, Qt::Key_Z, Qt::NoModifier, 0, 0, 1 / zoom, 1},
  };
  for (const KeyCase& c : cases) {
    sky.planetariumMode = c.planetarium;
    // Both starting tilts lie well inside the limits of their mode, so a single step is not cut
    // short by a clamp.
    if (c.planetarium)
      Point(c.projection, 180, -60, zoom);
    else
      Point(c.projection, 10, 60, zoom);
    const double a0 = view.viewAzimuth, t0 = view.viewTilt;
    recomputes = 0;
    Key(c.qtKey, c.modifiers);
    EXPECT_NEAR(view.viewAzimuth - a0, c.dAzimuth, 1e-12) << c.what;
    EXPECT_NEAR(view.viewTilt - t0, c.dTilt, 1e-12) << c.what;
    // The ratio is compared rather than the zoom itself, because the table states factors.
    EXPECT_NEAR(view.zoom / zoom, c.zoomFactor, 1e-12) << c.what;
    EXPECT_EQ(recomputes, c.recomputes) << c.what;
  }
}

TEST_F(ViewTest, F12ShowsTheFrameRateWithoutRedrawing) {
  // Cleared because showing the widget may already have asked for redraws.
  redraws = 0;
  Key(Qt::Key_F12);
  EXPECT_TRUE(state.showFrameRate);
  EXPECT_EQ(redraws, 0);
}

struct ClampCase {
  int projection;
  double lowest, highest;  // tilt range reached by holding Down, Up
};

// At zoom 0.7 one press moves 1 / 0.7, about 1.43 degrees, so 200 presses up and 400 down cover
// far more than the whole range and must end on the limits.
TEST_F(ViewTest, HoldingUpOrDownStopsAtTheTiltLimits) {
  // Projection 1 may tilt 0.2 radians past -pi/2, and projections 1 and 2 stop slightly above 0.
  // Projection 3 has a range of its own, from -pi to -pi/2, and stays 1e-10 inside both ends.
  const ClampCase cases[] = {
      {1, -kPi / 2 - 0.2, 0.01},
      {2, -kPi / 2, 0.01},
      {3, -kPi + 1e-10, -kPi / 2 - 1e-10},
  };
  for (const ClampCase& c : cases) {
    // The start has to lie in the projection's own range: -45 degrees would be outside that of
    // projection 3.
    Point(c.projection, 0, c.projection == 3 ? -120 : -45, 0.7);
    // Both start values are outside any tilt the view can reach, so the first press replaces them.
    double highest = -10, lowest = 10;
    for (int i = 0; i < 200; ++i) {
      Key(Qt::Key_Up);
      highest = std::max(highest, view.viewTilt);
      // Projection 3 is checked after every press and not just at the end, so the test stops at
      // the first press that steps outside the range.
      if (c.projection == 3) {
        ASSERT_LE(view.viewTilt, -kPi / 2 - 1e-10);
      }
    }
    EXPECT_DOUBLE_EQ(view.viewTilt, c.highest) << "projection " << c.projection;
    for (int i = 0; i < 400; ++i) {
      Key(Qt::Key_Down);
      lowest = std::min(lowest, view.viewTilt);
      if (c.projection == 3) {
        ASSERT_GE(view.viewTilt, -kPi + 1e-10);
      }
    }
    EXPECT_DOUBLE_EQ(view.viewTilt, c.lowest) << "projection " << c.projection;
    // The extremes seen on the way equal the final values, so the tilt did not overshoot a limit
    // and come back later.
    EXPECT_DOUBLE_EQ(highest, c.highest);
    EXPECT_DOUBLE_EQ(lowest, c.lowest);
  }
}

// The same direction has two limits here: the Up key stops at pi, the toolbar command at pi/2.
// Both work on the same viewTilt, so the toolbar can meet a tilt that only the key could have
// produced.
TEST_F(ViewTest, SolarSystemTiltLimitsOfKeysAndToolbarDiffer) {
  sky.planetariumMode = false;
  Point(2, 0, 80);
  // From 80 degrees, 1.396 radians, at 0.02 a press, the 88th press would pass pi and is cut to
  // it; the rest must change nothing.
  for (int i = 0; i < 200; ++i) Key(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(view.viewTilt, kPi);  // the key turns right over the pole
  // A single run takes the tilt from pi straight down to pi/2, not by one step.
  table.Run(cmd::kUp);
  EXPECT_DOUBLE_EQ(view.viewTilt, kPi / 2);  // the toolbar never leaves a tilt above pi/2
  view.viewTilt = 1.0;
  for (int i = 0; i < 200; ++i) table.Run(cmd::kUp);
  EXPECT_DOUBLE_EQ(view.viewTilt, kPi / 2);
  // From pi/2 at 0.02 a press the tilt gets to 0 on the 79th press and must stay there.
  for (int i = 0; i < 200; ++i) Key(Qt::Key_Down);
  EXPECT_DOUBLE_EQ(view.viewTilt, 0.0);
}

struct ZoomFloorCase {
  bool planetarium;
  int projection;
  double floor;  // 0: none
};

TEST_F(ViewTest, ZoomingOutStopsOnlyInGnomonicAndSolarSystemViews) {
  // With a step of 1.07, projection 3 reaches its floor of 0.5 on the 11th step and the
  // solar-system view its 0.05 on the 45th, so 100 steps are plenty for both.
  const ZoomFloorCase cases[] = {{true, 1, 0}, {true, 2, 0}, {true, 3, 0.5}, {false, 2, 0.05}};
  for (const ZoomFloorCase& c : cases) {
    sky.planetariumMode = c.planetarium;
    // The keypad key, the toolbar command and the wheel share the floor.
    for (int way = 0; way < 3; ++way) {
      // Set again for each way, since the previous way left the zoom at its floor or far below 1.
      view.projection = c.projection;
      view.zoom = 1;
      for (int i = 0; i < 100; ++i) {
        if (way == 0)
          Key(Qt::Key_Minus, Qt::KeypadModifier);
        else if (way == 1)
          table.Run(cmd::kZoomOut);
        else
          Wheel(120);
      }
      // Without a floor the zoom keeps shrinking to 1.07^-100, about 0.00115. That is far below
      // both floors, so a floor applied to the wrong projection would show.
      const double expected = c.floor > 0 ? c.floor : std::pow(1.07, -100);
      EXPECT_NEAR(view.zoom, expected, 1e-12) << c.projection << " way " << way;
    }
  }
  // The last case left the solar-system mode on. Projection 3 is used because it has a floor, and
  // the test shows that it has no matching ceiling: 50 steps reach about 29.5.
  sky.planetariumMode = true;
  view.projection = 3;
  view.zoom = 1;
  for (int i = 0; i < 50; ++i) Wheel(-120);  // no upper limit
  EXPECT_NEAR(view.zoom, std::pow(1.07, 50), 1e-9);
}

TEST_F(ViewTest, WheelZoomsByTheZoomStep) {
  // A step other than the usual 1.07 shows that the wheel reads the option: 2 * 1.25 is 2.5, and
  // two notches back give 2.5 / 1.25 / 1.25 = 1.6.
  options.zoomStep = 1.25;
  view.zoom = 2;
  Wheel(-120);  // turned toward the user: zoom in
  EXPECT_DOUBLE_EQ(view.zoom, 2.5);
  Wheel(120);
  Wheel(120);
  EXPECT_DOUBLE_EQ(view.zoom, 1.6);
}

// ---- Escape ---------------------------------------------------------------------

TEST_F(ViewTest, EscapeActsOnlyWithAutomaticAnimation) {
  // Without automatic animation Escape changes nothing. With it, following and the finder and
  // eyepiece overlays always go, but the stop itself goes to one receiver: a connected mount if
  // there is one, otherwise the animation timer.
  struct Case {
    bool automatic, telescopeConnected;
    // stillRunning is expected of both the timer flag and the blink flag, which Escape switches
    // off together.
    bool timerKilled, stillRunning, overlaysCleared;
    int telescopeStops;
  };
  const Case cases[] = {
      {false, false, false, true, false, 0},
      {false, true, false, true, false, 0},
      {true, false, true, false, true, 0},
      {true, true, false, true, true, 1},  // the mount stops, the timer runs on
  };
  for (const Case& c : cases) {
    // All the state that Escape may clear is switched on again for each case, because a previous
    // case may have cleared it and would hide a missing effect.
    options.animationAutomatic = c.automatic;
    telescope.connected = c.telescopeConnected;
    telescope.stops = 0;
    timerKills = 0;
    state.animation.timerRunning = true;
    state.animation.blink = true;
    sky.followOn = true;
    sky.followedObject = 9;
    state.eyepieceField = 0.5;
    options.showQuickfinder = true;
    options.showTelrad = true;
    Key(Qt::Key_Escape);
    // Comparing a condition with the expected flag lets one line serve the cases where the effect
    // must happen and those where it must not.
    EXPECT_EQ(timerKills == 1, c.timerKilled);
    EXPECT_EQ(state.animation.timerRunning, c.stillRunning);
    EXPECT_EQ(state.animation.blink, c.stillRunning);
    EXPECT_EQ(telescope.stops, c.telescopeStops);
    EXPECT_EQ(!sky.followOn && sky.followedObject == -1, c.overlaysCleared);
    EXPECT_EQ(state.eyepieceField == 0, c.overlaysCleared);
    EXPECT_EQ(!options.showQuickfinder && !options.showTelrad, c.overlaysCleared);
  }
}

// ---- mouse --------------------------------------------------------------------

struct DragCase {
  // Also used by the double-click test, which needs only a starting point and leaves the end point
  // empty.
  int projection;
  double azimuthDeg, tiltDeg;
  bool invertH, invertV;
  QPointF from, to;
};

// Remembers which sky point lies under the cursor at the press and, after the drag, asks where
// that same point is drawn. This holds for any projection and mirroring without knowing the
// formulas that turn the view.
TEST_F(ViewTest, DragKeepsTheGrabbedSkyPointUnderTheCursor) {
  const DragCase cases[] = {
      {2, 180, -80, false, false, {400, 300}, {460, 250}},
      {2, 180, -60, false, false, {300, 350}, {380, 330}},
      {3, 0, -170, false, false, {400, 300}, {470, 260}},
      {3, 90, -140, false, false, {350, 320}, {420, 280}},
      {3, 0, -160, true, false, {330, 300}, {420, 270}},
      {2, 180, -70, true, true, {450, 350}, {380, 300}},
  };
  for (const DragCase& c : cases) {
    Point(c.projection, c.azimuthDeg, c.tiltDeg);
    view.invertHorizontal = c.invertH;
    view.invertVertical = c.invertV;
    double a, h;
    // Has to be read before the press and the moves, since these change the view that gives the
    // pixel its sky coordinates.
    ASSERT_TRUE(view.ScreenToSky(c.from.x(), c.from.y(), a, h));
    // A press below the horizon grabs nothing, so such a case would not test the drag.
    ASSERT_GE(h, 0);
    Press(c.from);
    // Moving in small steps, then resting on the end point: every move
    // re-aligns the grabbed point with the cursor.
    for (int i = 1; i <= 10; ++i) MoveWithLeft(c.from + (c.to - c.from) * (i / 10.0));
    for (int i = 0; i < 10; ++i) MoveWithLeft(c.to);
    double x, y;
    ASSERT_TRUE(Screen(a, h, x, y)) << c.projection;
    EXPECT_NEAR(x, c.to.x(), 1.0) << "projection " << c.projection << " from " << c.from.x();
    EXPECT_NEAR(y, c.to.y(), 1.0) << "projection " << c.projection << " from " << c.from.x();
  }
}

TEST_F(ViewTest, PolarChartDragTurnsAndTiltsTowardTheCursor) {
  Point(1, 270, -45);
  const QPointF from(400, 200), to(430, 170);
  double a, h;
  ASSERT_TRUE(view.ScreenToSky(from.x(), from.y(), a, h));
  Press(from);
  // The cursor jumps once and then repeats the same position. Each move event lets the view
  // correct what error is left, so the check is on where it settles, with 2 pixels of tolerance
  // instead of 1.
  for (int i = 0; i < 40; ++i) MoveWithLeft(to);
  double x, y;
  ASSERT_TRUE(Screen(a, h, x, y));
  EXPECT_NEAR(x, to.x(), 2.0);
  EXPECT_NEAR(y, to.y(), 2.0);
}

TEST_F(ViewTest, DragWithAModifierOrAnotherButtonDoesNothing) {
  Point(2, 180, -70);
  // The press comes first, so a grabbed point exists and only the modifier or the button state can
  // be what stops the drag.
  Press({400, 300});
  // Taken after the press, so the comparison covers the moves alone.
  const double a0 = view.viewAzimuth, t0 = view.viewTilt;
  MoveWithLeft({450, 250}, Qt::ControlModifier);
  MoveWithLeft({450, 250}, Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, {450, 250}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
  // No button held: the mouse merely passes over the view after the press.
  Mouse(QEvent::MouseMove, {450, 250}, Qt::NoButton, Qt::NoButton);
  // Compared exactly, without tolerance, because an ignored move must not write the view at all.
  EXPECT_EQ(view.viewAzimuth, a0);
  EXPECT_EQ(view.viewTilt, t0);
}

TEST_F(ViewTest, PressBelowTheHorizonSetsTheAnchorAtTheFirstMoveOverTheSky) {
  Point(2, 180, -80);  // the horizon crosses the window just below the centre
  double a, h;
  // Confirms that this pixel, 290 below the centre, really is ground, since the rest of the test
  // depends on it.
  ASSERT_TRUE(view.ScreenToSky(400, 590, a, h));
  ASSERT_LT(h, 0);
  Press({400, 590});
  EXPECT_EQ(state.anchorAltitude, InteractionState::kNoAnchor);
  const double a0 = view.viewAzimuth, t0 = view.viewTilt;
  // Reuses a and h for the point of the coming move; it has to be read before the move, as it is
  // compared with the stored anchor.
  ASSERT_TRUE(view.ScreenToSky(400, 100, a, h));
  MoveWithLeft({400, 100});
  EXPECT_EQ(view.viewAzimuth, a0);  // the first move over the sky only grabs it
  EXPECT_EQ(view.viewTilt, t0);
  EXPECT_DOUBLE_EQ(state.anchorAzimuth, a);
  // The anchor is stored 0.04 radians, about 2.3 degrees, above the grabbed altitude, while the
  // azimuth is stored as it is. Code that reads the anchor has to allow for this offset.
  EXPECT_DOUBLE_EQ(state.anchorAltitude, h + 0.04);
}

TEST_F(ViewTest, DoubleClickCentresTheClickedSkyPoint) {
  const DragCase cases[] = {
      {1, 270, -45, false, false, {300, 200}, {}},
      {2, 180, -80, false, false, {520, 210}, {}},
      {3, 0, -170, false, false, {250, 400}, {}},
      {3, 0, -150, true, true, {600, 150}, {}},
  };
  for (const DragCase& c : cases) {
    Point(c.projection, c.azimuthDeg, c.tiltDeg);
    view.invertHorizontal = c.invertH;
    view.invertVertical = c.invertV;
    // Following is switched on for each case, so that the double click can be seen to end it.
    sky.followOn = true;
    sky.followedObject = 3;
    double a, h;
    ASSERT_TRUE(view.ScreenToSky(c.from.x(), c.from.y(), a, h));
    ASSERT_GE(h, 0);
    // QTest takes whole pixels; the table's points are whole numbers, so toPoint loses nothing and
    // a and h still belong to the clicked pixel.
    QTest::mouseDClick(widget.get(), Qt::LeftButton, Qt::NoModifier, c.from.toPoint());
    double x, y;
    ASSERT_TRUE(Screen(a, h, x, y));
    EXPECT_NEAR(x, 400, 1.0) << "projection " << c.projection;
    EXPECT_NEAR(y, 300, 1.0) << "projection " << c.projection;
    EXPECT_FALSE(sky.followOn);
    EXPECT_EQ(sky.followedObject, -1);
  }
  // The last case left both mirrors on.
  view.invertHorizontal = view.invertVertical = false;
  // Projection 2: a point at 30 degrees of altitude gives a tilt of -60 degrees.
  Point(2, 180, -80);
  double x, y;
  // Goes the other way round: picks a sky point, finds its pixel and clicks there, so the
  // resulting tilt is known in advance as altitude minus 90 degrees.
  ASSERT_TRUE(Screen(200 * kDeg, 30 * kDeg, x, y));
  QTest::mouseDClick(widget.get(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(std::lround(x), std::lround(y)));
  // The tolerance of 0.002 radians, about 0.11 degree, covers rounding the position to a whole
  // pixel.
  EXPECT_NEAR(view.viewTilt, -60 * kDeg, 0.002);
  EXPECT_NEAR(view.viewAzimuth, 200 * kDeg, 0.002);
}

// Two reasons for a double click not to move the view, with different effects on following: a
// click on the ground still ends it, while a running accelerated animation ignores the click
// altogether and following goes on.
TEST_F(ViewTest, DoubleClickOnTheGroundOrUnderAcceleratedAnimation) {
  Point(2, 180, -80);
  sky.followOn = true;
  sky.followedObject = 4;
  QTest::mouseDClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 590));
  EXPECT_DOUBLE_EQ(view.viewTilt, -80 * kDeg);  // the ground: the view stays ...
  EXPECT_FALSE(sky.followOn);                   // ... but following ends
  EXPECT_EQ(sky.followedObject, -1);

  state.animation.timerRunning = true;
  sky.followOn = true;
  // The order matters: the real-time pass moves the view and ends following, so the accelerated
  // pass, which expects both unchanged, has to run first.
  for (bool realTime : {false, true}) {
    options.animationRealTime = realTime;
    QTest::mouseDClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 100));
    EXPECT_EQ(view.viewTilt == -80 * kDeg, !realTime) << realTime;
    EXPECT_EQ(sky.followOn, !realTime) << realTime;
  }
}

// ---- commands -------------------------------------------------------------------

// A press, a drag start and a double click on the zenith's own pixel of the
// polar and orthographic charts: the view keeps a real azimuth (the old code
// put NaN into it and the chart stayed broken).
TEST_F(ViewTest, TheZenithPixelLeavesTheViewUsable) {
  // The tilt is 0 in all cases, which puts the zenith at the window centre; azimuth and mirrors
  // vary because they enter the computation of the turn.
  struct Case {
    int projection;
    double azimuthDeg, tiltDeg;
    bool invertH, invertV;
  };
  const Case cases[] = {{1, 270, 0, false, false}, {1, 270, 0, true, true},
                        {1, 90, 0, true, false},   {2, 180, 0, false, false},
                        {2, 45, 0, false, true},   {2, 300, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "projection " << c.projection << " mirrors " << c.invertH << c.invertV);
    const QPointF zenith(400, 300);  // the centre of the 800 x 600 window at tilt 0
    // The three gestures are a drag that starts on the zenith, a drag that ends on it, and a
    // double click on it. The view is set again for each, so an invalid azimuth from one cannot
    // spoil the next.
    for (int gesture = 0; gesture < 3; ++gesture) {
      Point(c.projection, c.azimuthDeg, c.tiltDeg);
      view.invertHorizontal = c.invertH;
      view.invertVertical = c.invertV;
      double x, y;
      // The azimuth given here is arbitrary: at an altitude of 90 degrees every azimuth is the
      // same point.
      ASSERT_TRUE(Screen(0, kPi / 2, x, y));
      ASSERT_EQ(QPointF(x, y), zenith);
      if (gesture == 0) {
        Press(zenith);
        // A move without displacement at the zenith itself, before the one that really drags.
        MoveWithLeft(zenith);
        MoveWithLeft(zenith + QPointF(30, 20));
      } else if (gesture == 1) {
        Press(zenith + QPointF(30, 20));
        MoveWithLeft(zenith + QPointF(30, 20));
        MoveWithLeft(zenith);
      } else {
        // Sends the double-click event alone, so no press handling comes before it.
        Mouse(QEvent::MouseButtonDblClick, zenith, Qt::LeftButton, Qt::LeftButton);
        // The zenith has no azimuth of its own, so centring on it has to keep the one the view
        // had.
        EXPECT_NEAR(view.viewAzimuth, c.azimuthDeg * kDeg, 1e-9) << "centring on the zenith";
      }
      // isfinite rejects NaN as well as infinity. The test stops here on failure, since any
      // projection with such an angle would be meaningless.
      ASSERT_TRUE(std::isfinite(view.viewAzimuth)) << gesture;
      ASSERT_TRUE(std::isfinite(view.viewTilt)) << gesture;
      EXPECT_TRUE(Screen(0, 60 * kDeg, x, y)) << gesture;  // the chart still draws
    }
  }
}

TEST_F(ViewTest, DirectionCommandsByProjection) {
  struct Case {
    int id;
    // In degrees, indexed by projection minus 1.
    double azimuth[3];
  };
  // The projections count azimuth differently. Projection 2 uses the compass value, projection 1
  // uses 90 minus it and projection 3 adds 180, all modulo 360. For west, compass 270, this gives
  // 180, 270 and 90.
  const Case cases[] = {
      {cmd::kNorth, {90, 0, 180}},
      {cmd::kEast, {0, 90, 270}},
      {cmd::kSouth, {270, 180, 0}},
      {cmd::kWest, {180, 270, 90}},
  };
  for (int p = 1; p <= 3; ++p) {
    for (const Case& c : cases) {
      // 33 degrees is none of the target azimuths, so a command that did nothing would be noticed.
      Point(p, 33, p == 3 ? -120 : -33);
      recomputes = 0;
      ASSERT_TRUE(table.Run(c.id));
      EXPECT_DOUBLE_EQ(view.viewAzimuth, c.azimuth[p - 1] * kDeg) << p << " " << c.id;
      EXPECT_DOUBLE_EQ(view.viewTilt, (p == 3 ? -120 : -33) * kDeg);
      EXPECT_EQ(recomputes, 0);
    }
    // The zenith is at tilt 0 in projections 1 and 2; in projection 3 it is the upper tilt limit,
    // 1e-10 short of -pi/2, the same value at which the Up key stops.
    table.Run(cmd::kZenith);
    EXPECT_DOUBLE_EQ(view.viewTilt, p == 3 ? -kPi / 2 - 1e-10 : 0.0);
  }
  // In the solar-system view these commands must leave the pointing alone, so azimuth and tilt
  // keep their 33 degrees.
  sky.planetariumMode = false;
  Point(2, 33, 33);
  table.Run(cmd::kNorth);
  table.Run(cmd::kZenith);
  EXPECT_DOUBLE_EQ(view.viewAzimuth, 33 * kDeg);
  EXPECT_DOUBLE_EQ(view.viewTilt, 33 * kDeg);
}

TEST_F(ViewTest, ToolbarPointingAndZoomCommands) {
  // Zoom 4 makes a toolbar step a quarter of a degree, so toolbar steps scale with the zoom as the
  // arrow keys do.
  Point(3, 10, -120, 4);
  table.Run(cmd::kLeft);
  EXPECT_DOUBLE_EQ(view.viewAzimuth, 10 * kDeg - kDeg / 4);
  table.Run(cmd::kRight);
  table.Run(cmd::kRight);
  // One step left and two right end a quarter of a degree to the right of the start.
  EXPECT_DOUBLE_EQ(view.viewAzimuth, 10 * kDeg + kDeg / 4);
  table.Run(cmd::kDown);
  EXPECT_DOUBLE_EQ(view.viewTilt, -120 * kDeg - kDeg / 4);
  table.Run(cmd::kZoomIn);
  EXPECT_DOUBLE_EQ(view.zoom, 4 * 1.07);
  recomputes = 0;
  table.Run(cmd::kZoomOne);
  EXPECT_EQ(view.zoom, 1.0);
  EXPECT_EQ(recomputes, 0);  // unlike Z and F11
}

TEST_F(ViewTest, FlagPairCyclesAndStyleCycles) {
  DisplayOptions& o = options;
  o.showConstellationBorders = false;
  o.showConstellationFigures = false;
  // The states after each press, as borders and figures: first one, then both, then the other,
  // then neither, which is where the cycle began.
  const bool expected[][2] = {{true, false}, {true, true}, {false, true}, {false, false}};
  for (const auto& e : expected) {
    table.Run(cmd::kConstellations);
    EXPECT_EQ(o.showConstellationBorders, e[0]);
    EXPECT_EQ(o.showConstellationFigures, e[1]);
  }
  o.showConstellationBorders = false;  // (off, on) goes to (off, off) first
  o.showConstellationFigures = true;
  table.Run(cmd::kConstellations);
  EXPECT_FALSE(o.showConstellationBorders || o.showConstellationFigures);

  o.showEquatorialGrid = o.showHorizontalGrid = false;
  table.Run(cmd::kGrids);  // RA/Dec
  EXPECT_TRUE(o.showEquatorialGrid && !o.showHorizontalGrid);
  o.showEquator = o.showEcliptic = false;
  // Two presses from both off reach the state with both on, so this pair runs through the same
  // cycle as the constellations.
  table.Run(cmd::kEclipticEquator);
  table.Run(cmd::kEclipticEquator);
  EXPECT_TRUE(o.showEquator && o.showEcliptic);

  o.constellationNameStyle = 2;
  // The styles run 2, 3, 0, 1, 2. Style 0 means no names, and the separate show flag has to follow
  // it, since both are stored.
  const int names[] = {3, 0, 1, 2};
  for (int n : names) {
    table.Run(cmd::kConstellationNames);
    EXPECT_EQ(o.constellationNameStyle, n);
    EXPECT_EQ(o.showConstellationNames, n != 0);
  }
  o.starNameStyle = 3;
  table.Run(cmd::kStarNames);
  EXPECT_EQ(o.starNameStyle, 0);
  EXPECT_FALSE(o.showStarNames);
  table.Run(cmd::kStarNames);
  EXPECT_TRUE(o.showStarNames);
  // Only the end of the two presses is checked: from mode 1 they wrap round to 0.
  o.milkyWayMode = 1;
  table.Run(cmd::kMilkyWay);
  table.Run(cmd::kMilkyWay);
  EXPECT_EQ(o.milkyWayMode, 0);
}

TEST_F(ViewTest, TogglesRecomputeWhereTheSkyChangesAndSolarSystemModeLeavesThem) {
  struct Case {
    int id;
    // Whether the sky has to be computed again or a redraw of the existing data is enough, as for
    // the landscape and the mirrors.
    bool recompute;
  };
  const Case cases[] = {
      {cmd::kEclipticEquator, true},
      {cmd::kLandscape, false},
      {cmd::kCoordinates, false},
      {cmd::kConstellations, true},
      {cmd::kConstellationNames, true},
      {cmd::kNebulae, true},
      {cmd::kStarNames, true},
      {cmd::kNebulaNames, true},
      {cmd::kComets, true},
      {cmd::kPlanetNames, true},
      {cmd::kAsteroids, true},
      {cmd::kInvertHorizontally, false},
      {cmd::kInvertVertically, false},
      {cmd::kNaturalSkyColor, false},
      {cmd::kMilkyWay, true},
      {cmd::kGrids, true},
  };
  // Collects every setting these commands can change, the view's mirrors included, as numbers so
  // that one comparison covers them all. A command added to the table above needs its setting here
  // as well, or its change goes unseen.
  auto snapshot = [this] {
    const DisplayOptions& o = options;
    return std::vector<int>{o.showEquator,
                            o.showEcliptic,
                            o.showLandscape,
                            o.showCoordinates,
                            o.showConstellationBorders,
                            o.showConstellationFigures,
                            o.constellationNameStyle,
                            o.showConstellationNames,
                            o.showDeepSky,
                            o.starNameStyle,
                            o.showStarNames,
                            o.showDeepSkyNames,
                            o.showComets,
                            o.showPlanetNames,
                            o.showAsteroids,
                            view.invertHorizontal,
                            view.invertVertical,
                            o.naturalSkyColors,
                            o.milkyWayMode,
                            o.showEquatorialGrid,
                            o.showHorizontalGrid};
  };
  for (const Case& c : cases) {
    // Needed for each case, because the second half of the previous one left the solar-system mode
    // on.
    sky.planetariumMode = true;
    recomputes = redraws = 0;
    auto before = snapshot();
    EXPECT_TRUE(table.Run(c.id));
    EXPECT_NE(snapshot(), before) << c.id;
    EXPECT_EQ(recomputes, c.recompute ? 1 : 0) << c.id;
    // One redraw is expected in either case, so a command that recomputes must not ask for a
    // second one.
    EXPECT_EQ(redraws, 1) << c.id;

    sky.planetariumMode = false;
    before = snapshot();
    table.Run(c.id);
    // In the solar-system view only the planet names may still be switched; the other commands
    // must leave every collected setting as it was.
    EXPECT_EQ(snapshot() != before, c.id == cmd::kPlanetNames) << c.id;
  }
}

TEST_F(ViewTest, FinderAndEyepieceOverlaysExcludeEachOther) {
  // A circle is set first, so that switching on the quickfinder can be seen to remove it.
  state.eyepieceField = 1.5;
  table.Run(cmd::kQuickfinderShow);
  EXPECT_TRUE(options.showQuickfinder);
  EXPECT_FALSE(options.showTelrad);
  EXPECT_EQ(state.eyepieceField, 0);
  table.Run(cmd::kTelradShow);
  EXPECT_FALSE(options.showQuickfinder);
  EXPECT_TRUE(options.showTelrad);
  table.Run(cmd::kTelradHide);
  EXPECT_FALSE(options.showQuickfinder || options.showTelrad);

  std::string shown;
  // The callback refers to the local string, so it may be called only while this test body runs.
  navigator.inform = [&](const std::string& text) { shown = text; };
  // The magnification is 1000 / 25 = 40, and the apparent field of 50 divided by it gives 1.25
  // degrees.
  navigator.askEyepiece = [] { return EyepieceEntry{25, 50, 1000}; };
  table.Run(cmd::kEyepieceField);
  EXPECT_DOUBLE_EQ(state.eyepieceField, 1.25);  // 50 / (1000 / 25)
  EXPECT_EQ(shown, "Field of view : 1.2500 °.  Magnification :  40.0 x");
  shown.clear();
  navigator.askEyepiece = [] { return EyepieceEntry{25, 0, 1000}; };  // a zero: no circle
  table.Run(cmd::kEyepieceField);
  EXPECT_EQ(state.eyepieceField, 0);
  EXPECT_TRUE(shown.empty());
  // Set to a non-zero value again, because the previous step already left 0 and would hide a
  // missing reset.
  state.eyepieceField = 2;
  navigator.askEyepiece = [] { return std::nullopt; };  // Erase
  table.Run(cmd::kEyepieceField);
  EXPECT_EQ(state.eyepieceField, 0);
}

// The same command switches both ways. Entering the solar-system view resets zoom, azimuth and
// tilt without recomputing the sky; coming back restores the projection's home pointing and
// recomputes once.
TEST_F(ViewTest, PlanetariumAndSolarSystemModes) {
  Point(2, 12, -12, 3);
  recomputes = 0;
  table.Run(cmd::kHeliocentric);
  EXPECT_FALSE(sky.planetariumMode);
  EXPECT_EQ(view.zoom, 1.0);
  EXPECT_EQ(view.viewAzimuth, 0.0);
  EXPECT_EQ(view.viewTilt, 0.0);
  EXPECT_EQ(recomputes, 0);
  EXPECT_EQ(table.Checked(cmd::kSolarSystem), true);
  EXPECT_EQ(table.Checked(cmd::kPlanetarium), false);
  // Planetarium-only commands are disabled in the solar-system view.
  EXPECT_FALSE(table.Enabled(cmd::kEyepieceField));
  // Run returns false for a disabled command, so the caller can tell that nothing was done.
  EXPECT_FALSE(table.Run(cmd::kQuickfinderShow));
  EXPECT_TRUE(table.Enabled(cmd::kZoomIn));

  view.zoom = 2;
  table.Run(cmd::kHeliocentric);
  EXPECT_TRUE(sky.planetariumMode);
  EXPECT_EQ(view.zoom, 1.0);
  EXPECT_DOUBLE_EQ(view.viewAzimuth, 180 * kDeg);  // home pointing of projection 2
  EXPECT_DOUBLE_EQ(view.viewTilt, -80 * kDeg);
  EXPECT_EQ(recomputes, 1);
  EXPECT_TRUE(table.Enabled(cmd::kEyepieceField));
}

TEST_F(ViewTest, SolarSystemDragTurnsByFixedStepsAndReversesInOneHalf) {
  sky.planetariumMode = false;
  struct Case {
    double tilt;
    QPointF previous, to;
    double dAzimuth, dTilt;
  };
  // The steps are fixed, here for moves of 10 pixels. The azimuth direction reverses below the
  // centre at y = 300 and again when the tilt exceeds pi/2, so both together cancel out: at tilt
  // 2.0 below the centre, a move right gives +0.04 again. In the last case 0.01 - 0.02 would be
  // negative, so the tilt stops at 0 and changes by only -0.01.
  const Case cases[] = {
      {0.5, {100, 100}, {90, 100}, -0.04, 0},      // moved left above the centre
      {0.5, {100, 400}, {90, 400}, 0.04, 0},       // below the centre: reversed
      {2.0, {100, 100}, {90, 100}, 0.04, 0},       // seen from below: the upper half reverses
      {2.0, {100, 400}, {110, 410}, 0.04, -0.02},  // moved right and down
      {0.5, {100, 100}, {100, 90}, 0, 0.02},
      {0.01, {100, 100}, {100, 110}, 0, -0.01},  // the tilt stays at 0 or above
  };
  for (const Case& c : cases) {
    view.viewAzimuth = 1;
    view.viewTilt = c.tilt;
    // Each move is measured against the previous position; writing it directly stands for the
    // press that would otherwise set it.
    state.previousX = c.previous.x();
    state.previousY = c.previous.y();
    MoveWithLeft(c.to);
    EXPECT_NEAR(view.viewAzimuth - 1, c.dAzimuth, 1e-12) << c.tilt << " " << c.to.x();
    EXPECT_NEAR(view.viewTilt - c.tilt, c.dTilt, 1e-12) << c.tilt << " " << c.to.y();
    // The move has to store its own position, or the next one would be measured from a stale
    // point.
    EXPECT_EQ(state.previousX, c.to.x());
  }
}

// The keys and the drag turn what the solar-system view draws: the Earth at
// heliocentric longitude 0, 1 AU, is drawn at (-100 sin A0, 100 cos T cos A0)
// pixels from the Sun, times the zoom.
TEST_F(ViewTest, SolarSystemKeysAndDragTurnTheDrawnPlanets) {
  table.Run(cmd::kSolarSystem);
  // With the others at distance 0, the Earth is the only body away from the centre, and a lit
  // pixel at its computed place is its own.
  for (BodyState& b : sky.bodies) b.sunDistance = 0;  // all at the Sun but the Earth
  sky.bodies[kEarth].helioLongitude = 0;
  sky.bodies[kEarth].helioLatitude = 0;
  sky.bodies[kEarth].sunDistance = 1;
  // Replaces what the widget paints with the solar-system pass alone, so the picture read below
  // comes from the view that the keys and the drag have changed.
  widget->drawPass = [this](QImage& picture) {
    SolarSystemInputs in{sky, options};
    in.starScale = DefaultSolarSystemStarScale(options);
    RunSolarSystemPass(in, SolarSystemViewOf(view), picture);
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    double azimuth, tilt, zoom;  // the view after it
  };
  // The steps build on each other and cannot be reordered: 3 * 0.04 is 0.12, Left takes it to
  // 0.08, ten times 0.02 is 0.2, and so on. The last drag relies on the previous position left by
  // the one before it, and as it also moves down from 190 to 450, the tilt falls by 0.02.
  const Step steps[] = {
      {"3 x Right",
       [&] {
         for (int i = 0; i < 3; ++i) Key(Qt::Key_Right);
       },
       0.12, 0, 1},
      {"Left", [&] { Key(Qt::Key_Left); }, 0.08, 0, 1},
      {"10 x Up",
       [&] {
         for (int i = 0; i < 10; ++i) Key(Qt::Key_Up);
       },
       0.08, 0.2, 1},
      {"Down", [&] { Key(Qt::Key_Down); }, 0.08, 0.18, 1},
      {"keypad +", [&] { Key(Qt::Key_Plus); }, 0.08, 0.18, options.zoomStep},
      {"drag left and up, above the centre",
       [&] {
         state.previousX = 300, state.previousY = 200;
         MoveWithLeft(QPointF(290, 190));
       },
       0.04, 0.20, options.zoomStep},
      {"drag left below the centre: turns the other way", [&] { MoveWithLeft(QPointF(280, 450)); },
       0.08, 0.18, options.zoomStep},
  };
  for (const Step& step : steps) {
    step.act();
    ASSERT_NEAR(view.viewAzimuth, step.azimuth, 1e-12) << step.what;
    ASSERT_NEAR(view.viewTilt, step.tilt, 1e-12) << step.what;
    ASSERT_NEAR(view.zoom, step.zoom, 1e-12) << step.what;
    // After the first step, with the azimuth at 0.12 and the centre at (400, 300), the Earth
    // belongs at about x = 388.0 and y = 399.3.
    const double x = view.centreX - 100 * step.zoom * std::sin(step.azimuth);
    const double y = view.centreY + 100 * step.zoom * std::cos(step.tilt) * std::cos(step.azimuth);
    // The layout is checked separately from the picture: here the position has to be right to
    // 1e-9, below only the pixel there has to be lit.
    const SolarSystemScene scene = LayOutSolarSystem({sky, options}, SolarSystemViewOf(view));
    EXPECT_NEAR(scene.planets[kEarth].x, x, 1e-9) << step.what;
    EXPECT_NEAR(scene.planets[kEarth].y, y, 1e-9) << step.what;
    // repaint draws at once, while update would only queue it and leave the old picture to be
    // read.
    widget->repaint();
    // The mask drops the alpha byte, so an opaque black background counts as 0 and anything drawn
    // does not.
    EXPECT_NE(widget->picture().pixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF, 0u)
        << step.what;
  }
}

TEST(CommandTable, AnimationBlocksSomeCommandsWithoutDisablingThem) {
  SkyState sky;
  DisplayOptions options;
  AnimationState animation;
  CommandTable table(&sky, &animation, &options);
  // One counter serves all the handlers, since each case runs a single command.
  int runs = 0;
  for (int id : {cmd::kTimeAndLocation, cmd::kConfiguration, cmd::kAnimationParameters, cmd::kOpen,
                 cmd::kZoomIn})
    table.Add(id, {[&runs] { ++runs; }, {}, {}});
  struct Case {
    bool running, realTime;
    int id;
    bool acts;
  };
  // Time and location is blocked only while the timer runs faster than real time; the animation
  // parameters and Open are blocked in real time too. The real-time option alone, without a
  // running timer, blocks nothing, and zooming works even under accelerated animation.
  const Case cases[] = {
      {false, false, cmd::kTimeAndLocation, true},
      {true, false, cmd::kTimeAndLocation, false},
      {true, true, cmd::kTimeAndLocation, true},
      {true, false, cmd::kConfiguration, false},
      {true, true, cmd::kAnimationParameters, false},
      {true, true, cmd::kOpen, false},
      {false, true, cmd::kOpen, true},
      {true, false, cmd::kZoomIn, true},
  };
  for (const Case& c : cases) {
    animation.timerRunning = c.running;
    options.animationRealTime = c.realTime;
    runs = 0;
    EXPECT_EQ(table.Run(c.id), c.acts) << c.id;
    EXPECT_EQ(runs, c.acts ? 1 : 0);
    // A blocked command still reports itself as enabled, so Run's result is the only sign that it
    // did not act.
    EXPECT_TRUE(table.Enabled(c.id));
  }
  EXPECT_FALSE(table.Enabled(cmd::kFindObject));  // no handler yet: disabled
}

}  // namespace
}  // namespace orbisto
