// The orbit tables of the solar-system mode, on planets in circular orbits
// with their real periods.
#include "core/orbit_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/scripted_theory.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

constexpr double kPeriodDays[9] = {87.969,  224.701, 365.256, 686.98, 4332.59,
                                   10759.2, 30688.5, 60182.0, 90560.0};

std::shared_ptr<testing::ScriptedTheory> CircularPlanets() {
  auto theory = std::make_shared<testing::ScriptedTheory>();
  for (int p = 0; p < 9; ++p) {
    theory->places[p] = {0.3 * p, 0.01 * p, 1.0 + p, kPeriodDays[p]};
  }
  return theory;
}

// Each orbit closes after about one revolution: the first point from the
// fifth on that is back within 0.1 rad of the starting longitude ends it.
TEST(OrbitTables, EachOrbitClosesAfterOneRevolution) {
  SkyState s = testing::StateAtJ2000(CircularPlanets());
  FillOrbitTables(s);
  // Points: the step count of one period, less the tolerance of 0.1 rad.
  const int expected[9] = {22, 37, 36, 34, 43, 53, 51, 54, 69};
  for (int p = 0; p < 9; ++p) {
    SCOPED_TRACE(p);
    const int n = OrbitPointCount(s, p);
    EXPECT_EQ(n, expected[p]);
    ASSERT_GE(n, 5);
    const double start = 0.3 * p;
    const double last = s.orbitTable[p][n - 1][0];
    EXPECT_LE(std::fabs(std::remainder(last - start, 2 * M_PI)), 0.1);
    const double before = s.orbitTable[p][n - 2][0];
    EXPECT_GT(std::fabs(std::remainder(before - start, 2 * M_PI)), 0.1);
    // Point k is the planet (k + 1) steps after the observation.
    const double first = 0.3 * p + 2 * M_PI * kOrbitStepDays[p] / kPeriodDays[p];
    EXPECT_NEAR(std::remainder(s.orbitTable[p][0][0] - first, 2 * M_PI), 0, 1e-9);
    EXPECT_DOUBLE_EQ(s.orbitTable[p][0][1], 0.01 * p);
    EXPECT_DOUBLE_EQ(s.orbitTable[p][0][2], 1.0 + p);
    EXPECT_EQ(s.orbitTable[p][n][2], 0);
  }
  // The sky is left as the observation has it.
  EXPECT_DOUBLE_EQ(s.julianDay, 2451545.0);
  // Mars is seen where it was when its light left it: at 0.9 rad less its
  // motion during the light time.
  SkyState fresh = testing::StateAtJ2000(CircularPlanets());
  ComputeSkyState(fresh);
  EXPECT_NEAR(s.bodies[kMars].helioLongitude, fresh.bodies[kMars].helioLongitude, 1e-8);
  EXPECT_LT(s.bodies[kMars].helioLongitude, 0.9);
  EXPECT_GT(s.bodies[kMars].helioLongitude, 0.9 - 1e-3);
}

// A planet that never comes back (here: at rest, away from where it stood at
// the observation) fills the 99 points; one that does not move stops at the
// fifth, the first allowed to end a row.
TEST(OrbitTables, NinetyNinePointsAtMostAndFiveAtLeast) {
  class Jumping : public testing::ScriptedTheory {
   public:
    double Tarvune(double jd, int body, int quantity) const override {
      const double v = ScriptedTheory::Tarvune(jd, body, quantity);
      if (body == kMars && quantity == kLongitude && jd > epoch) return v + 1.0;
      return v;
    }
  };
  auto theory = std::make_shared<Jumping>();
  SkyState s = testing::StateAtJ2000(theory);
  FillOrbitTables(s);
  EXPECT_EQ(OrbitPointCount(s, kMars), 99);
  EXPECT_EQ(OrbitPointCount(s, kJupiter), 5);
}

}  // namespace
}  // namespace orbisto
