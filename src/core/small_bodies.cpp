#include "core/small_bodies.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kDegToRad;
using units::kPi;
// The Gaussian gravitational constant: the mean motion, radians per day, of a
// body with a = 1 AU (0.98560769 degrees per day).
constexpr double kGauss = 0.01720209895;

// Stumpff's functions c2(z) = (1 - cos sqrt z) / z and c3(z) = (sqrt z -
// sin sqrt z) / sqrt(z)^3, continued to z <= 0 with cosh and sinh; near z = 0
// (a parabola, or any orbit close to perihelion) by their series, which have
// no cancellation.
void Stumpff(double z, double& c2, double& c3) {
  if (std::fabs(z) < 0.1) {
    // c2 = sum (-z)^k / (2k + 2)!, c3 = sum (-z)^k / (2k + 3)!
    double t2 = 0.5, t3 = 1.0 / 6.0;
    c2 = t2;
    c3 = t3;
    for (int k = 1; k < 9; ++k) {
      t2 *= -z / ((2 * k + 1) * (2 * k + 2));
      t3 *= -z / ((2 * k + 2) * (2 * k + 3));
      c2 += t2;
      c3 += t3;
    }
  } else if (z > 0) {
    const double w = std::sqrt(z);
    c2 = (1.0 - std::cos(w)) / z;
    c3 = (w - std::sin(w)) / (z * w);
  } else {
    const double w = std::sqrt(-z);
    c2 = (std::cosh(w) - 1.0) / -z;
    c3 = (std::sinh(w) - w) / (-z * w);
  }
}

}  // namespace

// Two-body motion. Near and beyond the parabola (e >= 0.9) in universal
// variables, which treat the ellipse, the parabola and the hyperbola alike
// and stay exact through e = 1. With
// alpha = 1/a = (1 - e)/q, the universal anomaly x after t days from
// perihelion solves Kepler's equation
//   k t = q x + e x^3 c3(alpha x^2),
// whose derivative in x is the radius r = q + e x^2 c2(alpha x^2) > 0: the
// left side grows monotonically, so a Newton step kept inside a shrinking
// bracket always converges. An ellipse first drops its whole revolutions.
void SolveOrbit(double q, double e, double days, double& v, double& r) {
  if (e < 0.9) {
    // Well away from the parabola Kepler's equation M = E - e sin E is well
    // conditioned, and Newton's method from Danby's start takes two to four
    // steps.
    const double a = q / (1.0 - e);
    const double n = kGauss / (a * std::sqrt(a));
    const double m = std::remainder(days * n, 2.0 * kPi);
    double ecc = m + std::copysign(0.85 * e, std::sin(m));
    for (int step = 0; step < 40; ++step) {
      const double se = std::sin(ecc), ce = std::cos(ecc);
      const double delta = (ecc - e * se - m) / (1.0 - e * ce);
      ecc -= delta;
      if (std::fabs(delta) <= 1e-14) break;
    }
    const double half = ecc / 2.0;
    v = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(half), std::sqrt(1.0 - e) * std::cos(half));
    r = a * (1.0 - e * std::cos(ecc));
    return;
  }
  const double alpha = (1.0 - e) / q;
  if (alpha > 0) {
    const double period = 2.0 * kPi / (kGauss * alpha * std::sqrt(alpha));
    days = std::remainder(days, period);  // within half a revolution of perihelion
  }
  const double target = kGauss * std::fabs(days);  // solved for |t|; odd in t
  // Start from the parabola's closed-form root (Barker's equation for
  // s = tan(v/2): s^3 + 3s = W, x = sqrt(2q) s); an ellipse lies beyond it,
  // a hyperbola short of it, and an ellipse's x never passes pi / sqrt(alpha)
  // (aphelion).
  const double w = 3.0 * target / (std::sqrt(2.0) * q * std::sqrt(q));
  const double y = std::cbrt(w / 2.0 + std::sqrt(w * w / 4.0 + 1.0));
  double x = std::sqrt(2.0 * q) * (y - 1.0 / y);
  double lo = 0, hi = std::numeric_limits<double>::infinity();
  if (alpha > 0) {
    hi = kPi / std::sqrt(alpha);
    x = std::min(x, hi);
    lo = x;
  } else if (alpha < 0) {
    hi = x;
  }
  double c2 = 0.5, c3 = 1.0 / 6.0;
  for (int step = 0; step < 60; ++step) {
    const double z = alpha * x * x;
    Stumpff(z, c2, c3);
    const double f = q * x + e * x * x * x * c3 - target;
    if (f == 0) break;
    if (f < 0) lo = std::max(lo, x);
    if (f > 0) hi = std::min(hi, x);
    const double radius = q + e * x * x * c2;
    double next = x - f / radius;
    if (!(next >= lo && next <= hi) && std::isfinite(hi)) next = 0.5 * (lo + hi);
    const bool done = std::fabs(next - x) <= 1e-14 * (1.0 + std::fabs(x));
    x = next;
    if (done) break;
  }
  Stumpff(alpha * x * x, c2, c3);
  // Position in the orbit's plane, perihelion along the first axis:
  //   x' = q - x^2 c2,  y' = sqrt(q (1 + e)) x (1 - z c3).
  const double px = q - x * x * c2;
  const double py = std::sqrt(q * (1.0 + e)) * x * (1.0 - alpha * x * x * c3);
  r = q + e * x * x * c2;
  v = std::copysign(std::atan2(py, px), days);
}

namespace {

// The orientation of an orbit (inclination, node, argument of perihelion)
// referred to the J2000 ecliptic and equinox, as the element lists give it,
// reduced to the mean ecliptic and equinox of date (Meeus, Astronomical
// Algorithms, 21.5 and 24.1-24.3). Without it every body would stand off by
// the precession since 2000: 28' for Ceres in 2024.
struct Orientation {
  double node, inclination, argumentOfPerihelion;
};
Orientation OfDate(double julianDay, double node, double inc, double argPeri) {
  constexpr double kSec = units::kArcsecToRad;
  const double t = (julianDay - 2451545.0) / 36525.0;
  const double eta = (47.0029 * t - 0.03302 * t * t + 0.00006 * t * t * t) * kSec;
  const double bigPi = 174.876384 * kDegToRad + (-869.8089 * t + 0.03536 * t * t) * kSec;
  const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) * kSec;
  // At J2000.0 itself nothing moves (and an orbit in the ecliptic has no node
  // for the formulas below to find).
  if (eta == 0) return {node, inc, argPeri};
  const double ce = std::cos(eta), se = std::sin(eta);
  const double ci = std::cos(inc), si = std::sin(inc);
  const double cn = std::cos(node - bigPi), sn = std::sin(node - bigPi);
  Orientation o;
  o.inclination = std::acos(std::clamp(ci * ce + si * se * cn, -1.0, 1.0));
  o.node = std::atan2(si * sn, ce * si * cn - se * ci) + bigPi + p;
  o.argumentOfPerihelion = argPeri + std::atan2(-se * sn, si * ce - ci * se * cn);
  return o;
}

struct Place {
  double rightAscension, declination, azimuth, altitude, distance;
};

// From the orbit's orientation (node, inclination, argument of perihelion,
// referred to the J2000 ecliptic and equinox), the true anomaly and the
// radius: the apparent geocentric place.
Place Locate(const SkyState& s, double rSun, double node2000, double inc2000, double argPeri2000,
             double v, double r) {
  const auto [node, inc, argPeri] = OfDate(s.julianDay, node2000, inc2000, argPeri2000);
  const double ce = s.cosObliquity, se = s.sinObliquity;
  const double cn = std::cos(node), sn = std::sin(node);
  const double ci = std::cos(inc), si = std::sin(inc);
  // Constants of the orbit plane: the heliocentric equatorial coordinates
  // are r a' sin(A + u), r b' sin(B + u), r c' sin(C + u), u = w + v.
  const double f = cn, g = sn * ce, h = sn * se;
  const double p = -sn * ci, q = cn * ci * ce - si * se, rr = cn * ci * se + si * ce;
  const double bigA = std::atan2(f, p), bigB = std::atan2(g, q), bigC = std::atan2(h, rr);
  const double a1 = std::sqrt(f * f + p * p), b1 = std::sqrt(g * g + q * q),
               c1 = std::sqrt(h * h + rr * rr);
  const double u = argPeri + v;
  const double x = r * a1 * std::sin(bigA + u);
  const double y = r * b1 * std::sin(bigB + u);
  const double z = r * c1 * std::sin(bigC + u);

  // The Sun, geocentric equatorial, opposite the Earth.
  const double sunLongitude = s.earthLongitude + kPi;
  const double xs = rSun * std::cos(sunLongitude);
  const double ys = rSun * std::sin(sunLongitude) * ce;
  const double zs = rSun * std::sin(sunLongitude) * se;

  const double xi = xs + x, eta = ys + y, zeta = zs + z;
  Place out;
  out.distance = std::sqrt(xi * xi + eta * eta + zeta * zeta);
  double ra = NormalizeAngle(std::atan2(eta, xi));
  double dec = std::asin(zeta / out.distance);
  ApplyNutation(s, ra, dec);
  ApplyAberration(s, ra, dec);
  out.rightAscension = ra;
  out.declination = dec;
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, out.azimuth, out.altitude);
  return out;
}

}  // namespace

void ComputeComet(const SkyState& s, double rSun, CometRecord& c) {
  const double q = c.perihelionDistance, e = c.eccentricity;
  const double days = s.julianDay - c.perihelionTime;
  double v, r;
  SolveOrbit(q, e, days, v, r);
  const Place p = Locate(s, rSun, c.ascendingNode, c.inclination, c.argumentOfPerihelion, v, r);
  c.rightAscension = p.rightAscension;
  c.declination = p.declination;
  c.azimuth = p.azimuth;
  c.altitude = p.altitude;
  c.distance = p.distance;
  c.sunDistance = r;
  c.magnitude = c.absoluteMagnitude + 5.0 * std::log10(p.distance) + c.slope * std::log10(r);
}

double AsteroidMagnitude(double h, double g, double r, double delta, double phaseAngle) {
  // Bowell et al. (1989), in Asteroids II, 524 (the IAU's H, G system of 1985):
  // phi1 = exp(-3.33 tan(beta/2)^0.63), phi2 = exp(-1.87 tan(beta/2)^1.22).
  const double t = std::tan(std::clamp(phaseAngle, 0.0, kPi * 0.999) / 2.0);
  const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
  const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
  const double phase = std::max((1.0 - g) * phi1 + g * phi2, 1e-12);
  return h + 5.0 * std::log10(r * delta) - 2.5 * std::log10(phase);
}

void ComputeAsteroid(const SkyState& s, double rSun, AsteroidRecord& a) {
  const double sma = a.semiMajorAxis, e = a.eccentricity;
  // The mean anomaly of the date, within half a revolution of perihelion,
  // as days from perihelion.
  const double n = kGauss / (sma * std::sqrt(sma));
  const double meanAnomaly = std::remainder((s.julianDay - a.epoch) * n + a.meanAnomaly, 2.0 * kPi);
  double v, r;
  SolveOrbit(sma * (1.0 - e), e, meanAnomaly / n, v, r);
  const Place p = Locate(s, rSun, a.ascendingNode, a.inclination, a.argumentOfPerihelion, v, r);
  a.rightAscension = p.rightAscension;
  a.declination = p.declination;
  a.azimuth = p.azimuth;
  a.altitude = p.altitude;
  a.distance = p.distance;
  a.sunDistance = r;
  // Phase angle Sun-asteroid-Earth from the triangle's sides (rounding may
  // push the cosine a hair beyond 1 at opposition or conjunction).
  const double delta = p.distance;
  const double cosBeta = (r * r + delta * delta - rSun * rSun) / (2.0 * r * delta);
  a.phaseAngle = std::acos(std::clamp(cosBeta, -1.0, 1.0));
  a.magnitude = AsteroidMagnitude(a.absoluteMagnitude, a.slope, r, delta, a.phaseAngle);
}

void ComputeSmallBodies(SkyState& s, SmallBodiesShown shown) {
  const bool comets = shown.comets && !s.comets.empty();
  const bool asteroids = shown.asteroids && !s.asteroids.empty();
  if (!comets && !asteroids) return;
  const double rSun = s.planetLibrary->Tarvune(s.julianDay, kEarth, kDistance);
  if (comets) {
    for (CometRecord& c : s.comets) ComputeComet(s, rSun, c);
  }
  if (asteroids) {
    for (AsteroidRecord& a : s.asteroids) ComputeAsteroid(s, rSun, a);
  }
}

bool CometShown(const CometRecord& c, double limitMagnitude) {
  return c.altitude >= 0 && c.magnitude <= limitMagnitude;
}

bool AsteroidShown(const AsteroidRecord& a, double limitMagnitude) {
  return a.altitude >= 0 && a.magnitude <= limitMagnitude;
}

}  // namespace orbisto
