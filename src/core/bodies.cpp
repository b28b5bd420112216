#include "core/bodies.h"

#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {
using units::kKmPerAu;
using units::kPi;

// Magnitude polynomial in x = phase angle (degrees) / 100, by body number.
struct MagnitudeLaw {
  double c0, c1, c2, c3;
};
constexpr MagnitudeLaw kMagnitude[kBodyCount] = {
    {-0.42, 3.80, -2.73, 2.00},  // Mercury
    {-4.40, 0.09, 2.39, -0.65},  // Venus
    {0, 0, 0, 0},                // Sun: not computed
    {-1.52, 1.60, 0, 0},         // Mars
    {-9.40, 0.50, 0, 0},         // Jupiter
    {-9.69, 4.40, 0, 0},         // Saturn
    {-7.19, 0.28, 0, 0},         // Uranus
    {-6.87, 0, 0, 0},            // Neptune
    {-1.01, 4.10, 0, 0},         // Pluto
    {0, 0, 0, 0},                // Moon: not computed
};

// The latitude over Saturn's ring plane of a direction of ecliptic longitude
// and latitude of date seen from Saturn (Meeus ch. 45, B and B'), from
// the plane's inclination and node of date.
double RingPlaneLatitude(double julianDay, double lambda, double beta) {
  using units::kDegToRad;
  const double t = (julianDay - 2451545.0) / 36525.0;
  const double i = (28.075216 - 0.012998 * t + 0.000004 * t * t) * kDegToRad;
  const double node = (169.508470 + 1.394681 * t + 0.000412 * t * t) * kDegToRad;
  return std::asin(std::sin(i) * std::cos(beta) * std::sin(lambda - node) -
                   std::cos(i) * std::sin(beta));
}

// Saturn with its rings, by Mallama & Hilton (2018), "Computing apparent
// planetary magnitudes for The Astronomical Almanac", Astronomy and Computing
// 25, 10, eq. 10: V = 5 log10(r delta) - 8.914 - 1.825 sin B + 0.026 alpha -
// 0.378 sin B exp(-2.25 alpha), alpha the phase angle in degrees and sin B the
// geometric mean of the sines of the Earth's and the Sun's latitudes over the
// ring plane (zero when they light and see opposite faces: the globe alone).
double SaturnMagnitude(double julianDay, const BodyState& b) {
  const double earthLat = RingPlaneLatitude(julianDay, b.eclipticLongitude, b.eclipticLatitude);
  const double sunLat = RingPlaneLatitude(julianDay, b.helioLongitude, b.helioLatitude);
  const double product = std::sin(earthLat) * std::sin(sunLat);
  const double sinB = product > 0 ? std::sqrt(product) : 0.0;
  const double alpha = b.phaseAngle * units::kRadToDeg;
  return 5.0 * std::log10(b.sunDistance * b.distance) - 8.914 - 1.825 * sinB + 0.026 * alpha -
         0.378 * sinB * std::exp(-2.25 * alpha);
}

double FoldToPi(double d) {
  d = std::fabs(d);
  return d > kPi ? 2.0 * kPi - d : d;
}
}  // namespace

void ComputeBodyQuantities(SkyState& s, int i) {
  BodyState& b = s.bodies[i];
  b.apparentDiameter = std::atan(b.diameterKm / (b.distance * kKmPerAu));

  // Phase angle from ecliptic longitudes only (latitudes ignored). For the
  // Moon, the Sun record holds the Earth's heliocentric longitude, so at full
  // Moon the difference vanishes.
  double d = (i == kMoon) ? s.bodies[kSun].eclipticLongitude - b.eclipticLongitude
                          : b.eclipticLongitude - b.helioLongitude;
  b.phaseAngle = FoldToPi(d);
  b.illumination = (1.0 + std::cos(b.phaseAngle)) / 2.0;

  double e = NormalizeAngle(b.eclipticLongitude - s.earthLongitude + kPi);
  if (e > kPi) e = 2.0 * kPi - e;
  b.elongation = e;

  if (i == kSaturn) {
    b.magnitude = SaturnMagnitude(s.julianDay, b);
  } else if (i != kSun && i != kMoon) {
    const MagnitudeLaw& m = kMagnitude[i];
    const double x = b.phaseAngle * SkyState::radToDeg / 100.0;
    b.magnitude = 5.0 * std::log10(b.sunDistance * b.distance) + m.c0 + m.c1 * x + m.c2 * x * x +
                  m.c3 * x * x * x;
  }
}

double MoonShadowDistance(const SkyState& s) {
  const BodyState& moon = s.bodies[kMoon];
  const BodyState& sun = s.bodies[kSun];
  // The shadow's axis points away from the Sun (its light time and the
  // aberration are the Sun's own: 20", of no weight against a 0.7 degree umbra).
  const double ra = sun.geoRightAscension + kPi, dec = -sun.geoDeclination;
  const double c =
      std::sin(dec) * std::sin(moon.geoDeclination) +
      std::cos(dec) * std::cos(moon.geoDeclination) * std::cos(moon.geoRightAscension - ra);
  const double x = std::cos(moon.geoDeclination) * std::sin(moon.geoRightAscension - ra);
  const double y =
      std::cos(dec) * std::sin(moon.geoDeclination) -
      std::sin(dec) * std::cos(moon.geoDeclination) * std::cos(moon.geoRightAscension - ra);
  return std::atan2(std::hypot(x, y), c) * units::kRadToDeg;
}

SaturnRingView SaturnRings(double julianDay, double lambda, double beta, double distanceAu,
                           double nutationLongitude, double trueObliquity) {
  using units::kDegToRad;
  const double t = (julianDay - 2451545.0) / 36525.0;
  // Inclination and ascending node of the ring plane on the ecliptic of date.
  const double i = (28.075216 - 0.012998 * t + 0.000004 * t * t) * kDegToRad;
  const double node = (169.508470 + 1.394681 * t + 0.000412 * t * t) * kDegToRad;
  SaturnRingView v;
  v.earthLatitude = std::asin(std::sin(i) * std::cos(beta) * std::sin(lambda - node) -
                              std::cos(i) * std::sin(beta));
  v.majorAxis = 375.35 / distanceAu / 3600.0 * kDegToRad;
  // The pole of the ring plane and Saturn, both to the true equator of date.
  const double ce = std::cos(trueObliquity), se = std::sin(trueObliquity);
  auto equatorial = [&](double l, double b, double& ra, double& dec) {
    ra = std::atan2(std::sin(l) * ce - std::tan(b) * se, std::cos(l));
    dec = std::asin(std::sin(b) * ce + std::cos(b) * se * std::sin(l));
  };
  double ra0, dec0, ra, dec;
  equatorial(node - kPi / 2 + nutationLongitude, kPi / 2 - i, ra0, dec0);
  equatorial(lambda + nutationLongitude, beta, ra, dec);
  v.positionAngle = NormalizeAngle(std::atan2(
      std::cos(dec0) * std::sin(ra0 - ra),
      std::sin(dec0) * std::cos(dec) - std::cos(dec0) * std::sin(dec) * std::cos(ra0 - ra)));
  return v;
}

SaturnRingView SaturnRings(const SkyState& s) {
  const BodyState& b = s.bodies[kSaturn];
  return SaturnRings(s.julianDay, b.eclipticLongitude, b.eclipticLatitude, b.distance,
                     s.nutationLongitude, s.obliquity + s.nutationObliquity);
}

}  // namespace orbisto
