// Angles, times of day and dates as the reports, the ephemeris and the status
// line write them, and the two calendar conversions the searches use. Pure
// routines: numbers in, text or numbers out, no state.
//
// Texts are UTF-8 (the degree sign is U+00B0).
#pragma once

#include <string>

#include "core/units.h"

namespace orbisto {

struct SkyState;

// The time the rise/set searches return for an event that does not happen is
// -1 radian (kNoEvent); in degrees that is -180/pi.
inline constexpr double kNoEventDegrees = -units::kRadToDeg;

// Rounds a non-negative real to an integral value, halves upward.
double RoundHalfUp(double t);

// An angle in degrees as "ddd °  mm '  ss.s ''" or, with asHours, the angle
// divided by 15 as "hh h  mm m  ss.s s". Compact (degrees form only) leaves out
// leading zero fields. Units are never wrapped: 400 degrees stays 400.
std::string FormatAngle(double degrees, bool asHours, bool compact);

// A time of day given in degrees (15 to the hour) as "hh:mm:ss", or "hh:mm"
// rounded to the nearest minute when hoursAndMinutesOnly; "-------" for the
// no-event value.
std::string FormatTimeOfDay(double degrees, bool hoursAndMinutesOnly);

struct CalendarDateTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const CalendarDateTime&) const = default;
};

// A Julian day (UT) as the local calendar date and time of day, local = UT +
// offsetHours, by Meeus, Astronomical Algorithms, ch. 7 (Gregorian from JD
// 2299161, 1582 October 15; Julian calendar before). Seconds are rounded to
// whole seconds, halves up; a rounded-up 60 seconds carries into the
// minutes, the hours and the next calendar day.
CalendarDateTime JulianDayToCalendar(double julianDay, double offsetHours);
// The same with the observation's time zone.
CalendarDateTime JulianDayToCalendar(const SkyState& s, double julianDay);

// The observation's civil date and time fields set to `t`.
void SetClockFields(SkyState& s, const CalendarDateTime& t);

// Stores CalendarToJulianDay of the observation's civil date plus dayFraction
// (a fraction of a day, UT: the civil time less the UT offset) as the
// observation's Julian day.
void StoreJulianDay(SkyState& s, double dayFraction);

// Day of the week of the Julian day of 0 h of a date: 0 Saturday, 1 Sunday ...
// 6 Friday (2000 January 1 is a Saturday); Meeus ch. 7's (JD + 1.5) mod 7
// shifted by one day.
int WeekdayIndex(double julianDayAt0h);

// "january".."december" for 1..12; "Saturday".."Friday" for 0..6.
const std::string& MonthName(int month);
const std::string& WeekdayName(int index);

}  // namespace orbisto
