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

void ApplyAberration(const SkyState& s, double& ra, double& dec) {
  // Meeus eq. 23.3 without the eccentricity terms: the constant of aberration
  // 20.49 arcseconds, the Sun's geometric longitude (the Earth's heliocentric
  // longitude plus pi).
  const double k = -20.49 * kArcsecToRad;
  const double sun = s.earthLongitude + kPi;
  const double ce = s.cosObliquity;
  const double te = s.sinObliquity / s.cosObliquity;
  const double sr = std::sin(ra), cr = std::cos(ra);
  const double sd = std::sin(dec), cd = std::cos(dec);
  const double ss = std::sin(sun), cs = std::cos(sun);
  const double newRa = NormalizeAngle(ra + k * (cr * cs * ce + sr * ss) / cd);
  const double newDec = dec + k * (cs * ce * (te * cd - sr * sd) + cr * sd * ss);
  ra = newRa;
  dec = newDec;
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

double Refraction(const SkyState& s, double altitude) {
  if (!s.refractionOn) return 0.0;
  const double hDeg = altitude / kDegToRad;
  if (hDeg < 0.1) return 0.0;  // nothing below 0.1 degree: objects under the horizon stay there
  double r;
  if (hDeg > 15.0) {
    // 58.276" cot h - 0.0824" cot^3 h (Meeus ch. 16, from the true altitude),
    // in degrees: 58.276 / 3600 and 0.0824 / 3600.
    const double c = std::fabs(std::tan(kPi / 2.0 - altitude));
    r = (0.016187777777777777 - 0.000022888888888888888 * c * c) * c;
  } else {
    double a, b, q;
    if (hDeg < 4.0) {
      a = 2.6;
      b = 7.5262;
      q = -2.2204;
    } else {
      a = -1.1;
      b = 4.401;
      q = -0.9603;
    }
    const double t = q * std::log(hDeg + a) + b;  // square root of arcminutes
    r = t * t / 60.0;
  }
  return s.refractionFactor * r * kDegToRad;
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

void ApplyProperMotion(const SkyState& s, double& ra, double& dec, double pmRa, double pmDec) {
  const double years = (s.julianDay - 2451544.5) / 365.25;
  const double toRad = kArcsecToRad / 1000.0;  // per milliarcsecond
  ra = ra + years * pmRa * toRad;              // added as it is, without 1/cos dec
  dec = dec + years * pmDec * toRad;
}

namespace {
struct PrecessionAngles {
  double zeta, z, theta;
};

// The three precession angles from J2000 to a Julian day, radians: Newcomb's
// angles for the starting epoch 1950.0, t in tropical centuries.
PrecessionAngles AnglesFromJ2000(double julianDay) {
  const double t = (julianDay - 2451544.5) / 36524.2199;
  const double as = kArcsecToRad;
  return {(2304.948 * t + 0.302 * t * t + 0.018 * t * t * t) * as,
          (2304.948 * t + 1.093 * t * t + 0.019 * t * t * t) * as,
          (2004.255 * t - 0.426 * t * t - 0.042 * t * t * t) * as};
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

void CatalogueToHorizontal(const SkyState& s, double ra, double dec, double& azimuth,
                           double& altitude) {
  const auto& m = s.precession;
  const double cd = std::cos(dec);
  const double x = cd * std::cos(ra), y = cd * std::sin(ra), zz = std::sin(dec);
  const double px = m[0][0] * x + m[0][1] * y + m[0][2] * zz;
  const double py = m[1][0] * x + m[1][1] * y + m[1][2] * zz;
  const double pz = m[2][0] * x + m[2][1] * y + m[2][2] * zz;
  EquatorialToHorizontal(s, s.localSiderealTime, NormalizeAngle(std::atan2(py, px)),
                         std::asin(std::clamp(pz, -1.0, 1.0)), azimuth, altitude);
}

void CatalogueToApparentOfDate(const SkyState& s, double& ra, double& dec) {
  PrecessFromJ2000(s, ra, dec);
  ApplyNutation(s, ra, dec);
  ApplyAberration(s, ra, dec);
}

double AngularSeparation(double ra1, double dec1, double ra2, double dec2) {
  const double dRa = ra2 - ra1;
  const double c1 = std::cos(dec1), s1 = std::sin(dec1), c2 = std::cos(dec2), s2 = std::sin(dec2);
  const double x = c2 * std::sin(dRa);
  const double y = c1 * s2 - s1 * c2 * std::cos(dRa);
  return std::atan2(std::hypot(x, y), s1 * s2 + c1 * c2 * std::cos(dRa));
}

}  // namespace orbisto
