// Many instants of `sky` in one run: the same values as one run per instant,
// as JSON Lines or CSV, within a bounded count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_orbisto.h"
#include "app/sky_command.h"
#include "test_data.h"

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// "2024-01-15T18:00:00" plus k steps of 10 minutes.
std::string TenMinutesOn(int k) {
  const int minutes = 18 * 60 + 10 * k;
  const int day = 15 + minutes / 1440, ofDay = minutes % 1440;
  char text[32];
  std::snprintf(text, sizeof text, "2024-01-%02dT%02d:%02d:00", day, ofDay / 60, ofDay % 60);
  return text;
}

// A night of the Moon at 10-minute steps: 60 lines in one run, each the line
// a run of its own gives for that instant; and the whole sky's series, each
// line the single run's object with the time put first.
TEST(SkySeries, OneRunEqualsOneRunPerInstant) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris/vsop87b.eph");
  const std::string place = " --utc-offset 1 --lat 48.85 --lon 2.35";
  const CommandRun moon = RunOrbisto(
      "sky --from 2024-01-15T18:00:00 --to 2024-01-16T03:50:00 "
      "--step 10m --object Moon" +
      place);
  ASSERT_EQ(moon.status, 0) << moon.out.substr(0, 300);
  const std::vector<std::string> lines = Lines(moon.out);
  ASSERT_EQ(lines.size(), 60u);
  const CommandRun sky =
      RunOrbisto("sky --from 2024-01-15T18:00:00 --to 2024-01-16T03:50:00 --step 10m" + place);
  ASSERT_EQ(sky.status, 0);
  const std::vector<std::string> skyLines = Lines(sky.out);
  ASSERT_EQ(skyLines.size(), 60u);
  for (int k = 0; k < 60; ++k) {
    const std::string at = TenMinutesOn(k);
    const CommandRun single = RunOrbisto("sky --at " + at + " --object Moon" + place);
    ASSERT_EQ(single.status, 0) << at;
    EXPECT_EQ(lines[static_cast<size_t>(k)] + "\n", single.out) << at;
    EXPECT_EQ(lines[static_cast<size_t>(k)].rfind("{\"time\":\"" + at + "\",\"julianDay\":", 0), 0u)
        << lines[static_cast<size_t>(k)];
    if (k % 15 == 0) {
      const CommandRun whole = RunOrbisto("sky --at " + at + place);
      const std::string head = "{\"time\":\"" + at + "\",";
      const std::string& line = skyLines[static_cast<size_t>(k)];
      ASSERT_EQ(line.rfind(head, 0), 0u) << at;
      EXPECT_EQ("{" + line.substr(head.size()) + "\n", whole.out) << at;
    }
  }
}

// CSV: a heading and one row per instant, the chosen columns, the values of
// the JSON lines; the last instant is the last step that does not pass --to.
TEST(SkySeries, CsvWithChosenFields) {
  ORBISTO_SKIP_WITHOUT_DATA("ephemeris/vsop87b.eph");
  const CommandRun csv = RunOrbisto(
      "sky --from 2024-01-15T18:00:00.5 --to 2024-01-15T19:00:00 --step 25m --object Jupiter "
      "--csv --fields time,altitude,name,distance");
  ASSERT_EQ(csv.status, 0) << csv.out;
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(rows.size(), 4u) << csv.out;  // heading, 18:00, 18:25, 18:50
  EXPECT_EQ(rows[0], "time,altitude,name,distance");
  EXPECT_EQ(rows[1].rfind("2024-01-15T18:00:00.5,", 0), 0u) << rows[1];
  EXPECT_EQ(rows[3].rfind("2024-01-15T18:50:00.5,", 0), 0u) << rows[3];
  EXPECT_NE(rows[2].find(",Jupiter,"), std::string::npos) << rows[2];
  const CommandRun json = RunOrbisto("sky --at 2024-01-15T18:25:00.5 --object Jupiter");
  const std::string altitude =
      rows[2].substr(rows[2].find(',') + 1, rows[2].find(",Jupiter") - rows[2].find(',') - 1);
  EXPECT_NE(json.out.find("\"altitude\":" + altitude + ","), std::string::npos)
      << json.out << " / " << altitude;
  // A star has no distance: the cell is empty, the JSON null.
  const CommandRun star =
      RunOrbisto("sky --at 2024-01-15T18:00:00 --object Betelgeuse --csv --fields name,distance");
  EXPECT_EQ(Lines(star.out).at(1), "Betelgeuse,") << star.out;
  EXPECT_NE(
      RunOrbisto("sky --at 2024-01-15T18:00:00 --object Betelgeuse").out.find("\"distance\":null"),
      std::string::npos);
}

TEST(SkySeries, RefusalsAreOneLineWithStatus2) {
  const char* bad[] = {
      "--from 2024-01-01T00:00:00 --to 2024-01-02T00:00:00",  // no --step
      "--from 2024-01-01T00:00:00 --step 1h",                 // no --to
      "--to 2024-01-01T00:00:00 --step 1h",
      "--from 2024-01-02T00:00:00 --to 2024-01-01T00:00:00 --step 1h",
      "--from 2024-01-01T00:00:00 --to 2034-01-01T00:00:00 --step 1m",  // 5 million instants
      "--from 2024-01-01T00:00:00 --to 2024-01-02T00:00:00 --step 1h --at 2024-01-01T00:00:00",
      "--from 1500-01-01T00:00:00 --to 1500-01-02T00:00:00 --step 1h",
      "--from 2024-01-01 --to 2024-01-02T00:00:00 --step 1h",
      "--fields time",
      "--csv --fields time,colour",
      "--csv --fields altitude",  // without --object
      "--csv --fields ''",
      "--object",
  };
  for (const char* a : bad) {
    const CommandRun r = RunOrbisto(std::string("sky ") + a);
    EXPECT_EQ(r.status, 2) << a << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << a << ": " << r.out;
  }
  const CommandRun many =
      RunOrbisto("sky --from 2024-01-01T00:00:00 --to 2034-01-01T00:00:00 --step 1m");
  EXPECT_NE(many.out.find("5260321 instants"), std::string::npos) << many.out;
  EXPECT_NE(many.out.find("100000"), std::string::npos) << many.out;
}

TEST(SkySeries, StepsAreWholeNumbersWithAUnit) {
  const struct {
    const char* text;
    std::int64_t seconds;  // -1: refused
  } cases[] = {
      {"30s", 30},  {"10m", 600}, {"2h", 7200}, {"1d", 86400}, {"366d", 31622400},
      {"367d", -1}, {"0m", -1},   {"-5m", -1},  {"1.5h", -1},  {"10", -1},
      {"m", -1},    {"10M", -1},  {" 10m", -1}, {"10 m", -1},  {"99999999999999999999s", -1},
      {"", -1}};
  for (const auto& c : cases) {
    std::int64_t s = -1;
    const bool ok = orbisto::ParseStepSeconds(c.text, &s);
    EXPECT_EQ(ok, c.seconds >= 0) << c.text;
    if (ok) {
      EXPECT_EQ(s, c.seconds) << c.text;
    }
  }
}

}  // namespace
