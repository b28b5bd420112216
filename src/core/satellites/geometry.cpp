// What every satellite theory needs besides its own series: the planet's
// direction corrected for light time, frame changes and the projection of a
// planetocentric vector on the sky.
#include <cmath>

#include "core/ephemeris/delta_t.h"
#include "core/planetary_theory.h"
#include "core/satellites/satellite_theories.h"

namespace orbisto::satellites {

// Supplies the steps shared by satellite theories, from a planet's heliocentric coordinates to
// offsets on the sky. ViewPlanet subtracts the Earth's position from the planet's, repeats this
// for light time, and fills a PlanetView that SetJ2000Direction completes by way of
// PrecessEcliptic. TangentOffsets and PlanetEquatorToSky then read ra, dec and distance from that
// view, so it must be complete before either is called. Angles are in radians, distances in the
// view in AU, planetocentric vectors in km, and results in arcseconds.
PlanetView ViewPlanet(const PlanetaryTheory& theory, double jdUT, int body) {
  const double bigL = theory.Tarvune(jdUT, 2, kLongitude);
  const double bigB = theory.Tarvune(jdUT, 2, kLatitude);
  const double bigR = theory.Tarvune(jdUT, 2, kDistance);
  const double ex = bigR * std::cos(bigB) * std::cos(bigL);
  const double ey = bigR * std::cos(bigB) * std::sin(bigL);
  const double ez = bigR * std::sin(bigB);

  PlanetView v;
  v.jdTT = ephemeris::TerrestrialTimeFromUT(jdUT);
  double tau = 0, x = 0, y = 0, z = 0;
  // The second pass sees the planet where it was when the light left it; a
  // third would move Jupiter by well under a milliarcsecond.
  for (int pass = 0; pass < 2; ++pass) {
    // Just the planet is moved back by tau; the Earth stays at jdUT. At 5 AU the first pass yields
    // about 0.029 day, which the second pass uses.
    const double jd = jdUT - tau;
    const double l = theory.Tarvune(jd, body, kLongitude);
    const double b = theory.Tarvune(jd, body, kLatitude);
    const double r = theory.Tarvune(jd, body, kDistance);
    x = r * std::cos(b) * std::cos(l) - ex;
    y = r * std::cos(b) * std::sin(l) - ey;
    z = r * std::sin(b) - ez;
    v.distance = std::sqrt(x * x + y * y + z * z);
    tau = v.distance * kLightDaysPerAu;
  }
  v.lightTime = tau;
  v.eclipticLongitude = std::atan2(y, x);
  if (v.eclipticLongitude < 0) v.eclipticLongitude += 2 * kPi;
  v.eclipticLatitude = std::atan2(z, std::hypot(x, y));
  SetJ2000Direction(v);
  return v;
}

// Rotates to the line where the two ecliptics cross (bigPi), tilts by eta, then advances by p,
// overwriting lon and lat. Equal years make t, eta and p zero, so the direction is unchanged apart
// from lon being brought into 0..2pi. From 2025 to 2000, bigT is 0.25 and t is -0.25, and p comes
// to about -1257 arcseconds.
void PrecessEcliptic(double& lon, double& lat, double fromYear, double toYear) {
  constexpr double kSec = kDegToRad / 3600.0;
  const double bigT = (fromYear - 2000.0) / 100.0;
  const double t = (toYear - fromYear) / 100.0;
  const double eta = ((47.0029 - 0.06603 * bigT + 0.000598 * bigT * bigT) * t +
                      (-0.03302 + 0.000598 * bigT) * t * t + 0.00006 * t * t * t) *
                     kSec;
  const double bigPi =
      174.876384 * kDegToRad + (3289.4789 * bigT + 0.60622 * bigT * bigT -
                                (869.8089 + 0.50491 * bigT) * t + 0.03536 * t * t) *
                                   kSec;
  const double p = ((5029.0966 + 2.22226 * bigT - 0.000042 * bigT * bigT) * t +
                    (1.11113 - 0.000042 * bigT) * t * t - 0.000006 * t * t * t) *
                   kSec;
  const double a =
      std::cos(eta) * std::cos(lat) * std::sin(bigPi - lon) - std::sin(eta) * std::sin(lat);
  const double b = std::cos(lat) * std::cos(bigPi - lon);
  const double c =
      std::cos(eta) * std::sin(lat) + std::sin(eta) * std::cos(lat) * std::sin(bigPi - lon);
  lon = p + bigPi - std::atan2(a, b);
  // fmod keeps the sign of its argument, so a negative remainder still needs a full turn added.
  lon = std::fmod(lon, 2 * kPi);
  if (lon < 0) lon += 2 * kPi;
  lat = std::atan2(c, std::hypot(a, b));
}

void SetJ2000Direction(PlanetView& v) {
  // Works on copies because PrecessEcliptic overwrites its arguments, while SaturnianSatellites
  // later needs the view's ecliptic fields still of date.
  double lon = v.eclipticLongitude, lat = v.eclipticLatitude;
  PrecessEcliptic(lon, lat, 2000.0 + (v.jdTT - kJ2000) / 365.25, 2000.0);
  // Ecliptic to equator with the J2000 obliquity, 84381.448 arcseconds.
  const double eps = 84381.448 / 3600.0 * kDegToRad;
  const double x = std::cos(lat) * std::cos(lon);
  const double y = std::cos(lat) * std::sin(lon) * std::cos(eps) - std::sin(lat) * std::sin(eps);
  const double z = std::cos(lat) * std::sin(lon) * std::sin(eps) + std::sin(lat) * std::cos(eps);
  v.ra = std::atan2(y, x);
  if (v.ra < 0) v.ra += 2 * kPi;
  v.dec = std::atan2(z, std::hypot(x, y));
}

void TangentOffsets(const PlanetView& view, const double v[3], double& east, double& north) {
  const double ca = std::cos(view.ra), sa = std::sin(view.ra);
  const double cd = std::cos(view.dec), sd = std::sin(view.dec);
  // Positive away from the Earth: a moon beyond the planet gets a larger divisor and so a slightly
  // smaller offset.
  const double along = cd * ca * v[0] + cd * sa * v[1] + sd * v[2];
  const double e = -sa * v[0] + ca * v[1];
  const double n = -sd * ca * v[0] - sd * sa * v[1] + cd * v[2];
  // Standard coordinates of the satellite's direction about the planet's.
  const double d = view.distance * kKmPerAu + along;
  east = kArcsecPerRadian * e / d;
  north = kArcsecPerRadian * n / d;
}

void PlanetEquatorToSky(const PlanetView& view, double poleRa, double poleDec, double radiusKm,
                        double X, double Y, double& east, double& north) {
  // Position angle of the pole, counted from the north through the east.
  const double pa =
      std::atan2(std::cos(poleDec) * std::sin(poleRa - view.ra),
                 std::sin(poleDec) * std::cos(view.dec) -
                     std::cos(poleDec) * std::sin(view.dec) * std::cos(poleRa - view.ra));
  const double scale = radiusKm / (view.distance * kKmPerAu) * kArcsecPerRadian;
  // X counts west and the result east, hence the minus sign. With pa = 0 the point (1, 0) falls
  // due west; with pa = 90 degrees the pole, (0, 1), falls due east.
  east = (-X * std::cos(pa) + Y * std::sin(pa)) * scale;
  north = (X * std::sin(pa) + Y * std::cos(pa)) * scale;
}

}  // namespace orbisto::satellites
