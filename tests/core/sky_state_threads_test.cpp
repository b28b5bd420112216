// Copies of a sky state computed on threads of their own, as the ephemeris
// does on a worker: a copy shares nothing it writes with the original (the
// planetary theory's cache included), so two computed at once give what two
// computed one after the other give. Built once with -fsanitize=thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/small_bodies.h"
#include "core/units.h"
#include "test_data.h"

namespace orbisto {
namespace {

constexpr double kDeg = units::kDegToRad;

// Bordeaux with a comet and an asteroid, the theory of the data folder and
// the built-in satellite theories.
SkyState Observer(std::shared_ptr<const PlanetaryTheory> theory) {
  SkyState s;
  s.planetLibrary = std::move(theory);
  s.satelliteLibraryLoaded = true;
  s.latitude = 44.8333 * kDeg;
  s.longitude = 0.5667 * kDeg;
  UpdateObserverTerms(s);
  CometRecord c;
  c.name = "test comet";
  c.perihelionDistance = 0.9;
  c.eccentricity = 0.7;
  c.perihelionTime = 2460500.5;
  c.inclination = 40 * kDeg;
  s.comets.push_back(c);
  AsteroidRecord a;
  a.name = "test asteroid";
  a.semiMajorAxis = 2.7;
  a.eccentricity = 0.08;
  a.epoch = 2460400.5;
  a.absoluteMagnitude = 5;
  s.asteroids.push_back(a);
  return s;
}

void SetDate(SkyState& s, int year, int month, int day, int hour) {
  s.year = year, s.month = month, s.day = day, s.hour = hour, s.minute = 17, s.second = 0;
}

// A run of instants, so that the two threads overlap for long.
void ComputeDays(SkyState& s, int days) {
  for (int d = 0; d < days; ++d) {
    s.day += 1;
    ComputeSkyState(s, {true, true});
  }
}

void ExpectSameSky(const SkyState& a, const SkyState& b) {
  EXPECT_EQ(a.julianDay, b.julianDay);
  EXPECT_EQ(a.localSiderealTime, b.localSiderealTime);
  EXPECT_EQ(a.sunMoonSeparation, b.sunMoonSeparation);
  for (int i = 0; i < kBodyCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.bodies[i].rightAscension, b.bodies[i].rightAscension);
    EXPECT_EQ(a.bodies[i].declination, b.bodies[i].declination);
    EXPECT_EQ(a.bodies[i].azimuth, b.bodies[i].azimuth);
    EXPECT_EQ(a.bodies[i].altitude, b.bodies[i].altitude);
    EXPECT_EQ(a.bodies[i].distance, b.bodies[i].distance);
    EXPECT_EQ(a.bodies[i].magnitude, b.bodies[i].magnitude);
  }
  for (int p = 0; p < kSatellitePlanets; ++p)
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(a.satelliteX[p][k], b.satelliteX[p][k]);
      EXPECT_EQ(a.satelliteY[p][k], b.satelliteY[p][k]);
    }
  EXPECT_EQ(a.comets[0].rightAscension, b.comets[0].rightAscension);
  EXPECT_EQ(a.comets[0].magnitude, b.comets[0].magnitude);
  EXPECT_EQ(a.asteroids[0].declination, b.asteroids[0].declination);
  EXPECT_EQ(a.asteroids[0].magnitude, b.asteroids[0].magnitude);
}

TEST(SkyStateCopies, TwoThreadsComputeWhatOneThreadComputes) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
  std::string why;
  const std::shared_ptr<const PlanetaryTheory> theory =
      LoadPlanetaryTheory(test::DataFolder(), &why);
  ASSERT_TRUE(theory) << why;
  const SkyState base = Observer(theory);
  // The data folder's theory keeps a cache of its last instant: each copy
  // below takes an object of its own.
  ASSERT_NE(theory->ForAnotherThread(), nullptr);
  constexpr int kDays = 40;

  SkyState first = base, second = base;
  EXPECT_NE(first.planetLibrary.get(), theory.get());
  SetDate(first, 2024, 3, 1, 21);
  SetDate(second, 1987, 11, 1, 4);
  // One after the other, on this thread.
  SkyState firstAlone = first, secondAlone = second;
  ComputeDays(firstAlone, kDays);
  ComputeDays(secondAlone, kDays);

  // At once, each on a thread of its own, while this thread computes the
  // original copy too.
  SkyState firstThreaded = first, secondThreaded = second;
  std::thread a([&] { ComputeDays(firstThreaded, kDays); });
  std::thread b([&] { ComputeDays(secondThreaded, kDays); });
  SkyState original = first;
  ComputeDays(original, kDays);
  a.join();
  b.join();

  {
    SCOPED_TRACE("first");
    ExpectSameSky(firstThreaded, firstAlone);
  }
  {
    SCOPED_TRACE("second");
    ExpectSameSky(secondThreaded, secondAlone);
  }
  ExpectSameSky(original, firstAlone);
  EXPECT_NE(firstThreaded.julianDay, secondThreaded.julianDay);
}

// A theory without a cache (ForAnotherThread gives none) is shared by copies;
// one that has one is not, and copying or assigning a state gives it a theory
// of its own each time.
TEST(SkyStateCopies, ACopyHasATheoryOfItsOwnWhenTheTheoryKeepsACache) {
  struct Plain : PlanetaryTheory {
    double Tarvune(double, int, int) const override { return 0.5; }
  };
  struct Cached : Plain {
    std::shared_ptr<const PlanetaryTheory> ForAnotherThread() const override {
      return std::make_shared<Cached>();
    }
  };
  SkyState plain;
  plain.planetLibrary = std::make_shared<Plain>();
  const SkyState plainCopy = plain;
  EXPECT_EQ(plainCopy.planetLibrary.get(), plain.planetLibrary.get());

  SkyState cached;
  cached.planetLibrary = std::make_shared<Cached>();
  const SkyState cachedCopy = cached;
  ASSERT_TRUE(cachedCopy.planetLibrary);
  EXPECT_NE(cachedCopy.planetLibrary.get(), cached.planetLibrary.get());
  SkyState assigned;
  assigned = cached;
  EXPECT_NE(assigned.planetLibrary.get(), cached.planetLibrary.get());
  EXPECT_NE(assigned.planetLibrary.get(), cachedCopy.planetLibrary.get());
  // Moving hands the same object on.
  const PlanetaryTheory* own = assigned.planetLibrary.get();
  const SkyState moved = std::move(assigned);
  EXPECT_EQ(moved.planetLibrary.get(), own);

  SkyState none;
  const SkyState noneCopy = none;
  EXPECT_FALSE(noneCopy.planetLibrary);
}

}  // namespace
}  // namespace orbisto
