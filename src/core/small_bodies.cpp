#include "core/small_bodies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
// Mean motion of a body with a = 1 AU, degrees per day (the Gaussian
// constant k in degrees).
constexpr double kUnitMeanMotion = 0.985609;
// 3k / sqrt(2), per day: W of Barker's equation for a parabola.
constexpr double kParabolicMotion = 0.0364911624;

// Kepler's equation E = M + e sin E by fixed-point iteration from E = 0: at
// most 50 steps, stopping when a step moves E by no more than 1e-6 rad. An
// orbit too eccentric to converge keeps the 50th value.
double EccentricAnomaly(double meanAnomaly, double e) {
  double ecc = 0;
  for (int step = 0; step < 50; ++step) {
    const double next = meanAnomaly + e * std::sin(ecc);
    const bool done = std::fabs(next - ecc) <= 1e-6;
    ecc = next;
    if (done) break;
  }
  return ecc;
}

// An ellipse of semi-major axis a: true anomaly and radius at mean anomaly M.
void Ellipse(double a, double e, double meanAnomaly, double& v, double& r) {
  const double ecc = EccentricAnomaly(meanAnomaly, e);
  v = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(ecc / 2.0));
  r = a * (1.0 - e * std::cos(ecc));
}

// A parabola of perihelion distance q, days from perihelion: Barker's equation
// s^3 + 3s = W for s = tan(v/2) by Newton's method, at most five steps, to
// 1e-8. Newton's method starts from the cubic's closed-form root: from s = 0
// five steps reach the root only while |W| stays below about 30 (a few
// months from perihelion for a small q); beyond, s and the distance came out
// many times too large (Halley's comet, 38 years out, at 3100 AU instead of
// 35). The steps now only polish the last digits.
void Parabola(double q, double days, double& v, double& r) {
  const double w = kParabolicMotion * days / (q * std::sqrt(q));
  // s = y - 1/y with y^3 = W/2 + sqrt(W^2/4 + 1), odd in W; solved for |W|
  // to keep its digits.
  const double y = std::cbrt(std::fabs(w) / 2.0 + std::sqrt(w * w / 4.0 + 1.0));
  double s = std::copysign(y - 1.0 / y, w);
  for (int step = 0; step < 5; ++step) {
    const double next = (2.0 * s * s * s + w) / (3.0 * (s * s + 1.0));
    const bool done = std::fabs(next - s) <= 1e-8;
    s = next;
    if (done) break;
  }
  v = 2.0 * std::atan(s);
  r = q * (1.0 + s * s);
}

// The orientation of an orbit (inclination, node, argument of perihelion)
// referred to the J2000 ecliptic and equinox, as the element lists give it,
// reduced to the mean ecliptic and equinox of date (Meeus, Astronomical
// Algorithms, 21.5 and 24.1-24.3). Without it every body would stand off by
// the precession since 2000: 28' for Ceres in 2024.
struct Orientation {
  double node, inclination, argumentOfPerihelion;
};
Orientation OfDate(double julianDay, double node, double inc, double argPeri) {
  constexpr double kSec = kDeg / 3600.0;
  const double t = (julianDay - 2451545.0) / 36525.0;
  const double eta = (47.0029 * t - 0.03302 * t * t + 0.00006 * t * t * t) * kSec;
  const double bigPi = 174.876384 * kDeg + (-869.8089 * t + 0.03536 * t * t) * kSec;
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
Place Locate(const SkyState& s, double rSun, double node2000, double inc2000,
             double argPeri2000, double v, double r) {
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
  if (e > 0.9) {
    // Near-parabolic orbits are taken as parabolas (e = 1).
    Parabola(q, days, v, r);
  } else {
    const double a = q / (1.0 - e);
    const double n = kUnitMeanMotion / (a * std::sqrt(a)) * kDeg;
    Ellipse(a, e, NormalizeAngle(days * n), v, r);
  }
  const Place p = Locate(s, rSun, c.ascendingNode, c.inclination, c.argumentOfPerihelion, v, r);
  c.rightAscension = p.rightAscension;
  c.declination = p.declination;
  c.azimuth = p.azimuth;
  c.altitude = p.altitude;
  c.distance = p.distance;
  c.sunDistance = r;
  c.magnitude = c.absoluteMagnitude + 5.0 * std::log10(p.distance) + c.slope * std::log10(r);
}

void ComputeAsteroid(const SkyState& s, double rSun, AsteroidRecord& a) {
  const double sma = a.semiMajorAxis, e = a.eccentricity;
  const double n = kUnitMeanMotion / (sma * std::sqrt(sma)) * kDeg;
  double v, r;
  Ellipse(sma, e, NormalizeAngle((s.julianDay - a.epoch) * n + a.meanAnomaly), v, r);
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
  a.magnitude = a.absoluteMagnitude + 5.0 * std::log10(r * delta) +
                a.slope * (a.phaseAngle * SkyState::radToDeg) / 2.44898;
}

void ComputeSmallBodies(SkyState& s) {
  const bool comets = s.options.showComets && !s.comets.empty();
  const bool asteroids = s.options.showAsteroids && !s.asteroids.empty();
  if (!comets && !asteroids) return;
  const double rSun = s.planetLibrary->Tarvune(s.julianDay, kEarth, kDistance);
  if (comets) {
    for (CometRecord& c : s.comets) ComputeComet(s, rSun, c);
  }
  if (asteroids) {
    for (AsteroidRecord& a : s.asteroids) ComputeAsteroid(s, rSun, a);
  }
}

bool CometShown(const CometRecord& c, const DisplayOptions& o) {
  return c.altitude >= 0 && c.magnitude <= o.cometLimitMagnitude;
}

bool AsteroidShown(const AsteroidRecord& a, const DisplayOptions& o) {
  return a.altitude >= 0 && a.magnitude <= o.asteroidLimitMagnitude;
}

}  // namespace orbisto
