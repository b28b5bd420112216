#include "objects/almanac_places.h"

#include <cmath>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kArcsecToRad;
using units::kKmPerAu;
using units::kLightDaysPerAu;

// The Earth's equatorial radius (IAU 1976) and the radii of the Sun (IAU
// nominal) and of the Moon (0.2725076 Earth radii, the eclipse value).
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kSunRadiusKm = 695700.0;
constexpr double kMoonRadiusKm = 0.2725076 * 6378.137;
// The interval of the Earth's velocity by differences, days, and its mean
// motion, radians a day.
constexpr double kVelocityStep = 0.01;
constexpr double kEarthMeanMotion = 0.01720209895;

struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double Length(Vec a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

Vec Rectangular(double l, double b, double r) {
  return {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l), r * std::sin(b)};
}

Vec Heliocentric(const PlanetaryTheory& lib, double jd, int body) {
  return Rectangular(lib.Tarvune(jd, body, kLongitude), lib.Tarvune(jd, body, kLatitude),
                     lib.Tarvune(jd, body, kDistance));
}

// The apparent ecliptic direction `g` (any length) to the record's equator and
// the observer's horizon; the geometric distance is `distance` AU.
void Finish(const SkyState& s, Vec g, double distance, double radiusKm, AlmanacPlace& p) {
  p.distance = distance;
  p.longitude = NormalizeAngle(std::atan2(g.y, g.x) + s.nutationLongitude);
  p.latitude = std::atan2(g.z, std::hypot(g.x, g.y));
  // Ecliptic of date to the true equator (Meeus eq. 13.3, 13.4).
  const double eps = s.obliquity + s.nutationObliquity;
  const double ce = std::cos(eps), se = std::sin(eps);
  const double cl = std::cos(p.longitude), sl = std::sin(p.longitude);
  const double cb = std::cos(p.latitude), sb = std::sin(p.latitude);
  const Vec eq{cb * cl, cb * sl * ce - sb * se, cb * sl * se + sb * ce};
  p.rightAscension = NormalizeAngle(std::atan2(eq.y, eq.x));
  p.declination = std::asin(std::fmax(-1.0, std::fmin(1.0, eq.z)));
  // Topocentric: the observer's geocentric vector (Earth radii) removed. The
  // longitude is west positive, so the sidereal time is already local.
  const double r = distance * kKmPerAu / kEarthRadiusKm;
  const double lst = s.localSiderealTime;
  const Vec observer{s.rhoCosPhi * std::cos(lst), s.rhoCosPhi * std::sin(lst), s.rhoSinPhi};
  const Vec topo = r * eq - observer;
  const double d = Length(topo);
  p.topoRightAscension = NormalizeAngle(std::atan2(topo.y, topo.x));
  p.topoDeclination = std::asin(topo.z / d);
  p.topoDistance = d * kEarthRadiusKm / kKmPerAu;
  p.radius = std::asin(std::fmin(1.0, radiusKm / (d * kEarthRadiusKm)));
  const double hourAngle = lst - p.topoRightAscension;
  p.altitude = std::asin(std::sin(s.latitude) * std::sin(p.topoDeclination) +
                         std::cos(s.latitude) * std::cos(p.topoDeclination) * std::cos(hourAngle));
}

}  // namespace

void ComputeAlmanacPlaces(const SkyState& s, AlmanacPlaces& out) {
  const PlanetaryTheory& lib = *s.planetLibrary;
  const double jd = s.julianDay;
  const Vec earth = Heliocentric(lib, jd, kEarth);
  // The Earth's velocity over the speed of light, AU per AU of light path.
  if (!out.velocityKept) {
    // Central differences: the velocity at jd itself.
    const Vec before = Heliocentric(lib, jd - kVelocityStep, kEarth);
    const Vec after = Heliocentric(lib, jd + kVelocityStep, kEarth);
    const Vec v = (kLightDaysPerAu / (2.0 * kVelocityStep)) * (after - before);
    out.earthVelocity[0] = v.x;
    out.earthVelocity[1] = v.y;
    out.earthVelocity[2] = v.z;
    out.velocityDay = jd;
  }
  const double turn = kEarthMeanMotion * (jd - out.velocityDay);
  const double c = std::cos(turn), sn = std::sin(turn);
  const Vec beta{c * out.earthVelocity[0] - sn * out.earthVelocity[1],
                 sn * out.earthVelocity[0] + c * out.earthVelocity[1], out.earthVelocity[2]};

  // The Sun: seen where it was 8 minutes ago, which is where it is (the
  // heliocentric frame), displaced by the aberration.
  {
    const Vec g = -1.0 * earth;
    const double d = Length(g);
    Finish(s, (1.0 / d) * g + beta, d, kSunRadiusKm, out.body[kSun]);
  }
  // The planets: the light time from the distance of the last call (or of a
  // geometric place), which changes by far less than a light-second between
  // two calls of a search.
  for (int i = 0; i < kBodyCount; ++i) {
    if (i == kSun || i == kMoon) continue;
    double distance = out.body[i].distance;
    if (!(distance > 0)) distance = Length(Heliocentric(lib, jd, i) - earth);
    const Vec g = Heliocentric(lib, jd - distance * kLightDaysPerAu, i) - earth;
    const double d = Length(g);
    Finish(s, (1.0 / d) * g + beta, d, s.bodies[i].diameterKm / 2.0, out.body[i]);
  }
  // The Moon: its geocentric place 1.3 s earlier, which is 0.7" back along
  // its path (its mean motion over the mean light time).
  {
    const double l = lib.Tarvune(jd, kMoon, kLongitude) - 0.7 * kArcsecToRad;
    const double b = lib.Tarvune(jd, kMoon, kLatitude);
    const double d = lib.Tarvune(jd, kMoon, kDistance);
    Finish(s, Rectangular(l, b, 1.0), d, kMoonRadiusKm, out.body[kMoon]);
  }
}

}  // namespace orbisto
