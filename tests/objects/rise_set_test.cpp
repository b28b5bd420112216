// Rise, transit and set: the closed formula against Meeus' worked example and
// its exact cases, and the Sun's and the Moon's days against PyEphem.
#include "objects/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "objects/test_theory.h"

namespace orbisto {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kMinute = 2 * kPi / 1440;  // one minute of time as an angle

struct RiseSetDay {
  bool moon;
  double latitude, eastLongitude, utcOffset;
  int year, month, day;
  double rise, transit, set;  // local hours, -1: not on the day
};
#include "objects/fixtures/rise_set_fixture.inc"

// Minutes between two local times given as angles, across midnight.
double MinutesApart(double a, double b) {
  return std::fabs(std::remainder(a - b, 2 * kPi)) / kMinute;
}

// An observation with only what the closed formula reads.
SkyState Observer(double latitudeDeg, double lstDeg, double dayFraction, double utcOffset) {
  SkyState s;
  s.latitude = latitudeDeg * kDeg;
  UpdateObserverTerms(s);
  s.localSiderealTime = lstDeg * kDeg;
  s.dayFraction = dayFraction;
  s.timeZoneHours = utcOffset;
  return s;
}

// Meeus, Astronomical Algorithms, Example 15.a: Venus at Boston (42.3333 N,
// 71.0833 W) on 1988 March 20, alpha 41.73129, delta 18.44092 degrees,
// apparent sidereal time at 0h UT 177.74208 degrees, h0 = -0.5667 degrees.
// The formula is the example's first approximation (m0, m1, m2: the
// sidereal rate and the interpolation of the position left out), within a
// minute of its final rise 12:25, transit 19:41 and set 02:55 UT.
TEST(FixedRiseTransitSet, MeeusExample15a) {
  const SkyState s = Observer(42.3333, 177.74208 - 71.0833, 0.0, 0.0);
  RiseTransitSetTimes t;
  ASSERT_TRUE(FixedRiseTransitSet(s, 41.73129 * kDeg, 18.44092 * kDeg, kSinStandardAltitude, t));
  EXPECT_NEAR(t.transit / (2 * kPi), 0.81965, 2e-5);
  EXPECT_NEAR(t.rise / (2 * kPi), 0.51817, 2e-5);
  EXPECT_NEAR(t.set / (2 * kPi), 0.12113, 2e-5);
  const double minutes = 2 * kPi / 1440;
  EXPECT_LE(MinutesApart(t.rise, (12 * 60 + 25.4) * minutes), 1.0);
  EXPECT_LE(MinutesApart(t.transit, (19 * 60 + 40.5) * minutes), 1.0);
  EXPECT_LE(MinutesApart(t.set, (2 * 60 + 54.7) * minutes), 1.0);
}

TEST(FixedRiseTransitSet, ExactCases) {
  RiseTransitSetTimes t;
  // Circumpolar (x < -1) and never rising (x >= 1): no times at all.
  EXPECT_FALSE(FixedRiseTransitSet(Observer(45, 0, 0, 0), 1.0, 89 * kDeg, kSinStandardAltitude, t));
  EXPECT_EQ(t.transit, kNoEvent);
  EXPECT_FALSE(
      FixedRiseTransitSet(Observer(45, 0, 0, 0), 1.0, -89 * kDeg, kSinStandardAltitude, t));
  EXPECT_EQ(t.rise, kNoEvent);

  // On the equator from the equator: H0 = 90.567 degrees; rise and set 12 h
  // 4.5 min apart, one turn of hour angle counting as one solar day.
  ASSERT_TRUE(FixedRiseTransitSet(Observer(0, 30, 0.25, 0), 0.0, 0.0, kSinStandardAltitude, t));
  EXPECT_NEAR(std::fmod(t.set - t.rise + 4 * kPi, 2 * kPi) / kDeg, 2 * 90.567, 0.01);
  EXPECT_NEAR(t.transit, 2 * kPi * 0.25 - 30 * kDeg, 1e-12);
  // The Sun's -50' rises it 1.1 minutes earlier.
  RiseTransitSetTimes sun;
  ASSERT_TRUE(
      FixedRiseTransitSet(Observer(0, 30, 0.25, 0), 0.0, 0.0, kSinSunStandardAltitude, sun));
  EXPECT_NEAR((t.rise - sun.rise) / kMinute, 1.07, 0.03);

  // A time zone of +2 h moves every time by 30 degrees of time angle.
  RiseTransitSetTimes shifted;
  ASSERT_TRUE(
      FixedRiseTransitSet(Observer(0, 30, 0.25, 2), 0.0, 0.0, kSinStandardAltitude, shifted));
  EXPECT_NEAR(shifted.rise - t.rise, 30 * kDeg, 1e-12);
  EXPECT_NEAR(shifted.transit - t.transit, 30 * kDeg, 1e-12);
  // Every time lies in 0..2pi.
  for (double v : {t.rise, t.transit, t.set, shifted.rise, shifted.set}) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 2 * kPi);
  }
}

using testing::DataFolder;
using testing::Theory;

SkyState DayOf(const RiseSetDay& d, std::shared_ptr<const PlanetaryTheory> theory, double hour) {
  SkyState s;
  s.planetLibrary = std::move(theory);
  s.latitude = d.latitude * kDeg;
  s.longitude = -d.eastLongitude * kDeg;
  s.timeZoneHours = d.utcOffset;
  s.year = d.year;
  s.month = d.month;
  s.day = d.day;
  s.hour = hour;
  UpdateObserverTerms(s);
  ComputeSkyState(s);
  return s;
}

// The Sun by the closed formula from its place at noon, the Moon by its
// search, against PyEphem's upper-limb times of the same civil day. The
// worst differences are printed for the record.
TEST(RiseTransitSet, SunAndMoonDaysAgreeWithPyEphem) {
  auto theory = Theory();
  if (!theory) GTEST_SKIP() << "no planetary theory in " << DataFolder();
  double worst[2][3] = {};
  for (const RiseSetDay& d : kRiseSetDays) {
    SCOPED_TRACE(::testing::Message() << (d.moon ? "Moon " : "Sun ") << d.year << "-" << d.month
                                      << "-" << d.day << " at " << d.latitude);
    SkyState s = DayOf(d, theory, 12);
    const SkyState before = s;
    const int body = d.moon ? kMoon : kSun;
    RiseTransitSetTimes t;
    const bool ok = RiseTransitSet(s, s.bodies[body].rightAscension, s.bodies[body].declination,
                                   d.moon, !d.moon, t);
    // The search leaves the clock and the time state as it found them.
    EXPECT_EQ(s.julianDay, before.julianDay);
    EXPECT_EQ(s.localSiderealTime, before.localSiderealTime);
    EXPECT_EQ(s.hour, before.hour);
    if (!ok) {
      // Midnight Sun or polar night: PyEphem has neither a rise nor a set.
      EXPECT_EQ(d.rise, -1);
      EXPECT_EQ(d.set, -1);
      continue;
    }
    const double ours[3] = {t.rise, t.transit, t.set};
    const double theirs[3] = {d.rise, d.transit, d.set};
    // Minutes. The Sun's place is held at noon's. The Moon's crossing of the
    // altitude 0 is found to the minute and moved by a fixed 4.35 minutes
    // toward the upper limb at -34': right where the Moon climbs steeply,
    // up to 4.5 minutes off at 60 degrees north where it climbs slowly.
    const double limit[2] = {2.0, 6.0};
    for (int k = 0; k < 3; ++k) {
      if (theirs[k] < 0) {
        // No such event on the day: none, or (the Moon's first crossing
        // only) the next day's.
        if (ours[k] != kNoEvent) {
          EXPECT_TRUE(d.moon && k != 1) << "event " << k;
        }
        continue;
      }
      ASSERT_NE(ours[k], kNoEvent) << "event " << k;
      const double apart = MinutesApart(ours[k], theirs[k] * 15 * kDeg);
      EXPECT_LE(apart, limit[d.moon]) << "event " << k;
      worst[d.moon][k] = std::max(worst[d.moon][k], apart);
    }
  }
  std::printf("worst minutes (rise, transit, set): Sun %.2f %.2f %.2f, Moon %.2f %.2f %.2f\n",
              worst[0][0], worst[0][1], worst[0][2], worst[1][0], worst[1][1], worst[1][2]);
}

}  // namespace
}  // namespace orbisto

namespace orbisto {
namespace {

// Far north the Moon stays up or down for days: every search ends, leaves
// the clock as it found it, and gives times only inside 0..2pi.
TEST(RiseTransitSet, MoonSearchEndsWhereTheMoonNeitherRisesNorSets) {
  auto theory = Theory();
  if (!theory) GTEST_SKIP() << "no planetary theory in " << DataFolder();
  int daysWithoutRiseOrSet = 0;
  for (int day = 1; day <= 10; ++day) {
    const RiseSetDay d{true, 80.0, 15.0, 1, 2024, 3, day, 0, 0, 0};
    SkyState s = DayOf(d, theory, 9);
    const double jd = s.julianDay;
    RiseTransitSetTimes t;
    ASSERT_TRUE(RiseTransitSet(s, 0, 0, true, false, t));
    EXPECT_EQ(s.julianDay, jd);
    EXPECT_EQ(s.day, day);
    for (const double v : {t.rise, t.transit, t.set}) {
      EXPECT_TRUE(v == kNoEvent || (v >= 0 && v < 2 * kPi)) << v;
    }
    daysWithoutRiseOrSet += t.rise == kNoEvent && t.set == kNoEvent;
  }
  EXPECT_GT(daysWithoutRiseOrSet, 0);
}

}  // namespace
}  // namespace orbisto
