// Comet and asteroid positions: against an independent ephemeris for the same
// elements, and the cases the method defines exactly.
#include "core/small_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <string_view>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/scripted_theory.h"
#include "core/sky_state.h"
#include "test_data.h"

namespace orbisto {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

struct SmallBodyCase {
  const char* name;
  bool comet;
  double jd;
  double el[9];
  double earthLongitude, earthDistance, ra, dec, distance, sunDistance;
};
#include "core/fixtures/small_body_fixture.inc"

struct OrbitCase {
  double q, e, argumentOfPerihelion, node, inclination;  // AU, degrees
  double days, longitude, latitude, radius;              // PyEphem
  double exactLongitude, exactLatitude, exactRadius;     // independent solution
};
#include "core/fixtures/orbit_fixture.inc"

CometRecord Comet(const double el[9]) {
  CometRecord c;
  c.perihelionTime = el[0];
  c.perihelionDistance = el[1];
  c.eccentricity = el[2];
  c.argumentOfPerihelion = el[3] * kDeg;
  c.ascendingNode = el[4] * kDeg;
  c.inclination = el[5] * kDeg;
  c.absoluteMagnitude = el[6];
  c.slope = el[7];
  return c;
}

AsteroidRecord Asteroid(const double el[9]) {
  AsteroidRecord a;
  a.epoch = el[0];
  a.semiMajorAxis = el[1];
  a.eccentricity = el[2];
  a.argumentOfPerihelion = el[3] * kDeg;
  a.ascendingNode = el[4] * kDeg;
  a.inclination = el[5] * kDeg;
  a.meanAnomaly = el[6] * kDeg;
  a.absoluteMagnitude = el[7];
  a.slope = el[8];
  return a;
}

// The observation's time, obliquity and nutation at a Julian day, with the
// Earth's heliocentric longitude given.
SkyState ObservationAt(double jd, double earthLongitude) {
  SkyState s;
  s.julianDay = jd;
  MeanObliquity(s);
  Nutation(s);
  s.earthLongitude = earthLongitude;
  return s;
}

struct Result {
  double ra, dec, distance, sunDistance;
};

Result Compute(const SmallBodyCase& c, const SkyState& s, double earthDistance) {
  if (c.comet) {
    CometRecord r = Comet(c.el);
    ComputeComet(s, earthDistance, r);
    return {r.rightAscension, r.declination, r.distance, r.sunDistance};
  }
  AsteroidRecord r = Asteroid(c.el);
  ComputeAsteroid(s, earthDistance, r);
  return {r.rightAscension, r.declination, r.distance, r.sunDistance};
}

double Separation(double ra1, double dec1, double ra2, double dec2) {
  return std::hypot(std::remainder(ra1 - ra2, 2 * std::numbers::pi) * std::cos(dec2), dec1 - dec2);
}

// The reference follows the program's model (no light time, orbits run on
// Universal Time): what remains is the first-order nutation and aberration
// and the two precession models (1.5" together), and the Sun taken on the
// ecliptic: the Earth's latitude, at most 1.05", seen from the body,
// R |B| / delta.
void ExpectLikePyEphem(const SmallBodyCase& c, const Result& got) {
  const double tolerance = (1.5 + 1.1 / c.distance) * kArcsec;
  EXPECT_LE(Separation(got.ra, got.dec, c.ra, c.dec), tolerance)
      << c.name << " at JD " << c.jd << ": " << Separation(got.ra, got.dec, c.ra, c.dec) / kArcsec
      << "\"";
  // PyEphem keeps its distances in single precision.
  EXPECT_NEAR(got.distance / c.distance, 1, 2e-5) << c.name << " " << c.jd;
  EXPECT_NEAR(got.sunDistance / c.sunDistance, 1, 2e-5) << c.name << " " << c.jd;
}

TEST(SmallBodies, AgreeWithPyEphemForTheSameElements) {
  for (const SmallBodyCase& c : kSmallBodies) {
    const SkyState s = ObservationAt(c.jd, c.earthLongitude);
    ExpectLikePyEphem(c, Compute(c, s, c.earthDistance));
  }
}

TEST(SmallBodies, AgreeWithPyEphemOnThePlanetaryTheory) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  const std::unique_ptr<PlanetaryTheory> theory = LoadPlanetaryTheory(test::DataFolder());
  ASSERT_TRUE(theory) << "unreadable planetary theory in " << test::DataFolder();
  for (const SmallBodyCase& c : kSmallBodies) {
    const SkyState s = ObservationAt(c.jd, theory->Tarvune(c.jd, kEarth, kLongitude));
    ExpectLikePyEphem(c, Compute(c, s, theory->Tarvune(c.jd, kEarth, kDistance)));
  }
}

// The two-body solver alone, every kind of orbit from the circle to the
// hyperbola through e = 0.967 (Halley), 0.9992 and 1, up to 200 days either
// side of perihelion: within 0.001" of an independent double-precision
// solution, and within 1" of PyEphem's place (its radius within its single
// precision) wherever PyEphem itself is that close to the exact solution.
// PyEphem stops Kepler's equation at a residual of 1e-8 rad, which moves an
// e = 0.99 ellipse up to 2.6", and its parabola strays up to 2" within a day
// of perihelion: there the difference from PyEphem must be PyEphem's own.
TEST(SmallBodies, SolveOrbitAgreesWithPyEphemForEveryConic) {
  auto direction = [](const OrbitCase& o, double v, double& lon, double& lat) {
    const double u = o.argumentOfPerihelion * kDeg + v, node = o.node * kDeg,
                 i = o.inclination * kDeg;
    const double x = std::cos(node) * std::cos(u) - std::sin(node) * std::sin(u) * std::cos(i);
    const double y = std::sin(node) * std::cos(u) + std::cos(node) * std::sin(u) * std::cos(i);
    lon = std::atan2(y, x);
    lat = std::asin(std::sin(u) * std::sin(i));
  };
  int pyEphemOff = 0;
  double worstExact = 0, worstPyEphem = 0, worstPyEphemWhereExact = 0;
  for (const OrbitCase& o : kOrbits) {
    SCOPED_TRACE(::testing::Message() << "e " << o.e << ", " << o.days << " days");
    double v, r, lon, lat;
    SolveOrbit(o.q, o.e, o.days, v, r);
    direction(o, v, lon, lat);
    const double fromExact = Separation(lon, lat, o.exactLongitude, o.exactLatitude);
    EXPECT_LE(fromExact, 0.001 * kArcsec);
    EXPECT_NEAR(r / o.exactRadius, 1, 1e-11);
    const double pyEphemError =
        Separation(o.longitude, o.latitude, o.exactLongitude, o.exactLatitude);
    const double pyEphemRadiusError = std::fabs(o.radius / o.exactRadius - 1);
    pyEphemOff += pyEphemError > 0.5 * kArcsec;
    const double fromPyEphem = Separation(lon, lat, o.longitude, o.latitude);
    worstExact = std::max(worstExact, fromExact);
    worstPyEphem = std::max(worstPyEphem, fromPyEphem);
    if (pyEphemError <= 0.5 * kArcsec)
      worstPyEphemWhereExact = std::max(worstPyEphemWhereExact, fromPyEphem);
    EXPECT_LE(Separation(lon, lat, o.longitude, o.latitude),
              std::max(1.0 * kArcsec, pyEphemError + 0.001 * kArcsec))
        << Separation(lon, lat, o.longitude, o.latitude) / kArcsec << "\"";
    EXPECT_NEAR(r / o.radius, 1, 3e-7 + pyEphemRadiusError);
  }
  EXPECT_LE(pyEphemOff, 8);
  std::printf(
      "worst arcseconds: from the exact solution %.5f, from PyEphem %.3f (%.3f where PyEphem is "
      "within 0.5\" of the exact solution), %d of %zu rows with PyEphem off by more than 0.5\"\n",
      worstExact / kArcsec, worstPyEphem / kArcsec, worstPyEphemWhereExact / kArcsec, pyEphemOff,
      std::size(kOrbits));
}

// Across e = 1 the solution is continuous: a hair either side of the
// parabola stands where the parabola stands, near perihelion and far from it.
TEST(SmallBodies, SolveOrbitIsContinuousThroughTheParabola) {
  for (const double days : {-5000.0, -60.0, -0.01, 3.0, 400.0, 20000.0}) {
    double v1, r1;
    SolveOrbit(0.7, 1.0, days, v1, r1);
    for (const double e : {1 - 1e-9, 1 + 1e-9}) {
      double v, r;
      SolveOrbit(0.7, e, days, v, r);
      EXPECT_NEAR(v, v1, 1e-6) << e << " " << days;
      EXPECT_NEAR(r / r1, 1, 1e-6) << e << " " << days;
    }
  }
}

// At the time of perihelion both branches give v = 0 and r = q: the body
// stands on the line of apsides.
TEST(SmallBodies, PerihelionPassageInBothBranches) {
  const double eccentricities[] = {0.0, 0.5, 0.9, 0.9000001, 1.0, 1.3};
  const double earthLongitude = 2.0;
  const SkyState s = ObservationAt(2460000.5, earthLongitude);
  CometRecord reference;
  for (double e : eccentricities) {
    SCOPED_TRACE(e);
    CometRecord c;
    c.perihelionTime = s.julianDay;
    c.perihelionDistance = 0.7;
    c.eccentricity = e;
    c.argumentOfPerihelion = 0.4;
    c.ascendingNode = 1.1;
    c.inclination = 0.3;
    ComputeComet(s, 1.0, c);
    EXPECT_DOUBLE_EQ(c.sunDistance, 0.7);
    if (e == 0.0) reference = c;
    EXPECT_DOUBLE_EQ(c.rightAscension, reference.rightAscension);
    EXPECT_DOUBLE_EQ(c.declination, reference.declination);
    EXPECT_DOUBLE_EQ(c.distance, reference.distance);
  }
}

// The parabola solves Barker's equation s^3 + 3s = W, s = tan(v/2), at any
// distance from perihelion (r = q (1 + s^2) gives s back).
TEST(SmallBodies, ParabolaSolvesBarkersEquationFarFromPerihelion) {
  const SkyState s = ObservationAt(2460000.5, 1.0);
  for (const double days : {-14000.0, -900.0, -40.0, 0.5, 300.0, 5000.0}) {
    for (const double q : {0.3, 1.0, 4.0}) {
      CometRecord c;
      c.perihelionTime = s.julianDay - days;
      c.perihelionDistance = q;
      c.eccentricity = 1.0;
      ComputeComet(s, 1.0, c);
      const double w = 3 * 0.01720209895 / std::sqrt(2.0) * days / (q * std::sqrt(q));
      const double t = std::sqrt(c.sunDistance / q - 1);  // |s|
      EXPECT_NEAR((t * t * t + 3 * t) / std::fabs(w), 1, 1e-9) << days << " days, q " << q;
    }
  }
}

// Kepler's equation M = E - e sin E is solved to the last digits for any
// eccentricity, including the highly eccentric ellipses that fixed-point
// iteration does not bring home, and across many revolutions from the epoch.
TEST(SmallBodies, AsteroidsSolveKeplersEquationAtAnyEccentricity) {
  struct Case {
    double e, meanAnomaly;
  };
  const Case cases[] = {{0.1, 1.0}, {0.5, 2.5}, {0.99, 0.02}, {0.999, -0.001}, {0.7, 3.1}};
  for (const double years : {0.0, 37.3}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.e);
      AsteroidRecord a;
      a.epoch = 2460000.5;
      a.semiMajorAxis = 2.0;
      a.eccentricity = k.e;
      const double n = 0.01720209895 / (2.0 * std::sqrt(2.0));
      a.meanAnomaly = k.meanAnomaly - n * years * 365.25;  // M at the date = k.meanAnomaly
      ComputeAsteroid(ObservationAt(a.epoch + years * 365.25, 0.0), 1.0, a);
      double solution = k.meanAnomaly;  // Newton's method, to the last bit
      for (int i = 0; i < 200; ++i) {
        solution -=
            (solution - k.e * std::sin(solution) - k.meanAnomaly) / (1 - k.e * std::cos(solution));
      }
      EXPECT_NEAR(a.sunDistance, 2.0 * (1 - k.e * std::cos(solution)), 1e-9);
    }
  }
}

// An asteroid in the Earth's direction from the Sun, beyond it: phase angle 0
// and magnitude H + 5 log10(r delta). (At J2000.0, where the elements need no
// reduction to the equinox of date.)
TEST(SmallBodies, AsteroidAtOpposition) {
  const double earthLongitude = 0.8, r = 2.5;
  AsteroidRecord a;
  a.epoch = 2451545.0;
  a.semiMajorAxis = r;
  a.eccentricity = 0;
  a.meanAnomaly = earthLongitude;  // on the ecliptic, longitude = mean anomaly
  a.absoluteMagnitude = 7.0;
  a.slope = 0.15;
  ComputeAsteroid(ObservationAt(a.epoch, earthLongitude), 1.0, a);
  EXPECT_NEAR(a.distance, r - 1.0, 1e-12);
  EXPECT_NEAR(a.phaseAngle, 0, 1e-6);
  // At zero phase the H, G law adds nothing; it is steep there (a
  // microradian of rounding in the phase angle is 2e-5 magnitude).
  EXPECT_NEAR(a.magnitude, 7.0 + 5 * std::log10(r * (r - 1.0)), 1e-4);
}

// The small bodies' step computes a list only while its layer is shown; the
// other keeps its last positions.
TEST(ComputeSmallBodies, OnlyShownListsAreComputed) {
  for (const bool comets : {false, true}) {
    for (const bool asteroids : {false, true}) {
      SkyState s = testing::StateAtJ2000(std::make_shared<testing::ScriptedTheory>());
      CometRecord c;
      c.perihelionDistance = 1.0;
      c.eccentricity = 0.5;
      c.perihelionTime = 2451500.0;
      c.rightAscension = 99;
      s.comets.push_back(c);
      AsteroidRecord a;
      a.semiMajorAxis = 2.5;
      a.rightAscension = 99;
      s.asteroids.push_back(a);
      ComputeSkyState(s, {comets, asteroids});
      EXPECT_EQ(s.comets[0].rightAscension != 99, comets);
      EXPECT_EQ(s.asteroids[0].rightAscension != 99, asteroids);
    }
  }
}

// The chart and the printout show a body above the horizon and not fainter
// than its list's limiting magnitude; the limits never stop the computation.
TEST(SmallBodies, ShownWhenUpAndNotFainterThanTheLimit) {
  const double cometLimit = 9.0, asteroidLimit = 12.0;
  struct Case {
    double altitude, magnitude;
    bool cometShown, asteroidShown;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{0.2, 9.0, true, true},   {0.2, 9.01, false, true},
                        {0.2, 12.0, false, true}, {0.2, 12.01, false, false},
                        {0.0, 5.0, true, true},   {-1e-9, 5.0, false, false},
                        {0.2, nan, false, false}};
  for (const Case& k : cases) {
    CometRecord c;
    c.altitude = k.altitude;
    c.magnitude = k.magnitude;
    AsteroidRecord a;
    a.altitude = k.altitude;
    a.magnitude = k.magnitude;
    EXPECT_EQ(CometShown(c, cometLimit), k.cometShown) << k.altitude << " " << k.magnitude;
    EXPECT_EQ(AsteroidShown(a, asteroidLimit), k.asteroidShown) << k.altitude << " " << k.magnitude;
  }
}

}  // namespace
}  // namespace orbisto
