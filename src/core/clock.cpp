/*
 * Splits a UTC second count, shifted by the observation's offset, into civil date and time fields.
 * SetClockFromUtc reads timeZoneHours, so that must be set first; the computer's own offset is
 * returned but not applied here.
 */
#include "core/clock.h"

#include <cmath>
#include <ctime>

#include "core/sky_state.h"

namespace orbisto {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Gregorian calendar date of a count of days since 1970 January 1 (valid for
// any day, before 1970 too).
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;  // days since 0000 March 1
  // Division truncates toward zero, so negative days are biased to round down: day -1 gives era
  // -1, dayOfEra 146096.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  // Removes leap days before dividing; the last term keeps day 146096 in year 399 instead of 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Years start in March, putting the leap day last: dayOfYear 306 gives m = 10, January 1.
  const std::int64_t m = (5 * dayOfYear + 2) / 153;  // 0 = March
  day = static_cast<int>(dayOfYear - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m < 10 ? m + 3 : m - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::int64_t ComputerUtcSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

double ComputerUtcOffsetHours(std::int64_t utcSeconds) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0.0;
  return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

void SetClockFromUtc(SkyState& s, std::int64_t utcSeconds) {
  const std::int64_t local = utcSeconds + std::llround(s.timeZoneHours * 3600.0);
  std::int64_t days = local / kSecondsPerDay;
  std::int64_t seconds = local % kSecondsPerDay;
  // One second before 1970 leaves remainder -1, which becomes 86399 on day -1.
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    days -= 1;
  }
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  s.year = year;
  s.month = month;
  s.day = day;
  s.hour = static_cast<double>(seconds / 3600);
  s.minute = static_cast<double>(seconds / 60 % 60);
  s.second = static_cast<double>(seconds % 60);
}

}  // namespace orbisto
