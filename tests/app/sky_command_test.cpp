// The headless `sky` command, run as a user would run it.
#include <gtest/gtest.h>

#include "app/run_orbisto.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

TEST(SkyCommand, BadOptionsGiveOneLineAndStatus2) {
  const char* bad[] = {"--lat 91", "--lat north", "--at 2024-13-01T00:00:00", "--at yesterday",
                       "--utc-offset", "--frobnicate", "--pressure 1e999"};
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

TEST(SkyCommand, MissingTheoryIsReported) {
  const CommandRun r = RunOrbisto("sky --data /nonexistent --at 2000-01-01T12:00:00");
  EXPECT_EQ(r.status, 1);
  // The message names the table file that is missing.
  EXPECT_NE(r.out.find("Impossible to load the planetary theory:\n/nonexistent/ephemeris/vsop87b.eph"),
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
