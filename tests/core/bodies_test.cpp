// Phase, illumination and magnitude of the Sun, Moon and planets in the
// configurations where they are known exactly.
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
      {"Saturn", kSaturn, 9.5, 5 * std::log10(9.5 * 8.5) - 9.69},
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

}  // namespace
}  // namespace orbisto
