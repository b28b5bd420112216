/*
 * Turns mouse, key and command input into changes of four shared objects: the sky state, the
 * display options, the view geometry and the interaction state. A handler changes these first,
 * then calls the recompute callback if computed sky data is affected, then the redraw callback;
 * unset callbacks are skipped. The mode decides what a pan or tilt means: degree steps scaled by
 * the zoom in planetarium mode, fixed steps in the solar-system view. A planetarium drag needs
 * LeftButtonDown before MouseMove, as the first stores the anchor that the second brings back
 * under the cursor.
 */
#include "interaction/navigation.h"

#include <algorithm>
#include <cmath>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "interaction/telescope_link.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

using units::kDegToRad;
using units::kHalfPi;
using units::kPi;

// Solar-system view: fixed steps of the 3-D view's angles.
constexpr double kSolarAzimuthStep = 0.04;
// In radians: 0.02 is about 1.15 degrees, so going from tilt 0 to the side view at pi/2 takes 79
// steps, the last one cut short by the limit.
constexpr double kSolarTiltStep = 0.02;
constexpr double kSolarMinZoom = 0.05;
// Gnomonic projection: below this zoom the chart would span more than a
// hemisphere.
constexpr double kGnomonicMinZoom = 0.5;

constexpr int kEyepieceMessage = 20210;  // "Field of view : %3.4f °.  Magnification : %5.1f x"

}  // namespace

double ReduceAngle(double x) {
  double r = std::fmod(x, 2.0 * kPi);
  if (r < 0) r += 2.0 * kPi;
  return r;
}

// Exactly one flag changes per call, which gives the cycle its four states. The argument order
// matters: from (off, off) it is `a` that comes on alone.
void StepFlagPair(bool& a, bool& b) {
  if (a) {
    if (!b)
      b = true;
    else
      a = false;
  } else {
    if (b)
      b = false;
    else
      a = true;
  }
}

// Projection 3 has a second, much lower ceiling just under -pi/2, so a tilt of 0 passes the first
// test and is still pulled down by the second.
void ClampTiltUp(ViewGeometry& v) {
  if (v.viewTilt > 0.01) v.viewTilt = 0.01;
  if (v.projection == 3 && v.viewTilt >= -kHalfPi) v.viewTilt = -kHalfPi - 1e-10;
}

// The floor depends on the projection: about -1.771 for 1, -pi/2 for 2, and just above -pi
// otherwise. Together with ClampTiltUp this holds projection 3 between -pi and -pi/2. The tilt
// handlers call both functions, since either limit may apply after a step or a drag.
void ClampTiltDown(ViewGeometry& v) {
  switch (v.projection) {
    case 1:
      v.viewTilt = std::max(v.viewTilt, -kHalfPi - 0.2);
      break;
    case 2:
      v.viewTilt = std::max(v.viewTilt, -kHalfPi);
      break;
    default:
      if (v.viewTilt < -kPi) v.viewTilt = -kPi + 1e-10;
      break;
  }
}

// A 1000 mm telescope with a 25 mm eyepiece gives 40x, and an apparent field of 50 degrees then
// shows 1.25 degrees of sky. The test keeps zeros out of both divisions; a zero field is what
// EyepieceField takes as nothing to draw.
EyepieceView ComputeEyepieceView(const EyepieceEntry& e) {
  EyepieceView r;
  if (e.eyepieceFocal != 0 && e.apparentField != 0 && e.telescopeFocal != 0) {
    r.magnification = e.telescopeFocal / e.eyepieceFocal;
    r.field = e.apparentField / r.magnification;
  }
  return r;
}

Navigator::Navigator(SkyState& sky, DisplayOptions& options, ViewGeometry& view,
                     InteractionState& state)
    : sky_(sky), options_(options), view_(view), state_(state) {}

// One degree at zoom 1, a quarter of a degree at zoom 4, so that a step does not jump further
// across the chart as the view is magnified.
double Navigator::DegreeStep() const { return kDegToRad / view_.zoom; }

void Navigator::Recompute() {
  if (recompute) recompute();
}

void Navigator::Redraw() {
  if (redraw) redraw();
}

// The outputs go straight to ScreenToSky and may hold values even when the result is false, so use
// them only after a true result.
bool Navigator::SkyPointAt(double x, double y, double& azimuth, double& altitude) const {
  // ScreenToSky undoes the chart's mirrors itself: the window point goes in as
  // it is.
  if (!view_.ScreenToSky(x, y, azimuth, altitude)) return false;
  return altitude >= 0;  // also false for the undefined centre of the polar chart
}

// ---- pointing ---------------------------------------------------------------

void Navigator::TurnLeft() {
  // The azimuth is not wrapped here; repeated turns may carry it outside 0 to 2pi.
  view_.viewAzimuth -= sky_.planetariumMode ? DegreeStep() : kSolarAzimuthStep;
  Redraw();
}

void Navigator::TurnRight() {
  view_.viewAzimuth += sky_.planetariumMode ? DegreeStep() : kSolarAzimuthStep;
  Redraw();
}

void Navigator::TiltUp() {
  if (sky_.planetariumMode) {
    // Step first, clamp afterwards: the limits depend on the projection and must hold for the tilt
    // that is drawn.
    view_.viewTilt += DegreeStep();
    ClampTiltUp(view_);
    ClampTiltDown(view_);
  } else {
    // The toolbar stops at a side view of the ecliptic plane.
    view_.viewTilt = std::min(view_.viewTilt + kSolarTiltStep, kHalfPi);
  }
  Redraw();
}

void Navigator::TiltDown() {
  if (sky_.planetariumMode) {
    view_.viewTilt -= DegreeStep();
    ClampTiltUp(view_);
    ClampTiltDown(view_);
  } else {
    view_.viewTilt = std::max(view_.viewTilt - kSolarTiltStep, 0.0);
  }
  Redraw();
}

void Navigator::ZoomIn() {
  // Zooming in has no upper limit here; only zooming out is bounded.
  view_.zoom *= options_.zoomStep;
  Redraw();
}

void Navigator::ZoomOut() {
  // The floor depends on mode and projection. With a zoomStep of 2, a solar-system zoom of 0.06
  // would fall to 0.03 and is raised to 0.05; projections 1 and 2 have no floor.
  view_.zoom /= options_.zoomStep;
  if (!sky_.planetariumMode)
    view_.zoom = std::max(view_.zoom, kSolarMinZoom);
  else if (view_.projection == 3)
    view_.zoom = std::max(view_.zoom, kGnomonicMinZoom);
  Redraw();
}

void Navigator::ZoomOne() {
  // Unlike the Z and F11 keys, which also recompute the sky, this only redraws.
  view_.zoom = 1.0;
  Redraw();
}

void Navigator::LookTo(int id) {
  if (!sky_.planetariumMode) return;
  // Azimuths of north, east, south and west in each projection's convention.
  struct Direction {
    int id;
    // Degrees, one column for each of projections 1, 2 and 3.
    double azimuth[3];
  };
  static constexpr Direction kDirections[] = {
      {cmd::kNorth, {90, 0, 180}},
      {cmd::kEast, {0, 90, 270}},
      {cmd::kSouth, {270, 180, 0}},
      {cmd::kWest, {180, 270, 90}},
  };
  // Projection numbers count from 1, the columns from 0. The clamp keeps the index inside the
  // table for any other number.
  const int p = std::clamp(view_.projection, 1, 3) - 1;
  if (id == cmd::kZenith) {
    // The zenith changes only the tilt, the compass directions only the azimuth. For projection 3
    // the tilt stops just below -pi/2, within the range ClampTiltUp allows. East in projection 3
    // gives 270 degrees, in projection 2 it gives 90.
    view_.viewTilt = view_.projection == 3 ? -90.0 * kDegToRad - 1e-10 : 0.0;
  } else {
    for (const Direction& d : kDirections)
      if (d.id == id) view_.viewAzimuth = d.azimuth[p] * kDegToRad;
  }
  Redraw();
}

// ---- show and hide ------------------------------------------------------------

void Navigator::Toggle(int id) {
  DisplayOptions& o = options_;
  // Planet names are the one layer that can be switched outside planetarium mode.
  if (!sky_.planetariumMode && id != cmd::kPlanetNames) return;
  // This local flag hides the callback member of the same name; Recompute() still reaches the
  // member. Cases that change only how existing data is drawn clear it.
  bool recompute = true;
  switch (id) {
    case cmd::kEclipticEquator:
      StepFlagPair(o.showEquator, o.showEcliptic);
      break;
    case cmd::kLandscape:
      o.showLandscape = !o.showLandscape;
      recompute = false;
      break;
    case cmd::kCoordinates:
      o.showCoordinates = !o.showCoordinates;
      recompute = false;
      break;
    case cmd::kConstellations:
      StepFlagPair(o.showConstellationBorders, o.showConstellationFigures);
      break;
    case cmd::kConstellationNames:
      // The style runs 0, 1, 2, 3 and back to 0. The show flag is derived from it, so the two
      // cannot disagree after a step; star names work the same way.
      o.constellationNameStyle = static_cast<std::uint8_t>((o.constellationNameStyle + 1) % 4);
      o.showConstellationNames = o.constellationNameStyle != 0;
      break;
    case cmd::kNebulae:
      o.showDeepSky = !o.showDeepSky;
      break;
    case cmd::kStarNames:
      o.starNameStyle = static_cast<std::uint8_t>((o.starNameStyle + 1) % 4);
      o.showStarNames = o.starNameStyle != 0;
      break;
    case cmd::kNebulaNames:
      o.showDeepSkyNames = !o.showDeepSkyNames;
      break;
    case cmd::kComets:
      o.showComets = !o.showComets;
      break;
    case cmd::kPlanetNames:
      o.showPlanetNames = !o.showPlanetNames;
      break;
    case cmd::kAsteroids:
      o.showAsteroids = !o.showAsteroids;
      break;
    case cmd::kInvertHorizontally:
      view_.invertHorizontal = !view_.invertHorizontal;
      recompute = false;
      break;
    case cmd::kInvertVertically:
      view_.invertVertical = !view_.invertVertical;
      recompute = false;
      break;
    case cmd::kNaturalSkyColor:
      o.naturalSkyColors = !o.naturalSkyColors;
      recompute = false;
      break;
    case cmd::kMilkyWay:
      o.milkyWayMode = static_cast<std::uint8_t>((o.milkyWayMode + 1) % 3);
      break;
    case cmd::kGrids:
      StepFlagPair(o.showEquatorialGrid, o.showHorizontalGrid);
      break;
    // An unknown id leaves without recomputing or redrawing.
    default:
      return;
  }
  if (recompute) Recompute();
  Redraw();
}

// ---- overlays and modes ---------------------------------------------------------

void Navigator::SetFinder(bool quickfinder, bool telrad) {
  // A finder command also removes the eyepiece field, whether it shows a finder or hides one.
  state_.eyepieceField = 0;
  options_.showQuickfinder = quickfinder;
  options_.showTelrad = telrad;
  Redraw();
}

void Navigator::EyepieceField() {
  if (!sky_.planetariumMode) return;
  std::optional<EyepieceEntry> entry = askEyepiece ? askEyepiece() : std::nullopt;
  // A missing dialog, "Erase" and an entry with a zero in it all end in a field of 0, which
  // removes the drawn field and suppresses the message.
  const EyepieceView v = entry ? ComputeEyepieceView(*entry) : EyepieceView{};
  state_.eyepieceField = v.field;
  if (v.field != 0 && inform) inform(StrFormat(kEyepieceMessage, v.field, v.magnification));
  Redraw();
}

void Navigator::Planetarium() {
  // The mode is set before Recompute so that the callback already sees planetarium mode.
  sky_.planetariumMode = true;
  view_.zoom = 1.0;
  view_.SetHomePointing();
  Recompute();
  Redraw();
}

void Navigator::SolarSystem() {
  sky_.planetariumMode = false;
  view_.zoom = 1.0;
  view_.viewAzimuth = 0;
  view_.viewTilt = 0;
  Redraw();
}

void Navigator::Heliocentric() {
  if (sky_.planetariumMode)
    SolarSystem();
  else
    Planetarium();
}

// ---- keys ---------------------------------------------------------------------

void Navigator::KeyDown(int key) {
  switch (key) {
    case vk::kLeft:
      TurnLeft();
      break;
    case vk::kRight:
      TurnRight();
      break;
    case vk::kUp:
      if (sky_.planetariumMode) {
        TiltUp();
      } else {
        // The key (like the drag) may turn the view right over the pole.
        view_.viewTilt = std::min(view_.viewTilt + kSolarTiltStep, kPi);
        Redraw();
      }
      break;
    case vk::kDown:
      TiltDown();
      break;
    case vk::kAdd:
      ZoomIn();
      break;
    case vk::kSubtract:
      ZoomOut();
      break;
    case vk::kZ:
    case vk::kF11:
      view_.zoom = 1.0;
      Recompute();
      Redraw();
      break;
    case vk::kF12:
      state_.showFrameRate = true;
      break;
    case vk::kEscape:
      // Without animationAutomatic, Escape returns here and leaves following and the overlays as
      // they are.
      if (!options_.animationAutomatic) return;
      // A connected telescope takes the key for its own motion, and the animation flags stay
      // untouched. Otherwise the flags are cleared here even if no kill callback is set. Following
      // and the overlays end either way.
      if (telescope != nullptr && telescope->Connected()) {
        telescope->StopAllMotion();
      } else {
        if (killAnimationTimer) killAnimationTimer();
        state_.animation.timerRunning = false;
        state_.animation.blink = false;
      }
      sky_.followOn = false;
      sky_.followedObject = -1;
      state_.eyepieceField = 0;
      options_.showQuickfinder = false;
      options_.showTelrad = false;
      Redraw();
      break;
    default:
      break;
  }
}

// ---- mouse --------------------------------------------------------------------

void Navigator::Wheel(int delta) {
  // Turning the wheel away zooms out, with the same floors as ZoomOut. Only the sign of delta
  // counts: 120 and 240 both give one step.
  if (delta > 0) {
    view_.zoom /= options_.zoomStep;
    if (!sky_.planetariumMode)
      view_.zoom = std::max(view_.zoom, kSolarMinZoom);
    else if (view_.projection == 3)
      view_.zoom = std::max(view_.zoom, kGnomonicMinZoom);
  } else if (delta < 0) {
    view_.zoom *= options_.zoomStep;
  }
  Redraw();
}

void Navigator::LeftDoubleClick(double x, double y) {
  if (!sky_.planetariumMode) return;
  if (state_.animation.timerRunning && !options_.animationRealTime) return;
  // Following ends before the point is tested, so a double click below the horizon stops it
  // without moving the view.
  sky_.followOn = false;
  sky_.followedObject = -1;
  double a, h;
  if (!SkyPointAt(x, y, a, h)) return;
  view_.CentreOnPoint(a, h);
  Redraw();
}

void Navigator::LeftButtonDown(double x, double y) {
  double a, h;
  if (SkyPointAt(x, y, a, h)) {
    state_.anchorAzimuth = a;
    state_.anchorAltitude = h;
  } else {
    // The altitude alone marks a missing anchor; the old azimuth stays but is not used until
    // MouseMove sets a new pair.
    state_.anchorAltitude = InteractionState::kNoAnchor;
  }
}

void Navigator::MouseMove(double x, double y, bool leftButtonAlone) {
  if (!leftButtonAlone) return;
  if (!sky_.planetariumMode) {
    // Only the signs of dx and dy are used: each move event turns the view by one fixed step,
    // however far the pointer went.
    const double dx = state_.previousX - x;
    const double dy = state_.previousY - y;
    // Seen from below the ecliptic plane the horizontal motion turns the
    // other way in one half of the view.
    const bool reversed = view_.viewTilt < kHalfPi ? y > view_.centreY : y < view_.centreY;
    const double sign = reversed ? -1.0 : 1.0;
    if (dx > 0)
      view_.viewAzimuth -= sign * kSolarAzimuthStep;
    else if (dx < 0)
      view_.viewAzimuth += sign * kSolarAzimuthStep;
    if (dy < 0)
      view_.viewTilt -= kSolarTiltStep;
    else if (dy > 0)
      view_.viewTilt += kSolarTiltStep;
    view_.viewTilt = std::clamp(view_.viewTilt, 0.0, kPi);
    state_.previousX = x;
    state_.previousY = y;
    Redraw();
    return;
  }

  double a, h;
  if (SkyPointAt(x, y, a, h)) {
    // The drag began off the sky, so the first sky point reached becomes the anchor and this move
    // does not turn the view. The anchor is set slightly high: a next move at the same altitude
    // raises the tilt by 0.05 in projection 1, or 0.04 otherwise, before clamping.
    if (state_.anchorAltitude == InteractionState::kNoAnchor) {
      state_.anchorAzimuth = a;
      state_.anchorAltitude = h + (view_.projection == 1 ? 0.05 : 0.04);
    } else {
      // Turn the chart so that the grabbed sky point comes back under the
      // cursor; the anchor stays where it was grabbed.
      if (view_.projection == 1) {
        // Projection 1 counts the view azimuth the opposite way. With the anchor at 1.0 and the
        // cursor at 1.2, this subtracts about 6.083, the same direction as adding 0.2, while the
        // other branch lowers the azimuth by 0.2.
        view_.viewAzimuth -= ReduceAngle(state_.anchorAzimuth - a);
      } else {
        view_.viewAzimuth = ReduceAngle(state_.anchorAzimuth + view_.viewAzimuth - a);
      }
      view_.viewTilt -= h - state_.anchorAltitude;
    }
  }
  ClampTiltUp(view_);
  ClampTiltDown(view_);
  Redraw();
}

// ---- command table ---------------------------------------------------------------

void Navigator::RegisterCommands(CommandTable& t) {
  // The handlers capture `this`, so the navigator must stay alive and in place as long as the
  // table can call them.
  t.Add(cmd::kLeft, {[this] { TurnLeft(); }, {}, {}});
  t.Add(cmd::kRight, {[this] { TurnRight(); }, {}, {}});
  t.Add(cmd::kUp, {[this] { TiltUp(); }, {}, {}});
  t.Add(cmd::kDown, {[this] { TiltDown(); }, {}, {}});
  t.Add(cmd::kZoomIn, {[this] { ZoomIn(); }, {}, {}});
  t.Add(cmd::kZoomOut, {[this] { ZoomOut(); }, {}, {}});
  t.Add(cmd::kZoomOne, {[this] { ZoomOne(); }, {}, {}});
  // The id is captured by value because the loop variable is gone when the command runs.
  for (int id : {cmd::kNorth, cmd::kEast, cmd::kSouth, cmd::kWest, cmd::kZenith})
    t.Add(id, {[this, id] { LookTo(id); }, {}, {}});
  for (int id : {cmd::kEclipticEquator, cmd::kLandscape, cmd::kCoordinates, cmd::kConstellations,
                 cmd::kConstellationNames, cmd::kNebulae, cmd::kStarNames, cmd::kNebulaNames,
                 cmd::kComets, cmd::kPlanetNames, cmd::kAsteroids, cmd::kInvertHorizontally,
                 cmd::kInvertVertically, cmd::kNaturalSkyColor, cmd::kMilkyWay, cmd::kGrids})
    t.Add(id, {[this, id] { Toggle(id); }, {}, {}});
  t.Add(cmd::kEyepieceField, {[this] { EyepieceField(); }, {}, {}});
  t.Add(cmd::kQuickfinderShow, {[this] { SetFinder(true, false); }, {}, {}});
  t.Add(cmd::kTelradShow, {[this] { SetFinder(false, true); }, {}, {}});
  t.Add(cmd::kQuickfinderHide, {[this] { SetFinder(false, false); }, {}, {}});
  t.Add(cmd::kTelradHide, {[this] { SetFinder(false, false); }, {}, {}});
  // The third function compares the current mode with the command's at each call, so it stays
  // right when Heliocentric or a direct call switches the mode.
  t.Add(cmd::kPlanetarium,
        {[this] { Planetarium(); }, {}, [this] { return sky_.planetariumMode; }});
  t.Add(cmd::kSolarSystem,
        {[this] { SolarSystem(); }, {}, [this] { return !sky_.planetariumMode; }});
  t.Add(cmd::kHeliocentric, {[this] { Heliocentric(); }, {}, {}});
}

}  // namespace orbisto
