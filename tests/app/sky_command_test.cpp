// The headless `sky` command, run as a user would run it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/run_orbisto.h"

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

TEST(SkyCommand, BadOptionsGiveOneLineAndStatus2) {
  const char* bad[] = {
      "--lat 91", "--lat north", "--at 2024-13-01T00:00:00", "--at yesterday", "--utc-offset",
      "--frobnicate", "--pressure 1e999",
      // Numbers that are not, or do not fit.
      "--at 2024-01-01T00:00:nan", "--at 2024-01-01T00:00:inf", "--lat nan", "--utc-offset -inf",
      "--lat 0x10", "--lat ' 5'", "--lat 5,5", "--lat ++5", "--at 99999999999-01-15T21:00:00",
      "--at 2024-01-01T00:00:00junk", "--at 2024-01-01T24:00:00", "--at 2024-01-01T00:60:00",
      "--at 2024-01-01T00:00:60", "--at 2024-1-01T00:00:00", "--at 2024-01-01T00:00:1e1",
      // Dates that do not exist.
      "--at 2024-02-31T00:00:00", "--at 2023-02-29T00:00:00", "--at 1900-02-29T00:00:00",
      "--at 2024-04-31T00:00:00", "--at 1582-10-10T00:00:00",
      // A data folder that is not there.
      "--data /nonexistent", "--data /etc/hostname"};
  for (const char* a : bad) {
    const CommandRun r = RunOrbisto(std::string("sky ") + a);
    EXPECT_EQ(r.status, 2) << a;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << a << ": " << r.out;
  }
  EXPECT_EQ(RunOrbisto("nosuchcommand").status, 2);
}

TEST(SkyCommand, HelpDocumentsEveryOption) {
  const CommandRun r = RunOrbisto("sky --help");
  EXPECT_EQ(r.status, 0);
  for (const char* o : {"--at", "--utc-offset", "--lat", "--lon", "--elevation", "--pressure",
                        "--temperature", "--no-refraction", "--data"})
    EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

// Dates the calendar has: leap days, the last Julian day before the reform,
// years before our era, fractions of a second. They pass the parsing and stop
// at the missing theory of an empty data folder.
TEST(SkyCommand, PossibleDatesAreTaken) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("orbisto-empty-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  for (const char* at :
       {"2024-02-29T00:00:00", "2000-02-29T23:59:59.999", "1500-02-29T12:00:00",
        "1582-10-04T12:00:00", "1582-10-15T00:00:00", "-0500-03-01T00:00:00", "0-12-31T00:00:00"}) {
    const CommandRun r = RunOrbisto(std::string("sky --at ") + at + " --data " + empty.string());
    EXPECT_EQ(r.status, 1) << at << ": " << r.out;
  }
  std::filesystem::remove_all(empty);
}

TEST(SkyCommand, MissingTheoryIsReported) {
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("orbisto-theory-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  const CommandRun r = RunOrbisto("sky --data " + empty.string() + " --at 2000-01-01T12:00:00");
  std::filesystem::remove_all(empty);
  EXPECT_EQ(r.status, 1);
  // The message names the table file that is missing.
  EXPECT_NE(r.out.find("Impossible to load the planetary theory:\n" + empty.string() +
                       "/ephemeris/vsop87b.eph"),
            std::string::npos)
      << r.out;
}

TEST(SkyCommand, PrintsTheTenBodies) {
  const CommandRun r = RunOrbisto("sky --at 2000-01-01T12:00:00 --lat 0 --lon 0");
  if (r.status == 1) GTEST_SKIP() << "no planetary theory in the data folder";
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"julianDay\":2451545,"), std::string::npos) << r.out.substr(0, 200);
  for (const char* name : {"Mercury", "Venus", "Sun", "Mars", "Jupiter", "Saturn", "Uranus",
                           "Neptune", "Pluto", "Moon"})
    EXPECT_NE(r.out.find(std::string("\"name\":\"") + name + "\""), std::string::npos) << name;
}

}  // namespace
