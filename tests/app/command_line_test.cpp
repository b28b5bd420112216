// What every headless command shares: its help lists its options and the
// exit statuses, and a refusal is status 2 with one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_orbisto.h"

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::OutputLines;
using orbisto::testing::RunOrbisto;

// Runs each command with --help and searches the captured text for every option name, so the
// layout and order of the help stay free.
TEST(CommandLine, EveryHelpListsItsOptionsAndTheExitStatuses) {
  // The order matters: the ephemeris case below skips the first two entries, so --at and
  // --utc-offset must stay in front.
  const std::vector<std::string> observation = {"--at",       "--utc-offset",  "--lat",
                                                "--lon",      "--place",       "--elevation",
                                                "--pressure", "--temperature", "--data"};
  // Only what a command takes beyond the shared observation options; catalogs gets none of those,
  // so its row names --data itself.
  const struct {
    const char* command;
    std::vector<std::string> options;
  } cases[] = {
      {"sky", {"--from", "--to", "--step", "--object", "--csv", "--fields"}},
      {"render",
       {"--out", "--quality", "--pdf", "--size", "--projection", "--zoom", "--centre",
        "--centre-ra", "--centre-dec", "--of-date", "--above-horizon", "--centre-az",
        "--centre-alt"}},
      {"report", {"--object", "--seconds", "--rtf", "--pdf"}},
      {"ephemeris",
       {"--month", "--from", "--days", "--rise-set", "--seconds", "--rtf", "--pdf", "--ics",
        "--zone"}},
      {"catalogs", {"--data", "--all"}},
  };
  for (const auto& c : cases) {
    const CommandRun r = RunOrbisto(std::string(c.command) + " --help");
    EXPECT_EQ(r.status, 0) << c.command;
    // A copy, because the table is const and the shared options are appended per command.
    std::vector<std::string> options = c.options;
    // The ephemeris takes its span instead of a clock (--at and --utc-offset are refused).
    if (std::string(c.command) == "ephemeris")
      options.insert(options.end(), observation.begin() + 2, observation.end());
    else if (std::string(c.command) != "catalogs")
      options.insert(options.end(), observation.begin(), observation.end());
    for (const std::string& o : options)
      EXPECT_NE(r.out.find(o), std::string::npos) << c.command << " " << o;
    EXPECT_NE(r.out.find("default"), std::string::npos) << c.command;
    EXPECT_NE(r.out.find("Exit status: 0 done, 2 input refused"), std::string::npos) << c.command;
  }
  const CommandRun top = RunOrbisto("--help");
  EXPECT_NE(top.out.find("Exit status: 0 done, 2 input refused"), std::string::npos);
}

TEST(CommandLine, RefusalsAreStatus2WithOneLineEverywhere) {
  // Each entry carries options of its own so that the bad one appended is what gets refused:
  // ephemeris without a span would end in status 2 anyway.
  for (const char* command : {"sky", "render --out x.png", "report --object Moon",
                              "ephemeris --from 2024-03-01", "catalogs"}) {
    // An unknown name, and a known option that ends the line without its value.
    for (const char* bad : {"--frobnicate", "--lat"}) {
      // With --lat not among its options, catalogs would only repeat the unknown name; nine runs
      // remain of the ten pairs.
      if (std::string(command) == "catalogs" && std::string(bad) == "--lat") continue;
      const CommandRun r = RunOrbisto(std::string(command) + " " + bad);
      EXPECT_EQ(r.status, 2) << command << " " << bad << ": " << r.out;
      // Exactly one line also rules out a usage text printed after the message.
      EXPECT_EQ(OutputLines(r.out), 1) << command << " " << bad << ": " << r.out;
    }
  }
}

}  // namespace
