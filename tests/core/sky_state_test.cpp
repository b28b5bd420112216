// The order and the bookkeeping of ComputeSkyState, on a made-up solar system.
#include "core/sky_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/units.h"

namespace orbisto {
namespace {

// Circular, coplanar orbits: body i at longitude 0.3 i + 0.01 i t, radius i + 1;
// the Moon geocentric at 0.0026 AU and longitude 2.0.
class ToyTheory : public PlanetaryTheory {
 public:
  double Tarvune(double jd, int body, int quantity) const override {
    ++calls;
    const double t = jd - 2451545.0;
    if (body == kMoon) return quantity == kLongitude ? 2.0 : quantity == kLatitude ? 0.0 : 0.0026;
    if (quantity == kLatitude) return 0.0;
    if (quantity == kDistance) return body == kEarth ? 1.0 : body + 1.0;
    return NormalizeAngle(0.3 * body + 0.01 * body * t);
  }
  mutable int calls = 0;
};

SkyState MakeState(std::shared_ptr<ToyTheory> theory) {
  SkyState s;
  s.year = 2000;
  s.month = 1;
  s.day = 1;
  s.hour = 12;
  s.planetLibrary = theory;
  return s;
}

TEST(ComputeSkyState, SunOppositeTheEarthAndFullyLit) {
  auto theory = std::make_shared<ToyTheory>();
  SkyState s = MakeState(theory);
  ComputeSkyState(s);
  EXPECT_TRUE(s.skyStateValid);
  EXPECT_DOUBLE_EQ(s.julianDay, 2451545.0);
  const BodyState& sun = s.bodies[kSun];
  EXPECT_DOUBLE_EQ(s.earthLongitude, 0.6);
  EXPECT_DOUBLE_EQ(sun.distance, 1.0);
  EXPECT_DOUBLE_EQ(sun.illumination, 1.0);
  EXPECT_NEAR(sun.elongation, M_PI, 1e-12);
  // Geocentric RA before nutation and aberration: the Earth's direction turned by pi.
  double ra, dec;
  EclipticToEquatorial(s, 0.6, 0.0, ra, dec);
  EXPECT_NEAR(std::remainder(sun.geoRightAscension - (ra + M_PI), 2 * M_PI), 0, 3e-4);
  EXPECT_NEAR(sun.geoDeclination, -dec, 3e-4);
  // Every planet's geocentric distance follows from the two radii and the angle
  // (the planet's heliocentric place being that of the light time before).
  for (int i : {0, 1, 3, 4, 5, 6, 7, 8}) {
    const double r = s.bodies[i].sunDistance, dl = s.bodies[i].helioLongitude - 0.6;
    EXPECT_DOUBLE_EQ(r, i + 1.0);
    EXPECT_NEAR(std::remainder(dl - (0.3 * i - 0.6), 2 * M_PI), 0, 1e-2) << i;
    EXPECT_NEAR(s.bodies[i].distance, std::sqrt(r * r + 1 - 2 * r * std::cos(dl)), 1e-12) << i;
    EXPECT_NEAR(s.bodies[i].apparentDiameter,
                std::atan(s.bodies[i].diameterKm / (s.bodies[i].distance * units::kKmPerAu)),
                1e-15);
  }
  EXPECT_DOUBLE_EQ(s.bodies[kMoon].distance, 0.0026);
}

// The small bodies, the telescope's mark and the Sun-Moon separation belong
// to the planetarium chart: the solar-system mode leaves them as they were.
TEST(ComputeSkyState, LaterStepsOnlyInPlanetariumMode) {
  auto theory = std::make_shared<ToyTheory>();
  SkyState s = MakeState(theory);
  s.comets.resize(1);
  s.comets[0].perihelionDistance = 1.0;
  s.comets[0].eccentricity = 0.5;
  s.comets[0].rightAscension = 99;
  s.telescope.rightAscension = 1.0;
  s.telescope.altitude = 99;
  ComputeSkyState(s, {true, false});
  EXPECT_NE(s.comets[0].rightAscension, 99);
  EXPECT_NE(s.telescope.altitude, 99);
  EXPECT_GE(s.sunMoonSeparation, 0);
  EXPECT_TRUE(s.skyStateValid);

  s.planetariumMode = false;
  s.sunMoonSeparation = -1;
  s.comets[0].rightAscension = 99;
  s.telescope.altitude = 99;
  ComputeSkyState(s, {true, false});
  EXPECT_EQ(s.comets[0].rightAscension, 99);
  EXPECT_EQ(s.telescope.altitude, 99);
  EXPECT_EQ(s.sunMoonSeparation, -1);
  EXPECT_TRUE(s.skyStateValid);
}

TEST(ComputeSkyState, TwoStatesSideBySide) {
  auto theory = std::make_shared<ToyTheory>();
  SkyState a = MakeState(theory), b = MakeState(theory);
  b.day = 11;
  ComputeSkyState(a);
  ComputeSkyState(b);
  EXPECT_DOUBLE_EQ(b.julianDay - a.julianDay, 10.0);
  EXPECT_NE(a.bodies[kMars].eclipticLongitude, b.bodies[kMars].eclipticLongitude);
  // Recomputing one leaves the other as it was.
  const double mars = a.bodies[kMars].eclipticLongitude;
  b.day = 21;
  ComputeSkyState(b);
  EXPECT_EQ(a.bodies[kMars].eclipticLongitude, mars);
}

}  // namespace
}  // namespace orbisto
