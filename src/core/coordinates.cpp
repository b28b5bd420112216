#include "core/coordinates.h"

#include <algorithm>
#include <cmath>

#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {
using units::kArcsecToRad;
using units::kDegToRad;
using units::kPi;
using units::kTwoPi;
}  // namespace

double NormalizeAngle(double x) {
  double r = std::fmod(x, kTwoPi);
  if (r < 0) r += kTwoPi;
  return r;
}

void EclipticToEquatorial(const SkyState& s, double lambda, double beta, double& ra, double& dec) {
  const double ce = s.cosObliquity, se = s.sinObliquity;
  const double cb = std::cos(beta), sb = std::sin(beta), sl = std::sin(lambda);
  const double x = ce * sb + se * cb * sl;
  dec = std::atan(x / std::sqrt(1.0 - x * x));
  const double n = ce * cb * sl - se * sb;
  const double d = cb * std::cos(lambda);
  double a = std::atan(n / d);
  if (d < 0) a += kPi;
  ra = NormalizeAngle(a);
}

void ApplyNutation(const SkyState& s, double& ra, double& dec) {
  const double ce = s.cosObliquity, se = s.sinObliquity;
  const double dpsi = s.nutationLongitude, deps = s.nutationObliquity;
  const double sr = std::sin(ra), cr = std::cos(ra), td = std::tan(dec);
  const double newRa = NormalizeAngle(ra + (ce + se * sr * td) * dpsi - (cr * td) * deps);
  dec = dec + (se * cr) * dpsi + sr * deps;
  ra = newRa;
}

std::array<double, 3> AberrationVector(const SkyState& s) {
  // The Earth's velocity over c on the mean ecliptic of date: kappa (sin L -
  // e sin pi, -(cos L - e cos pi), 0), L the Sun's geometric longitude, e the
  // eccentricity of the Earth's orbit and pi the longitude of its perihelion
  // (Meeus eq. 23.2 and 23.3 in vector form: the same displacements, terms of
  // e included). The Sun's barycentric motion and the Earth's about the
  // Earth-Moon barycentre (each about 0.01") are left out.
  const double t = (s.julianDay - 2451545.0) / 36525.0;
  const double kappa = 20.49552 * kArcsecToRad;
  const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
  const double pi = (102.93735 + 1.71946 * t + 0.00046 * t * t) * kDegToRad;
  const double sun = s.earthLongitude + kPi;
  const double x = kappa * (std::sin(sun) - e * std::sin(pi));
  const double y = -kappa * (std::cos(sun) - e * std::cos(pi));
  // To the equator of date (the nutation's effect on a 20" vector is below a
  // microarcsecond).
  return {x, y * s.cosObliquity, y * s.sinObliquity};
}

namespace {
// u + beta - (u . beta) u: the first-order aberration of a unit vector u
// (the neglected terms are beta^2, 0.002").
void AberrateVector(const std::array<double, 3>& beta, double& x, double& y, double& z) {
  const double dot = x * beta[0] + y * beta[1] + z * beta[2];
  x += beta[0] - dot * x;
  y += beta[1] - dot * y;
  z += beta[2] - dot * z;
}
}  // namespace

void ApplyAberration(const SkyState& s, double& ra, double& dec) {
  const auto beta = AberrationVector(s);
  const double cd = std::cos(dec);
  double x = cd * std::cos(ra), y = cd * std::sin(ra), z = std::sin(dec);
  AberrateVector(beta, x, y, z);
  ra = NormalizeAngle(std::atan2(y, x));
  dec = std::atan2(z, std::hypot(x, y));
}

void ApplyParallax(const SkyState& s, double& ra, double& dec, double distance) {
  // Equatorial horizontal parallax: 8.796 arcseconds at 1 AU (Meeus eq. 40.1).
  const double sinP = std::sin(8.796 * kArcsecToRad / distance);
  // Meeus eq. 40.2 (the shift in right ascension) and 40.3 (the declination).
  const double h = s.localSiderealTime - ra;
  const double den = std::cos(dec) - s.rhoCosPhi * sinP * std::cos(h);
  double dRa = std::atan(-s.rhoCosPhi * sinP * std::sin(h) / den);
  if (den < 0) dRa += kPi;
  double newDec = std::atan(std::cos(dRa) * (std::sin(dec) - s.rhoSinPhi * sinP) / den);
  if (den < 0) newDec += kPi;
  ra = NormalizeAngle(ra + dRa);
  dec = newDec;
}

namespace {
// Saemundsson's refraction in arcminutes at 1010 hPa and 10 C for a true
// altitude in degrees, with the fade below -1 degree (see Refraction).
double SaemundssonArcmin(double hDeg) {
  constexpr double kFadeStart = -1.0, kFadeEnd = -3.0;
  if (hDeg <= kFadeEnd) return 0.0;
  double fade = 1.0;
  if (hDeg < kFadeStart) {
    fade = (hDeg - kFadeEnd) / (kFadeStart - kFadeEnd);
    hDeg = kFadeStart;
  }
  if (hDeg > 89.9) hDeg = 89.9;  // the cotangent falls to nothing at the zenith
  return fade * 1.02 / std::tan((hDeg + 10.3 / (hDeg + 5.11)) * kDegToRad);
}

// The formula tabulated every 0.05 degree from -3 to 90 and read by linear
// interpolation: every catalogue object of the chart is refracted at each
// computation, and a table read costs a fifth of the tangent and divisions.
// The interpolation is within 0.2" of the formula.
struct RefractionTable {
  static constexpr double kFirst = -3.0, kStep = 0.05;
  static constexpr int kCount = 1862;  // -3 .. 90.05
  double arcmin[kCount];
  RefractionTable() {
    for (int k = 0; k < kCount; ++k) arcmin[k] = SaemundssonArcmin(kFirst + k * kStep);
  }
};
}  // namespace

double Refraction(const SkyState& s, double altitude) {
  if (!s.refractionOn) return 0.0;
  // Saemundsson's formula for a true altitude h (Sky & Telescope 72, 70,
  // 1986; Meeus eq. 16.4), in arcminutes for 1010 hPa and 10 C:
  // R = 1.02 / tan(h + 10.3 / (h + 5.11)). It inverts Bennett's formula for
  // apparent altitudes to 0.1' and is continuous through the horizon, so that a
  // body rises and sets where it is seen to. Below a true altitude of -1 degree
  // (an apparent -0.35) the refraction fades linearly to nothing at -3
  // degrees, keeping the apparent altitude rising with the true one.
  static const RefractionTable table;
  const double x = (altitude / kDegToRad - RefractionTable::kFirst) / RefractionTable::kStep;
  if (!(x > 0.0)) return 0.0;  // at or below -3 degrees (or not a number)
  if (x >= RefractionTable::kCount - 1) return 0.0;
  const int k = static_cast<int>(x);
  const double f = x - k;
  const double arcmin = table.arcmin[k] + f * (table.arcmin[k + 1] - table.arcmin[k]);
  return s.refractionFactor * arcmin * (kDegToRad / 60.0);
}

void EquatorialToHorizontal(const SkyState& s, double lst, double ra, double dec, double& azimuth,
                            double& altitude) {
  const double h = lst - ra;
  const double ch = std::cos(h), sh = std::sin(h);
  const double cd = std::cos(dec), sd = std::sin(dec);
  const double sAlt = s.sinLatitude * sd + s.cosLatitude * cd * ch;
  double alt = std::atan(sAlt / std::sqrt(1.0 - sAlt * sAlt));
  const double ca0 = std::cos(alt);
  // Rounding can push the sine a hair past 1 near the meridian; clamp it so the
  // azimuth stays a number.
  const double sa = std::clamp(sh * cd / ca0, -1.0, 1.0);
  const double ca = (s.sinLatitude * ch * cd - s.cosLatitude * sd) / ca0;
  double a = std::atan(sa / std::sqrt(1.0 - sa * sa));  // from the south towards the west
  if (ca < 0) a = kPi - a;
  azimuth = NormalizeAngle(a + kPi);
  altitude = alt + Refraction(s, alt);
}

void ApplyProperMotion(const SkyState& s, double& ra, double& dec, double pmRaCosDec,
                       double pmDec) {
  // The star moves on the tangent plane at its catalogue place, along the unit
  // vectors of increasing right ascension and declination, and is brought back
  // to the sphere: a straight path in space (no radial velocity), as the
  // catalogues' space motion has it, which stays true near the poles.
  const double years = (s.julianDay - 2451545.0) / 365.25;
  const double toRad = kArcsecToRad / 1000.0;  // per milliarcsecond
  const double a = years * pmRaCosDec * toRad, d = years * pmDec * toRad;
  const double sr = std::sin(ra), cr = std::cos(ra), sd = std::sin(dec), cd = std::cos(dec);
  const double x = cd * cr - a * sr - d * sd * cr;
  const double y = cd * sr + a * cr - d * sd * sr;
  const double z = sd + d * cd;
  ra = NormalizeAngle(std::atan2(y, x));
  dec = std::atan2(z, std::hypot(x, y));
}

namespace {
struct PrecessionAngles {
  double zeta, z, theta;
};

// The equatorial precession angles of IAU 2006 (P03: Capitaine, Wallace &
// Chapront 2003, A&A 412, 567; IERS Conventions 2010 eq. 5.40) from the J2000
// mean equator and equinox to those of a Julian day, radians, t in Julian
// centuries from J2000.0. The day is taken as it is given (UT): Delta T moves
// the angles by under 0.0001".
PrecessionAngles AnglesFromJ2000(double julianDay) {
  const double t = (julianDay - 2451545.0) / 36525.0;
  const double as = kArcsecToRad;
  const double zeta =
      2.650545 + t * (2306.083227 +
                      t * (0.2988499 + t * (0.01801828 + t * (-0.000005971 - 0.0000003173 * t))));
  const double z =
      -2.650545 + t * (2306.077181 +
                       t * (1.0927348 + t * (0.01826837 + t * (-0.000028596 - 0.0000002904 * t))));
  const double theta =
      t *
      (2004.191903 + t * (-0.4294934 + t * (-0.04182264 + t * (-0.000007089 - 0.0000001274 * t))));
  return {zeta * as, z * as, theta * as};
}
}  // namespace

void PrecessFromJ2000(const SkyState& s, double& ra, double& dec) {
  const auto [zeta, z, theta] = AnglesFromJ2000(s.julianDay);
  const double cd = std::cos(dec), sd = std::sin(dec);
  const double ct = std::cos(theta), st = std::sin(theta);
  const double a = cd * std::sin(ra + zeta);
  const double b = ct * cd * std::cos(ra + zeta) - st * sd;
  const double c = st * cd * std::cos(ra + zeta) + ct * sd;
  double r = std::atan(a / b);
  if (b < 0) r += kPi;
  ra = NormalizeAngle(r + z);
  dec = std::asin(std::clamp(c, -1.0, 1.0));
}

std::array<std::array<double, 3>, 3> PrecessionMatrix(double julianDay) {
  // R3(-z) R2(theta) R3(-zeta), written out.
  const auto [zeta, z, theta] = AnglesFromJ2000(julianDay);
  const double cze = std::cos(zeta), sze = std::sin(zeta);
  const double cz = std::cos(z), sz = std::sin(z);
  const double ct = std::cos(theta), st = std::sin(theta);
  return {{{cz * ct * cze - sz * sze, -cz * ct * sze - sz * cze, -cz * st},
           {sz * ct * cze + cz * sze, -sz * ct * sze + cz * cze, -sz * st},
           {st * cze, -st * sze, ct}}};
}

void PrecessToJ2000(const SkyState& s, double& ra, double& dec) {
  const auto m = PrecessionMatrix(s.julianDay);
  const double cd = std::cos(dec);
  const double x = cd * std::cos(ra), y = cd * std::sin(ra), z = std::sin(dec);
  const double x0 = m[0][0] * x + m[1][0] * y + m[2][0] * z;
  const double y0 = m[0][1] * x + m[1][1] * y + m[2][1] * z;
  const double z0 = m[0][2] * x + m[1][2] * y + m[2][2] * z;
  ra = NormalizeAngle(std::atan2(y0, x0));
  dec = std::asin(std::clamp(z0, -1.0, 1.0));
}

std::array<std::array<double, 3>, 3> NutationMatrix(const SkyState& s) {
  // R1(-(eps + deps)) R3(-dpsi) R1(eps): the mean equator and equinox of date to
  // the true ones, eps the mean obliquity.
  const double eps = s.obliquity, epsTrue = s.obliquity + s.nutationObliquity;
  const double ce = std::cos(eps), se = std::sin(eps);
  const double ct = std::cos(epsTrue), st = std::sin(epsTrue);
  const double cp = std::cos(s.nutationLongitude), sp = std::sin(s.nutationLongitude);
  return {{{cp, -sp * ce, -sp * se},
           {sp * ct, cp * ct * ce + st * se, cp * ct * se - st * ce},
           {sp * st, cp * st * ce - ct * se, cp * st * se + ct * ce}}};
}

std::array<std::array<double, 3>, 3> FrameOfDateMatrix(const SkyState& s) {
  const auto n = NutationMatrix(s);
  const auto p = PrecessionMatrix(s.julianDay);
  std::array<std::array<double, 3>, 3> m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = n[i][0] * p[0][j] + n[i][1] * p[1][j] + n[i][2] * p[2][j];
  return m;
}

void J2000ToApparent(const SkyState& s, double& ra, double& dec) {
  const auto& m = s.precession;
  const double cd = std::cos(dec);
  const double x = cd * std::cos(ra), y = cd * std::sin(ra), z = std::sin(dec);
  double px = m[0][0] * x + m[0][1] * y + m[0][2] * z;
  double py = m[1][0] * x + m[1][1] * y + m[1][2] * z;
  double pz = m[2][0] * x + m[2][1] * y + m[2][2] * z;
  AberrateVector(s.aberration, px, py, pz);
  ra = NormalizeAngle(std::atan2(py, px));
  dec = std::atan2(pz, std::sqrt(px * px + py * py));
}

void ApparentToJ2000(const SkyState& s, double& ra, double& dec) {
  const auto& m = s.precession;
  const double cd = std::cos(dec);
  double x = cd * std::cos(ra), y = cd * std::sin(ra), z = std::sin(dec);
  // Aberration undone to first order (the opposite velocity), then the
  // transposed rotation.
  const std::array<double, 3> back{-s.aberration[0], -s.aberration[1], -s.aberration[2]};
  AberrateVector(back, x, y, z);
  const double x0 = m[0][0] * x + m[1][0] * y + m[2][0] * z;
  const double y0 = m[0][1] * x + m[1][1] * y + m[2][1] * z;
  const double z0 = m[0][2] * x + m[1][2] * y + m[2][2] * z;
  ra = NormalizeAngle(std::atan2(y0, x0));
  dec = std::atan2(z0, std::hypot(x0, y0));
}

void CatalogueToApparent(const SkyState& s, double& ra, double& dec, const double* pmRaCosDec,
                         const double* pmDec) {
  if (pmRaCosDec != nullptr && pmDec != nullptr) ApplyProperMotion(s, ra, dec, *pmRaCosDec, *pmDec);
  J2000ToApparent(s, ra, dec);
}

void CatalogueToHorizontal(const SkyState& s, double ra, double dec, double& azimuth,
                           double& altitude) {
  J2000ToApparent(s, ra, dec);
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, azimuth, altitude);
}

double AngularSeparation(double ra1, double dec1, double ra2, double dec2) {
  const double dRa = ra2 - ra1;
  const double c1 = std::cos(dec1), s1 = std::sin(dec1), c2 = std::cos(dec2), s2 = std::sin(dec2);
  const double x = c2 * std::sin(dRa);
  const double y = c1 * s2 - s1 * c2 * std::cos(dRa);
  return std::atan2(std::hypot(x, y), s1 * s2 + c1 * c2 * std::cos(dRa));
}

}  // namespace orbisto
