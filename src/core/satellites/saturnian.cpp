// The eight major satellites of Saturn: Meeus, Astronomical Algorithms (2nd
// ed.), chapter 46, after the theories of Dourneau, Harper and Taylor. The
// maths follows the MIT-licensed transcription in the astronomia package
// (notice in LICENSE-MIT beside this file).
// The elements are referred to the B1950 ecliptic and equinox.
#include <algorithm>
#include <cmath>

#include "core/satellites/satellite_theories.h"

namespace orbisto::satellites {

namespace {

// Computes where Saturn's eight moons appear relative to the planet, in arcseconds.
// SaturnianSatellites builds one Qs for the instant the light left, and its constructor fills the
// time arguments that the moon methods read. The four inner moons are described directly on
// Saturn's equator, while Rhea, Titan, Hyperion and Iapetus start from ecliptic elements that Subr
// converts to the same form. The resulting Orbit values become rectangular coordinates, are
// rotated to the line of sight and the planet's apparent pole, and pass to PlanetEquatorToSky.
// Angles are radians throughout, with the constant d converting the degrees of the series.
constexpr double d = kDegToRad;
constexpr double kSaturnRadiusKm = 60268;
// Differential light-time constants, by satellite number 1..8.
constexpr double kLightK[9] = {0, 20947, 23715, 26382, 29876, 35313, 53800, 59222, 91820};

// Evaluates a cubic with the coefficients in ascending order, c0 being the constant. Iapetus
// passes coefficients already in radians and x in centuries.
double Horner(double x, double c0, double c1, double c2, double c3) {
  return c0 + x * (c1 + x * (c2 + x * c3));
}

// Saturnicentric longitude (lambda) and latitude (gamma) on the B1950
// ecliptic-based frame of the theory, radius in Saturn radii, node.
struct Orbit {
  // SaturnianSatellites uses lambda - Omega as the angle from the node along the orbit, and gamma
  // as the tilt of the orbit plane to Saturn's equator. Omega is counted from the same origin as
  // the constant 168.8112 degrees, and r is in Saturn radii.
  double lambda = 0, r = 0, gamma = 0, Omega = 0;
};

// Time arguments and angles shared by the eight satellites.
struct Qs {
  explicit Qs(double jde);
  Orbit Mimas() const;
  Orbit Enceladus() const;
  Orbit Tethys() const;
  Orbit Dione() const;
  Orbit Rhea() const;
  Orbit Titan() const;
  Orbit Hyperion() const;
  Orbit Iapetus() const;
  // Orbit from mean longitude, longitude of periapsis, eccentricity,
  // semi-major axis, node and inclination (on the ecliptic).
  Orbit Subr(double lambdaP, double p, double e, double a, double Omega, double i) const;

  // The units differ: t1, t4, t6 and t10 are days, t2, t5, t8 and t9 years, t7 and t11 centuries,
  // and t3 is a calendar year. A coefficient is valid only with the argument it was fitted to.
  double t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11;
  double W0, W1, W2, W3, W4, W5, W6, W7, W8;
  // The pairs s1, c1 and s2, c2 hold a fixed tilt and node, used in the last rotations too; s1 and
  // c1 also serve Subr. The eccentricity e1 enters only Titan's longitude.
  double s1, c1, s2, c2, e1;
  double sW0, s3W0, s5W0, sW1, sW2, sW3, cW3, sW4, cW4, sW7, cW7;
};

Qs::Qs(double jde) {
  // The day counts start from different epochs because the series of the moons do. Moving one
  // epoch would shift the phase of every term built on it.
  t1 = jde - 2411093;
  t2 = t1 / 365.25;
  t3 = (jde - 2433282.423) / 365.25 + 1950;
  t4 = jde - 2411368;
  t5 = t4 / 365.25;
  t6 = jde - 2415020;
  t7 = t6 / 36525;
  t8 = t6 / 365.25;
  t9 = (jde - 2442000.5) / 365.25;
  t10 = jde - 2409786;
  t11 = t10 / 36525;
  // Shared by Mimas and Tethys with opposite signs, so one is ahead of its mean motion when the
  // other is behind. At 5.095 degrees a year the cycle takes about 70.7 years.
  W0 = 5.095 * d * (t3 - 1866.39);
  // W1 and W2 couple Enceladus and Dione in the same way: their sines are added for Enceladus and
  // subtracted for Dione.
  W1 = 74.4 * d + 32.39 * d * t2;
  W2 = 134.3 * d + 92.62 * d * t2;
  // W3 and W4 run at equal and opposite rates, so their sum stays at 318.59 degrees.
  W3 = 42 * d - 0.5118 * d * t5;
  W4 = 276.59 * d + 0.5118 * d * t5;
  W5 = 267.2635 * d + 1222.1136 * d * t7;
  W6 = 175.4762 * d + 1221.5515 * d * t7;
  W7 = 2.4891 * d + 0.002435 * d * t7;
  W8 = 113.35 * d - 0.2597 * d * t7;
  // Tilt and node of Saturn's equator on the B1950 ecliptic. The node is written out again in Subr
  // and SaturnianSatellites, and all the copies must agree or the moons would be placed on one
  // plane and rotated from another.
  s1 = std::sin(28.0817 * d);
  c1 = std::cos(28.0817 * d);
  s2 = std::sin(168.8112 * d);
  c2 = std::cos(168.8112 * d);
  e1 = 0.05589 - 0.000346 * t7;
  sW0 = std::sin(W0);
  s3W0 = std::sin(3 * W0);
  s5W0 = std::sin(5 * W0);
  sW1 = std::sin(W1);
  sW2 = std::sin(W2);
  sW3 = std::sin(W3);
  cW3 = std::cos(W3);
  sW4 = std::sin(W4);
  cW4 = std::cos(W4);
  sW7 = std::sin(W7);
  cW7 = std::cos(W7);
}

// Adds the equation of the centre C to the mean longitude L. The elements already refer to
// Saturn's equator, so Subr is not needed. L is not reduced to one turn, since its later uses are
// inside sines and cosines.
Orbit Qs::Mimas() const {
  Orbit r;
  const double L =
      127.64 * d + 381.994497 * d * t1 - 43.57 * d * sW0 - 0.72 * d * s3W0 - 0.02144 * d * s5W0;
  const double p = 106.1 * d + 365.549 * d * t2;
  const double M = L - p;
  // The first coefficient is twice the eccentricity: 2 * 0.01905 rad is about 2.183 degrees. C and
  // the radius below therefore have to be changed together.
  const double C =
      2.18287 * d * std::sin(M) + 0.025988 * d * std::sin(2 * M) + 0.00043 * d * std::sin(3 * M);
  r.lambda = L + C;
  // The numerator is a(1 - e^2) in Saturn radii, and M + C is the true anomaly.
  r.r = 3.06879 / (1 + 0.01905 * std::cos(M + C));
  r.gamma = 1.563 * d;
  r.Omega = 54.5 * d - 365.072 * d * t2;
  return r;
}

Orbit Qs::Enceladus() const {
  Orbit r;
  const double L = 200.317 * d + 262.7319002 * d * t1 + 0.25667 * d * sW1 + 0.20883 * d * sW2;
  const double p = 309.107 * d + 123.44121 * d * t2;
  const double M = L - p;
  const double C = 0.55577 * d * std::sin(M) + 0.00168 * d * std::sin(2 * M);
  r.lambda = L + C;
  r.r = 3.94118 / (1 + 0.00485 * std::cos(M + C));
  r.gamma = 0.0262 * d;
  r.Omega = 348 * d - 151.95 * d * t2;
  return r;
}

// The orbit is treated as circular, so there is no equation of the centre and the radius is
// constant. The W0 terms carry the sign opposite to those in Mimas.
Orbit Qs::Tethys() const {
  Orbit r;
  r.lambda = 285.306 * d + 190.69791226 * d * t1 + 2.063 * d * sW0 + 0.03409 * d * s3W0 +
             0.001015 * d * s5W0;
  r.r = 4.880998;
  r.gamma = 1.0976 * d;
  r.Omega = 111.33 * d - 72.2441 * d * t2;
  return r;
}

Orbit Qs::Dione() const {
  Orbit r;
  const double L = 254.712 * d + 131.53493193 * d * t1 - 0.0215 * d * sW1 - 0.01733 * d * sW2;
  const double p = 174.8 * d + 30.82 * d * t2;
  const double M = L - p;
  const double C = 0.24717 * d * std::sin(M) + 0.00033 * d * std::sin(2 * M);
  r.lambda = L + C;
  r.r = 6.24871 / (1 + 0.002157 * std::cos(M + C));
  r.gamma = 0.0139 * d;
  r.Omega = 232 * d - 30.27 * d * t2;
  return r;
}

// Adds two eccentricity vectors, one turning with pP and one with W4, then reads the length and
// direction of the sum as e and p. The lengths 0.000265 and 0.001 keep e between 0.000735 and
// 0.001265, so the direction is always defined.
Orbit Qs::Rhea() const {
  const double pP = 342.7 * d + 10.057 * d * t2;
  const double spP = std::sin(pP), cpP = std::cos(pP);
  const double a1 = 0.000265 * spP + 0.001 * sW4;
  const double a2 = 0.000265 * cpP + 0.001 * cW4;
  const double e = std::hypot(a1, a2);
  const double p = std::atan2(a1, a2);
  const double N = 345 * d - 10.057 * d * t2;
  const double sN = std::sin(N), cN = std::cos(N);
  const double lambdaP = 359.244 * d + 79.6900472 * d * t1 + 0.086754 * d * sN;
  const double i = 28.0362 * d + 0.346898 * d * cN + 0.0193 * d * cW3;
  const double Omega = 168.8034 * d + 0.736936 * d * sN + 0.041 * d * sW3;
  const double a = 8.725924;
  return Subr(lambdaP, p, e, a, Omega, i);
}

// Turns ecliptic elements into an Orbit on Saturn's equator. The true longitude comes from a
// series in e up to the fifth power, which suits small eccentricities and avoids solving Kepler's
// equation. The node and tilt come from the spherical triangle formed by the ecliptic, Saturn's
// equator and the orbit.
Orbit Qs::Subr(double lambdaP, double p, double e, double a, double Omega, double i) const {
  Orbit r;
  const double M = lambdaP - p;
  const double e2 = e * e;
  const double e3 = e2 * e;
  const double e4 = e2 * e2;
  const double e5 = e3 * e2;
  const double C = (2 * e - 0.25 * e3 + 0.0520833333 * e5) * std::sin(M) +
                   (1.25 * e2 - 0.458333333 * e4) * std::sin(2 * M) +
                   (1.083333333 * e3 - 0.671875 * e5) * std::sin(3 * M) +
                   1.072917 * e4 * std::sin(4 * M) + 1.142708 * e5 * std::sin(5 * M);
  r.r = (a * (1 - e2)) / (1 + e * std::cos(M + C));
  // Node counted from that of Saturn's equator. With g = 0 and i = 27.0817 degrees, one degree
  // below the equator's tilt, gamma is 1 degree, u and psi are both 180 degrees, and lambda stays
  // lambdaP + C.
  const double g = Omega - 168.8112 * d;
  const double si = std::sin(i), ci = std::cos(i);
  const double sg = std::sin(g), cg = std::cos(g);
  const double a1 = si * sg;
  const double a2 = c1 * si * cg - s1 * ci;
  r.gamma = std::asin(std::hypot(a1, a2));
  const double u = std::atan2(a1, a2);
  r.Omega = 168.8112 * d + u;
  const double h = c1 * si - s1 * ci * cg;
  const double psi = std::atan2(s1 * sg, h);
  r.lambda = lambdaP + C + u - g - psi;
  return r;
}

Orbit Qs::Titan() const {
  const double L = 261.1582 * d + 22.57697855 * d * t4 + 0.074025 * d * sW3;
  const double iP = 27.45141 * d + 0.295999 * d * cW3;
  const double OmegaP = 168.66925 * d + 0.628808 * d * sW3;
  const double siP = std::sin(iP), ciP = std::cos(iP);
  const double sOmegaPW8 = std::sin(OmegaP - W8), cOmegaPW8 = std::cos(OmegaP - W8);
  // Solves the triangle between Titan's plane (iP, OmegaP) and the plane given by W7 and W8. The
  // arc psi and the sine s of the mutual tilt feed the terms below.
  const double a1 = sW7 * sOmegaPW8;
  const double a2 = cW7 * siP - sW7 * ciP * cOmegaPW8;
  const double g0 = 102.8623 * d;
  const double psi = std::atan2(a1, a2);
  const double s = std::hypot(a1, a2);
  double g = W4 - OmegaP - psi;
  double varpi = 0;
  const double s2g0 = std::sin(2 * g0), c2g0 = std::cos(2 * g0);
  // varpi and g depend on each other, so they are found by repeated substitution. The factor
  // 0.37515 degrees, doubled by the derivative of sin(2g), shrinks the error at least some 76
  // times a pass, leaving about a millionth of a degree after three.
  for (int pass = 0; pass < 3; ++pass) {
    varpi = W4 + 0.37515 * d * (std::sin(2 * g) - s2g0);
    g = varpi - OmegaP - psi;
  }
  // Must follow the loop, since it needs the settled g; qq below likewise needs the settled varpi.
  const double eP = 0.029092 + 0.00019048 * (std::cos(2 * g) - c2g0);
  const double qq = 2 * (W5 - varpi);
  const double b1 = siP * sOmegaPW8;
  const double b2 = cW7 * siP * cOmegaPW8 - sW7 * ciP;
  const double theta = std::atan2(b1, b2) + W8;
  const double sq = std::sin(qq), cq = std::cos(qq);
  const double e = eP + 0.002778797 * eP * cq;
  const double p = varpi + 0.159215 * d * sq;
  const double u = 2 * W5 - 2 * theta + psi;
  const double su = std::sin(u), cu = std::cos(u);
  const double h = 0.9375 * eP * eP * sq + 0.1875 * s * s * std::sin(2 * (W5 - theta));
  const double lambdaP =
      L - 0.254744 * d * (e1 * std::sin(W6) + 0.75 * e1 * e1 * std::sin(2 * W6) + h);
  const double i = iP + 0.031843 * d * s * cu;
  // Dividing by siP turns a shift across the orbit into a shift of the node. iP stays within 0.3
  // degrees of 27.45, so the divisor cannot reach zero.
  const double Omega = OmegaP + (0.031843 * d * s * su) / siP;
  const double a = 20.216193;
  return Subr(lambdaP, p, e, a, Omega, i);
}

Orbit Qs::Hyperion() const {
  const double eta = 92.39 * d + 0.5621071 * d * t6;
  const double zeta = 148.19 * d - 19.18 * d * t8;
  const double theta = 184.8 * d - 35.41 * d * t9;
  const double thetaP = theta - 7.5 * d;
  const double as = 176 * d + 12.22 * d * t8;
  const double bs = 8 * d + 24.44 * d * t8;
  const double cs = bs + 5 * d;
  const double varpi = 69.898 * d - 18.67088 * d * t8;
  const double phi = 2 * (varpi - W5);
  const double chi = 94.9 * d - 2.292 * d * t8;
  const double seta = std::sin(eta), ceta = std::cos(eta);
  const double szeta = std::sin(zeta), czeta = std::cos(zeta);
  const double s2zeta = std::sin(2 * zeta), c2zeta = std::cos(2 * zeta);
  const double s3zeta = std::sin(3 * zeta), c3zeta = std::cos(3 * zeta);
  const double szetapeta = std::sin(zeta + eta), czetapeta = std::cos(zeta + eta);
  const double szetameta = std::sin(zeta - eta), czetameta = std::cos(zeta - eta);
  const double sphi = std::sin(phi), cphi = std::cos(phi);
  const double schi = std::sin(chi), cchi = std::cos(chi);
  const double scs = std::sin(cs), ccs = std::cos(cs);
  const double a = 24.50601 - 0.08686 * ceta - 0.00166 * czetapeta + 0.00175 * czetameta;
  const double e = 0.103458 - 0.004099 * ceta - 0.000167 * czetapeta + 0.000235 * czetameta +
                   0.02303 * czeta - 0.00212 * c2zeta + 0.000151 * c3zeta + 0.00013 * cphi;
  const double p = varpi + 0.15648 * d * schi - 0.4457 * d * seta - 0.2657 * d * szetapeta -
                   0.3573 * d * szetameta - 12.872 * d * szeta + 1.668 * d * s2zeta -
                   0.2419 * d * s3zeta - 0.07 * d * sphi;
  const double lambdaP = 177.047 * d + 16.91993829 * d * t6 + 0.15648 * d * schi +
                         9.142 * d * seta + 0.007 * d * std::sin(2 * eta) -
                         0.014 * d * std::sin(3 * eta) + 0.2275 * d * szetapeta +
                         0.2112 * d * szetameta - 0.26 * d * szeta - 0.0098 * d * s2zeta -
                         0.013 * d * std::sin(as) + 0.017 * d * std::sin(bs) - 0.0303 * d * sphi;
  const double i = 27.3347 * d + 0.6434886 * d * cchi + 0.315 * d * cW3 +
                   0.018 * d * std::cos(theta) - 0.018 * d * ccs;
  const double Omega = 168.6812 * d + 1.40136 * d * cchi + 0.68599 * d * sW3 - 0.0392 * d * scs +
                       0.0366 * d * std::sin(thetaP);
  return Subr(lambdaP, p, e, a, Omega, i);
}

Orbit Qs::Iapetus() const {
  // This is Titan's mean longitude, with the same constants as in Titan but without the W3 term.
  // It enters through lT as a perturbing angle, so a change of the constants belongs in both
  // places.
  const double L = 261.1582 * d + 22.57697855 * d * t4;
  const double varpiP = 91.796 * d + 0.562 * d * t7;
  const double psi = 4.367 * d - 0.195 * d * t7;
  const double theta = 146.819 * d - 3.198 * d * t7;
  const double phi = 60.47 * d + 1.521 * d * t7;
  const double Phi = 205.055 * d - 2.091 * d * t7;
  const double eP = 0.028298 + 0.001156 * t11;
  const double varpi0 = 352.91 * d + 11.71 * d * t11;
  const double mu = 76.3852 * d + 4.53795125 * d * t10;
  const double iP = Horner(t11, 18.4602 * d, -0.9518 * d, -0.072 * d, 0.0054 * d);
  const double OmegaP = Horner(t11, 143.198 * d, -3.919 * d, 0.116 * d, 0.008 * d);
  const double l = mu - varpi0;
  const double g = varpi0 - OmegaP - psi;
  const double g1 = varpi0 - OmegaP - phi;
  const double ls = W5 - varpiP;
  const double gs = varpiP - theta;
  const double lT = L - W4;
  const double gT = W4 - Phi;
  const double u1 = 2 * (l + g - ls - gs);
  const double u2 = l + g1 - lT - gT;
  const double u3 = l + 2 * (g - ls - gs);
  const double u4 = lT + gT - g1;
  const double u5 = 2 * (ls + gs);
  const double sl = std::sin(l), cl = std::cos(l);
  const double su1 = std::sin(u1), cu1 = std::cos(u1);
  const double su2 = std::sin(u2), cu2 = std::cos(u2);
  const double su3 = std::sin(u3), cu3 = std::cos(u3);
  const double su4 = std::sin(u4), cu4 = std::cos(u4);
  const double slu2 = std::sin(l + u2), clu2 = std::cos(l + u2);
  const double sg1gT = std::sin(g1 - gT), cg1gT = std::cos(g1 - gT);
  const double su52g = std::sin(u5 - 2 * g), cu52g = std::cos(u5 - 2 * g);
  const double su5psi = std::sin(u5 + psi), cu5psi = std::cos(u5 + psi);
  const double su2phi = std::sin(u2 + phi), cu2phi = std::cos(u2 + phi);
  const double s5 = std::sin(l + g1 + lT + gT + phi), c5 = std::cos(l + g1 + lT + gT + phi);
  const double a = 58.935028 + 0.004638 * cu1 + 0.058222 * cu2;
  const double e = eP - 0.0014097 * cg1gT + 0.0003733 * cu52g + 0.000118 * cu3 + 0.0002408 * cl +
                   0.0002849 * clu2 + 0.000619 * cu4;
  const double w = 0.08077 * d * sg1gT + 0.02139 * d * su52g - 0.00676 * d * su3 + 0.0138 * d * sl +
                   0.01632 * d * slu2 + 0.03547 * d * su4;
  // w collects periapsis shifts multiplied by the eccentricity, so it is divided by the mean value
  // eP. Near the year 2000 eP is about 0.0296, and the 0.08077 degree term moves the periapsis by
  // up to 2.7 degrees.
  const double p = varpi0 + w / eP;
  const double lambdaP = mu - 0.04299 * d * su2 - 0.00789 * d * su1 - 0.06312 * d * std::sin(ls) -
                         0.00295 * d * std::sin(2 * ls) - 0.02231 * d * std::sin(u5) +
                         0.0065 * d * su5psi;
  const double i = iP + 0.04204 * d * cu5psi + 0.00235 * d * c5 + 0.0036 * d * cu2phi;
  const double wP = 0.04204 * d * su5psi + 0.00235 * d * s5 + 0.00358 * d * su2phi;
  // The node is treated likewise, with sin(iP) as the divisor: at iP near 17.3 degrees, 0.04204
  // degrees becomes about 0.14.
  const double Omega = OmegaP + wP / std::sin(iP);
  return Subr(lambdaP, p, e, a, Omega, i);
}

// For PrecessEcliptic, which takes years: 2433282.4235 gives 1949.9998.
double JulianYear(double jde) { return 2000.0 + (jde - kJ2000) / 365.25; }

}  // namespace

// Writes xs and ys at 1 to 8 and leaves index 0 alone. The view must already hold both its
// ecliptic direction of date and its J2000 direction, as the first orients the theory and the
// second places the result on the sky.
void SaturnianSatellites(const PlanetView& view, double xs[9], double ys[9]) {
  const double jde = view.jdTT;
  // Saturn's geocentric direction on the B1950 ecliptic of the theory.
  double lambda0 = view.eclipticLongitude, beta0 = view.eclipticLatitude;
  PrecessEcliptic(lambda0, beta0, JulianYear(jde), JulianYear(2433282.4235));

  // The satellites where they were when the light left them.
  const Qs q(jde - view.lightTime);
  // The empty Orbit at index 0 keeps the moon numbers equal to the indices of kLightK and the
  // output arrays; it is never read.
  const Orbit s4[9] = {Orbit{},  q.Mimas(), q.Enceladus(), q.Tethys(), q.Dione(),
                       q.Rhea(), q.Titan(), q.Hyperion(),  q.Iapetus()};

  // Saturnicentric rectangular coordinates; index 0 is the pole of Saturn's
  // equator, used to find the orientation on the sky.
  double X[9], Y[9], Z[9];
  // A unit vector along the pole goes through the same rotations as the moons, which is how D is
  // obtained.
  X[0] = 0;
  Y[0] = 0;
  Z[0] = 1;
  for (int j = 1; j <= 8; ++j) {
    // u runs from the node along the orbit, w from the ecliptic node of Saturn's equator to that
    // node. The lines below turn by u, tilt by gamma and turn by w.
    const double u = s4[j].lambda - s4[j].Omega;
    const double w = s4[j].Omega - 168.8112 * d;
    const double r = s4[j].r;
    X[j] = r * (std::cos(u) * std::cos(w) - std::sin(u) * std::cos(s4[j].gamma) * std::sin(w));
    Y[j] = r * (std::sin(u) * std::cos(w) * std::cos(s4[j].gamma) + std::cos(u) * std::sin(w));
    Z[j] = r * std::sin(u) * std::sin(s4[j].gamma);
  }

  // Rotations to the Earth's point of view.
  double A[9], B[9], C[9];
  for (int j = 0; j <= 8; ++j) {
    double a = X[j];
    double b = q.c1 * Y[j] - q.s1 * Z[j];
    const double c = q.s1 * Y[j] + q.c1 * Z[j];
    // a0 is needed because the next line still reads the old a. In the same way A[j] has to be
    // computed before b is overwritten.
    const double a0 = q.c2 * a - q.s2 * b;
    b = q.s2 * a + q.c2 * b;
    a = a0;
    A[j] = a * std::sin(lambda0) - b * std::cos(lambda0);
    b = a * std::cos(lambda0) + b * std::sin(lambda0);
    // Depth along the line of sight, positive beyond Saturn. A points west and C north, relative
    // to the ecliptic.
    B[j] = b * std::cos(beta0) + c * std::sin(beta0);
    C[j] = c * std::cos(beta0) - b * std::sin(beta0);
  }
  // Angle of the projected pole from the C axis. Turning by it below brings the pole to x = 0, so
  // x runs along the equator.
  const double D = std::atan2(A[0], C[0]);

  // Saturn's north pole, IAU WGCCRE 2009, J2000.
  const double Tc = (jde - kJ2000) / 36525;
  const double poleRa = (40.589 - 0.036 * Tc) * d;
  const double poleDec = (83.537 - 0.004 * Tc) * d;

  // Apparent coordinates on Saturn's equator (X west, Y north, Saturn
  // radii), with the differential light time and the perspective.
  for (int j = 1; j <= 8; ++j) {
    double x = A[j] * std::cos(D) - C[j] * std::sin(D);
    const double y = A[j] * std::sin(D) + C[j] * std::cos(D);
    const double z = B[j];
    const double dr = x / s4[j].r;
    // The shift vanishes at greatest elongation and is largest in line with Saturn: Titan at |z| =
    // 20 and x = 0 moves by 20 / 53800, about 0.0004 radii. The max keeps the root real when x
    // exceeds r slightly.
    x += std::fabs(z) / kLightK[j] * std::sqrt(std::max(0.0, 1 - dr * dr));
    // Dividing by 2475 turns Saturn radii into AU. At 9 AU a moon with z = 20 gets w of about
    // 0.9991, drawn slightly toward the planet because it lies beyond it.
    const double w = view.distance / (view.distance + z / 2475);
    PlanetEquatorToSky(view, poleRa, poleDec, kSaturnRadiusKm, x * w, y * w, xs[j], ys[j]);
  }
}

}  // namespace orbisto::satellites
