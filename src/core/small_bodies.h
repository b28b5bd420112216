// Comets and asteroids: the records read from the element files and the
// positions computed from them at every ComputeSkyState.
#pragma once

#include <string>

namespace orbisto {

struct SkyState;

// Elements as the element files give them (angles referred to the J2000
// ecliptic and equinox, as the published lists have them), then the position
// of the last ComputeSkyState.
struct CometRecord {
  std::string name;                 // at most 39 characters
  double perihelionTime = 0;        // Julian day
  double perihelionDistance = 0;    // q, AU
  double inclination = 0;           // radians
  double argumentOfPerihelion = 0;  // radians
  double ascendingNode = 0;         // radians
  double eccentricity = 0;
  double absoluteMagnitude = 0;  // H
  double slope = 0;              // K of m = H + 5 log10(delta) + K log10(r)
  // computed
  double magnitude = 0;
  double rightAscension = 0, declination = 0;  // apparent geocentric, radians
  double altitude = 0, azimuth = 0;
  double distance = 0;     // to the Earth, AU
  double sunDistance = 0;  // AU
};

struct AsteroidRecord {
  std::string name;                 // at most 23 characters
  double epoch = 0;                 // Julian day of the elements
  double semiMajorAxis = 0;         // AU
  double inclination = 0;           // radians
  double argumentOfPerihelion = 0;  // radians
  double ascendingNode = 0;         // radians
  double meanAnomaly = 0;           // radians, at the epoch
  double eccentricity = 0;
  double absoluteMagnitude = 0;  // H
  double slope = 0;              // G
  // computed
  double magnitude = 0;
  double rightAscension = 0, declination = 0;  // apparent geocentric, radians
  double altitude = 0, azimuth = 0;
  double distance = 0;     // to the Earth, AU
  double sunDistance = 0;  // AU
  double phaseAngle = 0;   // Sun-asteroid-Earth, radians
};

// The small bodies the chart shows (the display options' comets and
// asteroids), which ComputeSkyState moves along with the rest.
struct SmallBodiesShown {
  bool comets = false;
  bool asteroids = false;
};

// The comets' and asteroids' part of ComputeSkyState: every loaded comet when
// comets are shown, then every loaded asteroid when asteroids are shown; a
// list not shown keeps its previous positions.
void ComputeSmallBodies(SkyState& s, SmallBodiesShown shown);

// Two-body motion about the Sun of any conic: the true anomaly v (radians,
// negative before perihelion) and the radius r (AU) `days` after the time of
// perihelion, for perihelion distance q (AU) and eccentricity e (ellipse,
// parabola or hyperbola; exact through e = 1). Below e = 0.9 Kepler's
// equation by Newton's method (Meeus ch. 30; Danby's starting value); from
// 0.9 on, Kepler's equation in universal variables with Stumpff's functions
// (Danby, Fundamentals of Celestial Mechanics, 2nd ed. 1988, ch. 6), started
// from Barker's equation for the parabola (Meeus ch. 34).
void SolveOrbit(double q, double e, double days, double& v, double& r);

// One body's position for the observation of s (its time, obliquity,
// nutation, sidereal time, Earth and Sun); rSun is the Earth-Sun distance in
// AU. Two-body motion about the Sun (SolveOrbit, k the Gaussian constant
// 0.01720209895), the orbit's J2000 orientation reduced to the ecliptic and
// equinox of date (Meeus, Astronomical Algorithms, eq. 21.5 and ch. 24), the
// heliocentric equatorial place by the orbit-plane constants of Meeus ch. 33,
// plus the geometric Sun from the Earth's heliocentric longitude (its
// latitude ignored); then ApplyNutation, ApplyAberration and
// EquatorialToHorizontal. No light time and no parallax: geocentric.
// Magnitudes:
//  - comet: m = H + 5 log10(delta) + K log10(r) (Meeus eq. 33.13, with the
//    lists' K = 2.5 n);
//  - asteroid: the IAU H, G system (AsteroidMagnitude).
void ComputeComet(const SkyState& s, double rSun, CometRecord& c);
void ComputeAsteroid(const SkyState& s, double rSun, AsteroidRecord& a);

// Whether the chart shows (and prints) a computed body: above the horizon and
// not fainter than the limiting magnitude of its list. The limits act only
// there: every loaded body is computed.
// The limits are the display options' cometLimitMagnitude and
// asteroidLimitMagnitude.
// An asteroid's magnitude by the IAU H, G system (Bowell et al. 1989, Asteroids
// II, 524): H + 5 log10(r delta) - 2.5 log10((1 - G) phi1 + G phi2), r and
// delta in AU, the phase angle Sun-asteroid-Earth in radians.
double AsteroidMagnitude(double h, double g, double r, double delta, double phaseAngle);

bool CometShown(const CometRecord& c, double limitMagnitude);
bool AsteroidShown(const AsteroidRecord& a, double limitMagnitude);

}  // namespace orbisto
