/*
 * Turns angles, times of day and Julian days into display text and calendar fields. Both angle and
 * time formatting cut a count of seconds into fields with one helper, which may round up to 60
 * seconds, so each caller carries that into the higher fields before printing. The text patterns
 * come from the string table by number. Calendar conversion works on a whole day number and a day
 * fraction, and recomputes the date when rounding reaches midnight.
 */
#include "objects/formatting.h"

#include <cmath>

#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"

namespace orbisto {

namespace {

// String-table numbers of the texts used here.
constexpr int kMonthNames = 20001;           // 20001..20012
constexpr int kWeekdayNames = 20020;         // 20020..20026
constexpr int kHoursForm = 20030;            // "%2i h  %2i m  %3.1f s"
constexpr int kDegreesField = 20031;         // "%3i °  "
constexpr int kMinutesField = 20032;         // "%2i '  "
constexpr int kSecondsField = 20033;         // "%3.1f ''"
constexpr int kNoEvent = 20034;              // "-------"
constexpr int kHoursMinutes = 20035;         // "%02i:%02i"
constexpr int kHoursMinutesSeconds = 20036;  // "%02i:%02i:%02i"

// Seconds of a non-negative count of seconds, to a tenth, with the minutes and
// the whole units (degrees or hours) above them.
struct Sexagesimal {
  double units, minutes, seconds;
};

// Rounding can give exactly 60.0 seconds without raising the minutes: 3599.97 yields 0 units, 59
// minutes, 60.0 seconds. Callers must carry before they print.
Sexagesimal Split(double totalSeconds) {
  Sexagesimal r;
  r.seconds = RoundHalfUp(std::fmod(totalSeconds, 60.0) * 10.0) / 10.0;
  const double m = std::floor(totalSeconds / 60.0);
  r.minutes = std::fmod(m, 60.0);
  r.units = std::floor(m / 60.0);
  return r;
}

// Date part of the Meeus conversion for the integral day number z.
void DateOfDayNumber(double z, double f, CalendarDateTime& out) {
  // Worked through for 2000 January 1, z = 2451545: alpha 15, a 2451558, b 2453082, c 6715, d
  // 2452653, e 14, giving day 1, month 1, year 2000. Before the switch a stays equal to z.
  double a = z;
  if (z >= 2299161) {  // Gregorian calendar from 1582 October 15
    const double alpha = TruncateToInt((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - TruncateToInt(alpha / 4);
  }
  const double b = a + 1524;
  const double c = TruncateToInt((b - 122.1) / 365.25);
  const double d = TruncateToInt(365.25 * c);
  const double e = TruncateToInt((b - d) / 30.6001);
  out.day = static_cast<int>(TruncateToInt(b - d - TruncateToInt(30.6001 * e) + f));
  out.month = static_cast<int>(e < 13.5 ? e - 1 : e - 13);
  // The count runs from March, so January and February belong to the preceding count year and need
  // one year more.
  out.year = static_cast<int>(out.month > 2 ? c - 4716 : c - 4715);
}

}  // namespace

// Leaves the stored Julian day untouched; call StoreJulianDay afterwards to bring it into step.
void SetClockFields(SkyState& s, const CalendarDateTime& t) {
  s.year = t.year;
  s.month = t.month;
  s.day = t.day;
  s.hour = t.hour;
  s.minute = t.minute;
  s.second = t.second;
}

double RoundHalfUp(double t) {
  const double f = t - std::floor(t);
  return f >= 0.5 ? std::ceil(t) : std::floor(t);
}

std::string FormatAngle(double degrees, bool asHours, bool compact) {
  const bool negative = degrees < 0;  // -0.0 is not negative
  const double x = asHours ? degrees / 15.0 : degrees;
  Sexagesimal v = Split(std::fabs(x) * 3600.0);
  if (v.seconds == 60.0) {
    v.seconds = 0;
    v.minutes += 1;
    if (v.minutes == 60.0) {
      v.minutes = 0;
      v.units += 1;
    }
  }
  const int units = static_cast<int>(v.units);
  const int minutes = static_cast<int>(v.minutes);
  std::string text;
  if (asHours) {
    text = StrFormat(kHoursForm, units, minutes, v.seconds);
  } else {
    // Compact drops a zero field only while nothing stands before it: half a degree starts at the
    // minutes, but 5 degrees 0 minutes keeps its zero minutes.
    if (!(units == 0 && compact)) text += StrFormat(kDegreesField, units);
    if (!(minutes == 0 && text.empty() && compact)) text += StrFormat(kMinutesField, minutes);
    text += StrFormat(kSecondsField, v.seconds);
  }
  // The sign goes in last, ahead of whichever field comes first, so -0.5 degrees keeps it although
  // its units are 0.
  if (negative) text.insert(text.begin(), '-');
  return text;
}

std::string FormatTimeOfDay(double degrees, bool hoursAndMinutesOnly) {
  // Compared with a tolerance because the value has been converted from radians to degrees.
  if (std::fabs(degrees * units::kDegToRad + 1.0) < 0.00001) return Str(kNoEvent);
  double h = degrees / 15.0;
  while (h >= 24.0) h -= 24.0;
  Sexagesimal v = Split(std::fabs(h) * 3600.0);
  auto carryMinute = [&v] {
    v.minutes += 1;
    if (v.minutes == 60.0) {
      v.minutes = 0;
      v.units += 1;
    }
  };
  // Exactly 30.0 seconds rounds down. This branch also takes a rounded-up 60.0, so the minute is
  // carried once.
  if (hoursAndMinutesOnly && v.seconds > 30.0) {
    v.seconds = 0;
    carryMinute();
  } else if (v.seconds == 60.0) {
    v.seconds = 0;
    carryMinute();
  }
  // The carry can reach 24 after the wrap above: 23:59:59.97 becomes 00:00:00.
  if (v.units == 24.0) v.units = 0;
  const int hours = static_cast<int>(v.units);
  const int minutes = static_cast<int>(v.minutes);
  if (hoursAndMinutesOnly) return StrFormat(kHoursMinutes, hours, minutes);
  return StrFormat(kHoursMinutesSeconds, hours, minutes, static_cast<int>(v.seconds));
}

CalendarDateTime JulianDayToCalendar(double julianDay, double offsetHours) {
  // Julian days begin at noon; the added half day makes the whole part change at local midnight.
  const double j = julianDay + offsetHours / 24.0 + 0.5;
  const double z = TruncateToInt(j);
  const double f = j - z;
  CalendarDateTime out;
  DateOfDayNumber(z, f, out);

  const double hours = 24.0 * f;
  out.hour = static_cast<int>(std::floor(hours));
  const double minutes = (hours - out.hour) * 60.0;
  out.minute = static_cast<int>(std::floor(minutes));
  out.second = static_cast<int>(RoundHalfUp((minutes - out.minute) * 60.0));
  if (out.second == 60) {
    out.second = 0;
    ++out.minute;
  }
  if (out.minute == 60) {
    out.minute = 0;
    ++out.hour;
  }
  if (out.hour == 24) {
    out.hour = 0;
    // Only the date is written again, since the time fields are already zero by now.
    DateOfDayNumber(z + 1, 0.0, out);  // the following calendar day
  }
  return out;
}

CalendarDateTime JulianDayToCalendar(const SkyState& s, double julianDay) {
  return JulianDayToCalendar(julianDay, s.timeZoneHours);
}

// Reads the civil date already in `s`, so set the date fields first.
void StoreJulianDay(SkyState& s, double dayFraction) {
  s.julianDay = CalendarToJulianDay(s, dayFraction);
}

// For 2000 January 1, 2451544.5 becomes 2451547, which 7 divides exactly: index 0, Saturday.
int WeekdayIndex(double julianDayAt0h) {
  return static_cast<int>(std::fmod(TruncateToInt(julianDayAt0h - 0.5 + 3), 7.0));
}

// The month is not checked; 13 would ask for text 20013, past the month names.
const std::string& MonthName(int month) { return Str(kMonthNames + month - 1); }

const std::string& WeekdayName(int index) { return Str(kWeekdayNames + index); }

}  // namespace orbisto
