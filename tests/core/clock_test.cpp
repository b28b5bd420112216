// The computer's clock as a UTC instant, and that instant in the observation's
// UT offset.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/sky_state.h"

namespace orbisto {
namespace {

TEST(Clock, AnInstantInTheObservationsOffset) {
  const struct {
    std::int64_t utc;
    double offset;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {0, 0, 1970, 1, 1, 0, 0, 0},
      {1710972930, 0, 2024, 3, 20, 22, 15, 30},
      {1710972930, 1, 2024, 3, 20, 23, 15, 30},
      {1710972930, 2, 2024, 3, 21, 0, 15, 30},  // into the next day
      {1710972930, -10, 2024, 3, 20, 12, 15, 30},
      {1709164800, -0.5, 2024, 2, 28, 23, 30, 0},  // 29 February 0 h UT, half an hour west
      {1709164800, 5.75, 2024, 2, 29, 5, 45, 0},
      {1704067199, 0, 2023, 12, 31, 23, 59, 59},
      {-86400, 0, 1969, 12, 31, 0, 0, 0},
      {-1, 0, 1969, 12, 31, 23, 59, 59},
      {4102444800, 0, 2100, 1, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SkyState s;
    s.timeZoneHours = c.offset;
    SetClockFromUtc(s, c.utc);
    EXPECT_EQ(s.year, c.year) << c.utc << " " << c.offset;
    EXPECT_EQ(s.month, c.month) << c.utc << " " << c.offset;
    EXPECT_EQ(s.day, c.day) << c.utc << " " << c.offset;
    EXPECT_EQ(s.hour, c.hour) << c.utc << " " << c.offset;
    EXPECT_EQ(s.minute, c.minute) << c.utc << " " << c.offset;
    EXPECT_EQ(s.second, c.second) << c.utc << " " << c.offset;
  }
}

// The computer's own offset, with its daylight saving (POSIX zone rules need
// no zone database).
TEST(Clock, TheComputersOffsetAtAnInstant) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  const struct {
    const char* zone;
    std::int64_t utc;
    double offset;
  } cases[] = {
      {"UTC0", 1710972930, 0},
      {"XST+7", 1710972930, -7},
      {"IST-5:30", 1710972930, 5.5},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1705320000, 1},  // 2024 January 15
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1720000000, 2},  // 2024 July 3
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(ComputerUtcOffsetHours(c.utc), c.offset) << c.zone;
  }
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace orbisto
