// Angles, times of day and calendar dates as the reports and the animation
// clock write them.
#include "objects/formatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "core/sky_state.h"

namespace orbisto {

void PrintTo(const CalendarDateTime& t, std::ostream* os) {
  *os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
      << t.second;
}

namespace {

struct AngleCase {
  double degrees;
  bool asHours, compact;
  const char* text;
};

TEST(FormatAngle, FieldsSignsCarriesAndCompactForm) {
  const AngleCase cases[] = {
      {-0.5, false, false, "-  0 °  30 '  0.0 ''"},
      {-0.5, false, true, "-30 '  0.0 ''"},
      {0.00001, false, true, "0.0 ''"},
      {0.00001, false, false, "  0 °   0 '  0.0 ''"},
      // Once the degrees are written a zero minutes field is written too.
      {1.0, false, true, "  1 °   0 '  0.0 ''"},
      // The sign follows the input, not the rounded value; -0.0 has none.
      {-0.000001, false, false, "-  0 °   0 '  0.0 ''"},
      {-0.0, false, false, "  0 °   0 '  0.0 ''"},
      {-23.4392911, false, false, "- 23 °  26 '  21.4 ''"},
      {400.0, false, false, "400 °   0 '  0.0 ''"},
      // 59.96 seconds of arc round to 60.0 and carry into minutes and degrees.
      {10.0 + 59.0 / 60 + 59.96 / 3600, false, false, " 11 °   0 '  0.0 ''"},
      {83.633, true, false, " 5 h  34 m  31.9 s"},
      {12.5, true, false, " 0 h  50 m  0.0 s"},
      {12.5, true, true, " 0 h  50 m  0.0 s"},  // the hours form never drops a field
      {359.99999, true, false, "24 h   0 m  0.0 s"},
      {-15.0, true, false, "- 1 h   0 m  0.0 s"},
  };
  for (const AngleCase& c : cases) {
    EXPECT_EQ(FormatAngle(c.degrees, c.asHours, c.compact), c.text)
        << c.degrees << (c.asHours ? " hours" : " degrees") << (c.compact ? " compact" : "");
  }
}

struct TimeCase {
  double degrees;
  bool hoursAndMinutes;
  const char* text;
};

double Degrees(double h, double m, double s) { return (h + m / 60 + s / 3600) * 15; }

TEST(FormatTimeOfDay, RoundingWrapAndNoEvent) {
  const TimeCase cases[] = {
      {187.5, true, "12:30"},
      {187.5, false, "12:30:00"},
      {Degrees(23, 59, 30.0), true, "23:59"},  // 30.0 seconds round down
      {Degrees(23, 59, 30.2), true, "00:00"},  // above 30 round up and wrap
      {Degrees(10, 59, 30.1), true, "11:00"},
      {Degrees(10, 0, 59.9), false, "10:00:59"},  // tenths are dropped
      {Degrees(23, 59, 59.96), false, "00:00:00"},
      {370.0, false, "00:40:00"},
      {-15.0, false, "01:00:00"},
      {kNoEventDegrees, false, "-------"},
      {kNoEventDegrees, true, "-------"},
      {0.0, false, "00:00:00"},
  };
  for (const TimeCase& c : cases) {
    EXPECT_EQ(FormatTimeOfDay(c.degrees, c.hoursAndMinutes), c.text) << c.degrees;
  }
}

struct CalendarCase {
  double julianDay, offsetHours;
  CalendarDateTime expected;
};

TEST(JulianDayToCalendar, DatesTimesZonesAndCarries) {
  const double second = 1.0 / 86400;
  const CalendarCase cases[] = {
      {2451544.5, 0, {2000, 1, 1, 0, 0, 0}},
      {2451545.0, 0, {2000, 1, 1, 12, 0, 0}},
      {2451545.0, 2, {2000, 1, 1, 14, 0, 0}},
      {2451544.5, -1, {1999, 12, 31, 23, 0, 0}},  // the offset can move the date back
      {2299160.5, 0, {1582, 10, 15, 0, 0, 0}},    // first Gregorian day
      {2299159.5, 0, {1582, 10, 4, 0, 0, 0}},     // last Julian day
      {2460369.5, 0, {2024, 2, 29, 0, 0, 0}},
      // 23:59:59.6 rounds to the next calendar date at midnight, across a
      // month end, a year end and a leap day.
      {2451604.5 - 0.4 * second, 0, {2000, 3, 1, 0, 0, 0}},  // 2000 February 29 23:59:59.6
      {2451910.5 - 0.4 * second, 0, {2001, 1, 1, 0, 0, 0}},
      {2460369.5 - 0.4 * second, 0, {2024, 2, 29, 0, 0, 0}},
      {2460369.5 - 0.6 * second, 0, {2024, 2, 28, 23, 59, 59}},
      {2451545.0 + 59.5 * second, 0, {2000, 1, 1, 12, 1, 0}},
  };
  for (const CalendarCase& c : cases) {
    EXPECT_EQ(JulianDayToCalendar(c.julianDay, c.offsetHours), c.expected)
        << std::fixed << c.julianDay << " offset " << c.offsetHours;
  }
}

TEST(JulianDayToCalendar, InvertsCalendarToJulianDayOverManyInstants) {
  // Every 7 h 13 min 17 s over four years, in a zone one hour east: the
  // calendar of the Julian day is the civil date and time it came from.
  SkyState s;
  s.timeZoneHours = 1;
  double jd = CalendarToJulianDay(2023, 1, 1, 0);
  for (int i = 0; i < 4900; ++i, jd += (7 + 13 / 60.0 + 17 / 3600.0) / 24) {
    const CalendarDateTime t = JulianDayToCalendar(s, jd);
    s.year = t.year, s.month = t.month, s.day = t.day;
    s.hour = t.hour, s.minute = t.minute, s.second = t.second;
    StoreJulianDay(s, (s.hour + s.minute / 60 + s.second / 3600 - s.timeZoneHours) / 24);
    ASSERT_NEAR(s.julianDay, jd, 0.51 / 86400) << i;
  }
}

TEST(Calendar, WeekdaysAndNames) {
  EXPECT_EQ(WeekdayIndex(2451544.5), 0);  // 2000 January 1, a Saturday
  EXPECT_EQ(WeekdayName(WeekdayIndex(2451544.5)), "Saturday");
  EXPECT_EQ(WeekdayName(WeekdayIndex(2451545.5)), "Sunday");
  EXPECT_EQ(WeekdayName(WeekdayIndex(2460369.5)), "Thursday");  // 2024 February 29
  EXPECT_EQ(WeekdayName(WeekdayIndex(2299160.5)), "Friday");    // 1582 October 15
  EXPECT_EQ(MonthName(1), "january");
  EXPECT_EQ(MonthName(12), "december");
}

}  // namespace
}  // namespace orbisto
