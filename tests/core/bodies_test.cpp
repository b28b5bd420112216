// Phase, illumination and magnitude of the Sun, Moon and planets in the
// configurations where they are known exactly.
#include "core/bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/scripted_theory.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

constexpr double kPi = std::numbers::pi;

// The Earth at heliocentric longitude 1.0 rad, 1 AU; the planet or the Moon
// where the case puts it.
struct Configuration {
  const char* name;
  int body;
  double longitude, distance;  // heliocentric for a planet, geocentric for the Moon
  double phaseAngle, illumination;
};

TEST(BodyQuantities, PhaseAndIlluminationInKnownConfigurations) {
  const double earth = 1.0;
  const Configuration cases[] = {
      {"Mars at opposition", kMars, earth, 1.52, 0, 1},
      {"Jupiter at opposition", kJupiter, earth, 5.2, 0, 1},
      {"Venus at inferior conjunction", kVenus, earth, 0.72, kPi, 0},
      {"Venus at superior conjunction", kVenus, earth + kPi, 0.72, 0, 1},
      {"full Moon", kMoon, earth, 0.00257, 0, 1},
      {"new Moon", kMoon, earth + kPi, 0.00257, kPi, 0},
      {"Moon at first quarter", kMoon, earth + kPi + kPi / 2, 0.00257, kPi / 2, 0.5},
      {"Moon at last quarter", kMoon, earth + kPi / 2, 0.00257, kPi / 2, 0.5},
  };
  for (const Configuration& c : cases) {
    SCOPED_TRACE(c.name);
    auto theory = std::make_shared<testing::ScriptedTheory>();
    theory->places[kEarth] = {earth, 0, 1.0};
    theory->places[c.body] = {c.longitude, 0, c.distance};
    SkyState s = testing::StateAtJ2000(theory);
    ComputeSkyState(s);
    const BodyState& b = s.bodies[c.body];
    EXPECT_NEAR(b.phaseAngle, c.phaseAngle, 1e-9);
    EXPECT_NEAR(b.illumination, c.illumination, 1e-9);
  }
}

// Magnitudes: 5 log10(r delta) plus the body's polynomial in x = phase angle
// in degrees / 100 (x = 0 at opposition, 1.8 at inferior conjunction).
TEST(BodyQuantities, MagnitudesAtOppositionAndInferiorConjunction) {
  struct Case {
    const char* name;
    int body;
    double r;
    double expected;  // magnitude for the Earth at 1 AU on the same side
  };
  const double x = 1.8;
  const Case cases[] = {
      {"Mars", kMars, 1.52, 5 * std::log10(1.52 * 0.52) - 1.52},
      // Saturn with its rings (Mallama & Hilton 2018) at zero phase: seen and
      // lit from the same ring latitude B = asin(sin i sin(lambda - node)),
      // i 28.0752 and node 169.5085 degrees at J2000, lambda 1 radian.
      {"Saturn", kSaturn, 9.5,
       5 * std::log10(9.5 * 8.5) - 8.914 -
           (1.825 + 0.378) *
               std::fabs(std::sin(28.075216 * kPi / 180) * std::sin(1.0 - 169.508470 * kPi / 180))},
      {"Pluto", kPluto, 39.0, 5 * std::log10(39.0 * 38.0) - 1.01},
      {"Venus", kVenus, 0.72,
       5 * std::log10(0.72 * 0.28) - 4.40 + 0.09 * x + 2.39 * x * x - 0.65 * x * x * x},
      {"Mercury", kMercury, 0.39,
       5 * std::log10(0.39 * 0.61) - 0.42 + 3.80 * x - 2.73 * x * x + 2.00 * x * x * x},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto theory = std::make_shared<testing::ScriptedTheory>();
    theory->places[kEarth] = {1.0, 0, 1.0};
    theory->places[c.body] = {1.0, 0, c.r};
    SkyState s = testing::StateAtJ2000(theory);
    ComputeSkyState(s);
    EXPECT_NEAR(s.bodies[c.body].magnitude, c.expected, 1e-9);
  }
}

// Saturn's rings: Meeus' example 45.a (1992 December 16, 0h TD: B 16.442,
// P 6.741, a 35.87"), and 2026 December 15, 20h UT, six degrees from edge-on
// (B -6.137, P 3.541, a 41.14"), Saturn's place of date from PyEphem 4.1.4.
// PyEphem's own earth_tilt is 16.437 and -6.122.
TEST(SaturnRings, OpeningAndPositionAngle) {
  constexpr double kDeg = kPi / 180;
  const struct {
    double jd, lambda, beta, distance, b, p, majorArcsec;
  } cases[] = {{2448972.50068, 314.777835, -1.013882, 10.464567, 16.442, 6.741, 35.87},
               {2461390.33333, 7.948577, -2.524517, 9.123731, -6.137, 3.541, 41.14}};
  for (const auto& c : cases) {
    const double t = (c.jd - 2451545.0) / 36525.0;
    const double obliquity = (23.4392911 - 0.0130042 * t) * kDeg;
    const SaturnRingView v =
        SaturnRings(c.jd, c.lambda * kDeg, c.beta * kDeg, c.distance, 0.0, obliquity);
    EXPECT_NEAR(v.earthLatitude / kDeg, c.b, 0.001) << c.jd;
    EXPECT_NEAR(v.positionAngle / kDeg, c.p, 0.002) << c.jd;
    EXPECT_NEAR(v.majorAxis / kDeg * 3600, c.majorArcsec, 0.005) << c.jd;
  }
}

}  // namespace
}  // namespace orbisto
