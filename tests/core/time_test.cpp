// Julian days, obliquity, nutation and sidereal time.
#include <gtest/gtest.h>

#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

struct JulianCase {
  double year, month, day, hour, timeZone;
  double julianDay, dayFraction;
};

TEST(CalendarToJulianDay, CivilDatesAndTimeZones) {
  const JulianCase cases[] = {
      {2000, 1, 1, 12, 0, 2451545.0, 0.5},
      {2000, 1, 1, 12, 1, 2451544.958333333, 0.5 - 1.0 / 24},
      // 23:00 local, 2 hours west of Greenwich: already 01:00 UT the next day.
      {2000, 1, 1, 23, -2, 2451545.541666667, 25.0 / 24},
      {1582, 10, 15, 0, 0, 2299160.5, 0.0},  // first Gregorian day
      {1582, 10, 4, 0, 0, 2299159.5, 0.0},   // last Julian day
      {1999, 2, 28, 0, 0, 2451237.5, 0.0},   // February uses the previous year, month 14
      {2024, 2, 29, 0, 0, 2460369.5, 0.0},
      // Proleptic Julian calendar, year 0 (1 BC) and before.
      {0, 1, 1, 12, 0, 1721058.0, 0.5},
      {0, 3, 1, 0, 0, 1721117.5, 0.0},  // year 0 is a leap year
      {-100, 3, 1, 0, 0, 1684592.5, 0.0},
      {-4712, 1, 1, 12, 0, 0.0, 0.5},  // the origin of the count
  };
  for (const JulianCase& c : cases) {
    SkyState s;
    s.year = c.year;
    s.month = c.month;
    s.day = c.day;
    s.hour = c.hour;
    s.timeZoneHours = c.timeZone;
    const double dayFraction =
        (s.hour + s.minute / 60 + s.second / 3600) / 24 - s.timeZoneHours / 24;
    EXPECT_NEAR(dayFraction, c.dayFraction, 1e-12) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_NEAR(CalendarToJulianDay(s, dayFraction), c.julianDay, 1e-6)
        << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(s.day, c.day);  // the civil date is not touched
  }
}

TEST(TruncateToInt, TowardZero) {
  EXPECT_EQ(TruncateToInt(2.7), 2.0);
  EXPECT_EQ(TruncateToInt(-2.7), -2.0);
  EXPECT_EQ(TruncateToInt(-0.2), 0.0);
}

TEST(SkyTime, ObliquityNutationSiderealTimeAtT1) {
  SkyState s;
  s.julianDay = 2451545.0;  // T = 1 from 1900 January 0.5
  MeanObliquity(s);
  EXPECT_NEAR(s.obliquity * SkyState::radToDeg, 23.4392804, 1e-7);
  EXPECT_NEAR(s.cosObliquity, std::cos(s.obliquity), 1e-15);

  // Without nutation the sidereal time is the mean one: 18.697374558 h at
  // Greenwich at J2000.0 (IAU 1982, 280.46061837 degrees); the older series
  // counted from 1900 gave 18.69735, 1.2" behind.
  s.nutationLongitude = 0;
  const double lst = SiderealTime(s, 2451545.0, 0.5, 0.0);
  EXPECT_NEAR(lst * 12 / M_PI, 18.697374558, 1e-8);
  // Longitude is west positive: 15 degrees west is one hour earlier.
  EXPECT_NEAR(SiderealTime(s, 2451545.0, 0.5, 15 * SkyState::degToRad) * 12 / M_PI, 17.697374558,
              1e-8);
  // Meeus' example 12.a: 1987 April 10, 0h UT, 13h 10m 46.3668s.
  EXPECT_NEAR(SiderealTime(s, 2446895.5, 0.0, 0.0) * 12 / M_PI * 3600,
              13 * 3600 + 10 * 60 + 46.3668, 0.0005);

  // Nutation at 2000.0: delta psi about -13.9", delta epsilon about -5.8".
  Nutation(s);
  EXPECT_NEAR(s.nutationLongitude * SkyState::radToDeg * 3600, -13.9, 0.4);
  EXPECT_NEAR(s.nutationObliquity * SkyState::radToDeg * 3600, -5.8, 0.4);
  // ... and the equation of the equinoxes moves the apparent time by about -0.85 s.
  const double apparent = SiderealTime(s, 2451545.0, 0.5, 0.0);
  EXPECT_NEAR((apparent - lst) * 12 / M_PI * 3600, -0.85, 0.05);
}

TEST(ObserverTerms, GeocentricCoordinates) {
  SkyState s;
  // Meeus' example 11.a: Palomar, 33 21' 22" N, 1706 m: rho sin phi' = 0.546861,
  // rho cos phi' = 0.836339.
  s.latitude = (33 + 21 / 60.0 + 22 / 3600.0) * SkyState::degToRad;
  s.observerAltitude = 1706;
  UpdateObserverTerms(s);
  EXPECT_NEAR(s.rhoSinPhi, 0.546861, 2e-6);
  EXPECT_NEAR(s.rhoCosPhi, 0.836339, 2e-6);
  // On the equator and at the poles the plain sine and cosine are used.
  s.latitude = 0;
  UpdateObserverTerms(s);
  EXPECT_EQ(s.rhoSinPhi, 0.0);
  EXPECT_EQ(s.rhoCosPhi, 1.0);
  s.latitude = SkyState::halfPi;
  UpdateObserverTerms(s);
  EXPECT_DOUBLE_EQ(s.rhoSinPhi, 1.0);
  // The refraction formula's own air (1010 hPa, 10 C) gives a factor of 1.
  s.pressure = 1010;
  s.temperature = 10;
  UpdateObserverTerms(s);
  EXPECT_NEAR(s.refractionFactor, 1.0, 1e-11);
}

}  // namespace
}  // namespace orbisto
