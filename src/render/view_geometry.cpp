#include "render/view_geometry.h"

#include <cmath>

#include "catalogs/catalogue_steps.h"
#include "catalogs/display_options.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "render/overlays.h"

namespace orbisto {

namespace {
using units::kDegToRad;
using units::kHalfPi;
using units::kPi;
using units::kRadToDeg;

// Projection 1 shifts the whole chart vertically by 10 pixels per degree of
// tilt at zoom 1: the tilt of the polar chart is a scroll, not a rotation.
constexpr double kPolarPixelsPerDegree = 10.0;

// Zenith distance to the polar chart's vertical shift: 90 degrees of zenith
// distance are R = 1000 zoom pixels, and the shift is 10 zoom pixels per degree
// of tilt, so a tilt of -(pi/2 - h) x 1000 / (10 x 90) brings altitude h to
// the centre. 1000 / 900 = 1.1111; the slightly larger value keeps the point
// within a pixel of the centre.
constexpr double kPolarCentreFactor = 1.1112;

// Gnomonic points closer than this cosine to 90 degrees from the view centre
// count as behind the tangent plane (they would land 1e9 R away).
constexpr double kTangentPlaneEdge = 1e-9;
}  // namespace

double RoundHalfAway(double v) { return std::round(v); }

void FaintZoneCache::ForgetAllButFirst() {
  for (int i = 1; i < kCapacity; ++i) kept[i] = 0;
}

ViewFrame::ViewFrame(const ViewGeometry& v)
    : projection(v.projection),
      cA(std::cos(v.viewAzimuth)),
      sA(std::sin(v.viewAzimuth)),
      cT(std::cos(v.viewTilt)),
      sT(std::sin(v.viewTilt)),
      R(1000.0 * v.zoom),
      zoom(v.zoom),
      centreX(v.centreX),
      centreY(v.centreY),
      width(2.0 * v.centreX),
      height(2.0 * v.centreY),
      viewAzimuth(v.viewAzimuth),
      viewTilt(v.viewTilt),
      polarShift(v.zoom * (v.viewTilt * kRadToDeg) * kPolarPixelsPerDegree),
      invertHorizontal(v.invertHorizontal),
      invertVertical(v.invertVertical) {}

double ViewFrame::ProjectToScreen(double a, double h, double& x, double& y) const {
  double px, py, flag;
  if (projection == 1) {
    const double theta = viewAzimuth + a;
    const double rho = std::fabs(1.0 - h / kHalfPi) * R;
    px = centreX - rho * std::cos(theta);
    py = centreY + rho * std::sin(theta) + polarShift;
    flag = 1.0;
  } else {
    const double d = a - viewAzimuth;
    const double ch = std::cos(h), sh = std::sin(h);
    const double cd = std::cos(d), sd = std::sin(d);
    if (projection == 2) {
      const double depth = R * (cT * sh - sT * ch * cd);
      if (depth < 0) return depth;
      px = centreX + R * ch * sd;
      py = centreY + R * (cT * ch * cd + sT * sh);
      flag = depth;
    } else {
      const double q = cT * ch * cd - sT * sh;
      // q is the cosine of the distance from the view centre. A point 90
      // degrees away lies in the tangent plane's horizon; rounding must not
      // turn it into a point some 1e16 R away.
      if (q <= kTangentPlaneEdge) return -1.0;
      const double k = R / q;
      px = centreX - k * ch * sd;
      py = centreY + k * (sT * ch * cd + cT * sh);
      flag = 1.0;
    }
  }
  x = invertHorizontal ? width - px : px;
  y = invertVertical ? height - py : py;
  return flag;
}

std::array<double, 3> ViewFrame::CentreDirection() const {
  if (projection == 2) return {-sT * cA, -sT * sA, cT};
  return {cT * cA, cT * sA, -sT};
}

double ViewFrame::ProjectDirection(const std::array<double, 3>& v, double& x, double& y) const {
  // cos h cos(A - viewAzimuth), cos h sin(A - viewAzimuth) and sin h.
  const double chcd = v[0] * cA + v[1] * sA;
  const double chsd = v[1] * cA - v[0] * sA;
  const double sh = v[2];
  double px, py, flag;
  if (projection == 2) {
    const double depth = R * (cT * sh - sT * chcd);
    if (depth < 0) return depth;
    px = centreX + R * chsd;
    py = centreY + R * (cT * chcd + sT * sh);
    flag = depth;
  } else {
    const double q = cT * chcd - sT * sh;
    if (q <= kTangentPlaneEdge) return -1.0;
    const double k = R / q;
    px = centreX - k * chsd;
    py = centreY + k * (sT * chcd + cT * sh);
    flag = 1.0;
  }
  x = invertHorizontal ? width - px : px;
  y = invertVertical ? height - py : py;
  return flag;
}

bool ViewFrame::ScreenToSky(double x, double y, double& a, double& h) const {
  const double xs = invertHorizontal ? width - x : x;
  const double ys = invertVertical ? height - y : y;
  if (projection == 1) {
    const double dx = xs - centreX;
    const double dy = ys - centreY - polarShift;
    double rho = std::sqrt(dx * dx + dy * dy);
    if (rho == 0) {
      // The zenith itself has no azimuth of its own (0 / 0 below).
      a = FacingAzimuth();
      h = kHalfPi;
      return true;
    }
    if (dy > 0) rho = -rho;
    double az = std::asin(-dx / rho) - viewAzimuth - kHalfPi;
    if (dy > 0) az += kPi;
    double alt = std::fabs(kHalfPi - (rho / R) * kHalfPi);
    if (alt > kHalfPi) alt = kPi - alt;
    a = NormalizeAngle(az);
    h = alt;
    return true;
  }
  const double u = (xs - centreX) / R;
  const double v = (ys - centreY) / R;
  double X, Y, Z;
  if (projection == 2) {
    const double w2 = 1.0 - u * u - v * v;
    if (w2 < 0) return false;
    const double w = std::sqrt(w2);
    X = -sA * u + cT * cA * v - sT * cA * w;
    Y = cA * u + cT * sA * v - sT * sA * w;
    Z = sT * v + cT * w;
  } else {
    X = u * sA + v * sT * cA + cT * cA;
    Y = -u * cA + v * sT * sA + cT * sA;
    Z = v * cT - sT;
    const double n = std::sqrt(X * X + Y * Y + Z * Z);
    X /= n;
    Y /= n;
    Z /= n;
  }
  h = std::asin(std::fmax(-1.0, std::fmin(1.0, Z)));
  if (X == 0 && Y == 0) {
    // Straight up (or down): any azimuth is right, and atan(0 / 0) is none.
    a = FacingAzimuth();
    return true;
  }
  double az = std::atan(Y / X);
  if (X < 0) az += kPi;
  a = NormalizeAngle(az);
  return true;
}

double ViewFrame::FacingAzimuth() const {
  // CentreOnPoint solved for the azimuth.
  switch (projection) {
    case 1:
      return NormalizeAngle(kHalfPi - viewAzimuth);
    case 2:
      return NormalizeAngle(viewAzimuth);
    default:
      return NormalizeAngle(viewAzimuth - kPi);
  }
}

void ViewGeometry::CentreOnPoint(double a, double h) {
  switch (projection) {
    case 1:
      viewAzimuth = NormalizeAngle(kHalfPi - a);
      viewTilt = (kHalfPi - h) * -kPolarCentreFactor;
      break;
    case 2:
      viewAzimuth = NormalizeAngle(a);
      viewTilt = h - kHalfPi;
      break;
    default:
      viewAzimuth = NormalizeAngle(a + kPi);
      viewTilt = h - kPi;
      break;
  }
}

void ViewGeometry::SetHomePointing() {
  switch (projection) {
    case 1:
      viewAzimuth = 270.0 * kDegToRad;
      viewTilt = -45.0 * kDegToRad;
      break;
    case 2:
      viewAzimuth = 180.0 * kDegToRad;
      viewTilt = -80.0 * kDegToRad;
      break;
    default:
      viewAzimuth = 0.0;
      viewTilt = -170.0 * kDegToRad;
      break;
  }
}

void ViewGeometry::OnViewResized(int left, int top, int right, int bottom) {
  centreX = (right - left) / 2.0;
  centreY = (bottom - top) / 2.0;
}

void FollowObject(const SkyState& s, ViewGeometry& view) {
  // A fixed point of the sky (a star, a deep-sky object) is followed too: the
  // sky turns under it as much as under a planet.
  double a, h;
  if (FollowedPlace(s, a, h) && h >= 0) view.CentreOnPoint(a, h);
}

void ComputeSky(SkyState& s, const DisplayOptions& o, CatalogueSet* catalogues,
                ViewGeometry& view) {
  ComputeSkyState(s, ShownSmallBodies(o));
  if (!s.planetariumMode) return;
  if (catalogues)
    ComputeCatalogueSteps(s, o, *catalogues, view.projection == 2 || view.projection == 3);
  UpdateReferenceTables(s, o, view.referenceTables);
  FollowObject(s, view);
}

StartupHooks ChartStartupHooks(ViewGeometry& view, const DisplayOptions& options) {
  StartupHooks hooks;
  hooks.initialViewDirection = [&view, &options](SkyState&) {
    view.TakeSavedProjection(options.projection);
    view.SetHomePointing();
  };
  hooks.finalTables = [&view](SkyState& st) { BuildReferenceTables(st, view.referenceTables); };
  return hooks;
}

}  // namespace orbisto
