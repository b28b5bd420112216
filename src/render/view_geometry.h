// Where the view looks and how the sky maps onto the window: the pointing, the
// zoom, the three projections and their inverse, and what the view keeps from
// one drawing pass to the next.
//
// The sky is always handled in horizontal coordinates: azimuth A (radians from
// north through east) and altitude h (radians above the horizon). All three
// projections share one scale, sphereRadius = 1000 x zoom pixels.
//
//   projection 1  polar chart around the zenith, distance from the zenith
//                 proportional to the zenith distance; the horizon is a circle
//   projection 2  orthographic view of the celestial hemisphere
//   projection 3  gnomonic projection onto the plane tangent at the view centre
#pragma once

#include <array>

#include "catalogs/startup.h"
#include "core/units.h"
#include "render/reference_tables.h"

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct CatalogueSet;

// Nearest integer as a real, halves away from zero (1.5 -> 2, -1.5 -> -2).
double RoundHalfAway(double v);

// The faint-star zones around the window, kept from one pass to the next so
// that a redraw without a change of pointing reloads nothing. The list is
// shared by Sky2000 and Tycho-2 part 1; Tycho-2 part 2 loads the zones of part
// 1's list.
struct FaintZoneCache {
  static constexpr int kCapacity = 100;
  enum Catalogue { kNone = 0, kSky2000 = 1, kTycho2 = 2 };

  std::array<int, kCapacity> kept{};     // the last non-empty list, 0 = no zone
  Catalogue keptCatalogue = kNone;       // whose zone numbers `kept` holds
  std::array<int, kCapacity> visible{};  // this pass's list
  int visibleCount = 0;

  // The configuration dialog forgets the selection this way: positions 2 to
  // 100 cleared, so that any list of more than one zone differs.
  void ForgetAllButFirst();
};

// The trigonometry of the pointing, computed once per pass or per conversion.
// Cheap to copy; every projection of a pass goes through one of these.
class ViewFrame {
 public:
  ViewFrame() = default;
  explicit ViewFrame(const struct ViewGeometry& view);

  // Returns the flag: the point is usable when it is > 0. Projection 1 always
  // returns 1; projection 2 returns the depth toward the viewer (negative on
  // the far side); projection 3 returns 1, or -1 behind the tangent plane. x
  // and y are left untouched when the point is not produced. The result is
  // already mirrored.
  double ProjectToScreen(double azimuth, double altitude, double& x, double& y) const;

  // The inverse for a window point; false when the point has no sky position
  // (outside the hemisphere disc of projection 2). Projection 1 is always
  // valid; points outside its horizon circle come back with the altitude of
  // their mirror image inside it. The zenith's pixel, which has no azimuth of
  // its own, comes back with FacingAzimuth().
  bool ScreenToSky(double x, double y, double& azimuth, double& altitude) const;

  // The azimuth the view faces: the one CentreOnPoint gives this pointing.
  double FacingAzimuth() const;

  // Projections 2 and 3, for directions given as unit vectors of the
  // horizontal frame (x to the north, y to the east, z to the zenith): the
  // direction of the view centre, whose dot product with a direction is the
  // cosine of that direction's distance from the centre; and the screen point
  // of a direction, as ProjectToScreen gives it (same flag).
  std::array<double, 3> CentreDirection() const;
  double ProjectDirection(const std::array<double, 3>& v, double& x, double& y) const;

  int projection = 3;
  double cA = 1, sA = 0, cT = 1, sT = 0;  // cos and sin of the view angles
  double R = 1000;                        // sphereRadius
  double zoom = 1;
  double centreX = 0, centreY = 0;
  double width = 0, height = 0;
  double viewAzimuth = 0, viewTilt = 0;
  double polarShift = 0;  // projection 1: zoom x (viewTilt in degrees) x 10
  bool invertHorizontal = false, invertVertical = false;
};

struct ViewGeometry {
  // ---- pointing and scale ---------------------------------------------------
  int projection = 3;      // 1 polar, 2 orthographic, 3 gnomonic
  double viewAzimuth = 0;  // radians, meaning by projection
  double viewTilt = -170.0 * units::kDegToRad;
  double zoom = 1.0;                    // shown as "Zoom=1x"
  double centreX = 640, centreY = 400;  // half the client area, pixels
  bool invertHorizontal = false;        // "Invert chart horizontally"
  bool invertVertical = false;          // "Invert chart vertically"

  double ViewWidth() const { return 2.0 * centreX; }
  double ViewHeight() const { return 2.0 * centreY; }
  double SphereRadius() const { return 1000.0 * zoom; }
  ViewFrame Frame() const { return ViewFrame(*this); }

  double ProjectToScreen(double azimuth, double altitude, double& x, double& y) const {
    return Frame().ProjectToScreen(azimuth, altitude, x, y);
  }
  bool ScreenToSky(double x, double y, double& azimuth, double& altitude) const {
    return Frame().ScreenToSky(x, y, azimuth, altitude);
  }

  // Turns the view so that the sky point (A, h) lies at the centre of the
  // window. The tilt is not clamped here.
  void CentreOnPoint(double azimuth, double altitude);

  // Takes the projection the configuration file saved: 1, 2 or 3; anything
  // else (a file's 0) is projection 3.
  void TakeSavedProjection(int saved) { projection = saved >= 1 && saved <= 3 ? saved : 3; }

  // The pointing each projection starts with: projection 1 north up and east
  // on the left; projections 2 and 3 facing south at 10 degrees of altitude.
  void SetHomePointing();

  // The frame laid out the client rectangle: the chart keeps its scale and
  // grows or shrinks around the centre.
  void OnViewResized(int left, int top, int right, int bottom);

  // ---- what the view keeps between passes -----------------------------------
  FaintZoneCache faintZones;
  ReferenceTables referenceTables;  // equator, ecliptic and both grids
  double frameCounter = 0;          // passes drawn, read by the frame-rate text
  // The star scale of the last chart pass, which the solar-system view keeps
  // for its backdrop; 0 before the first.
  double lastStarScale = 0;
  bool drawnOnce = false;
};

// The following step of a view: while an object is followed and above the
// horizon, keep it at the centre of the view (a body, comet or asteroid by its
// index, a fixed point by the follow's J2000 target).
void FollowObject(const SkyState& s, ViewGeometry& view);

// Everything a chart needs after the observation changed, in order: the core
// computation (ComputeSkyState, with the small bodies the options show), the
// catalogue steps (the Milky Way outlines only in the projections that draw
// them), then the view's steps: its reference-line tables (built on first
// use) and the following of an object. The catalogues may be null.
void ComputeSky(SkyState& s, const DisplayOptions& o, CatalogueSet* catalogues, ViewGeometry& view);

// The start-up steps that belong to a chart's view: its saved projection and
// home pointing once the settings are read, and its reference-line tables at
// the end. The view and the options must outlive the start-up.
StartupHooks ChartStartupHooks(ViewGeometry& view, const DisplayOptions& options);

}  // namespace orbisto
