// The work-unit reader: where it looks, what a header must hold, how its
// values are cut and converted, and the 2000-byte rule.
#include "catalogs/work_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "catalogue_fixtures.h"

namespace orbisto {
namespace {

using testing::TempFolder;

constexpr double kDeg = std::numbers::pi / 180;

// A header in the client's order, each key on its own line.
std::string Header(const std::string& startRa = "12.5") {
  return "type=seti_raw\nstart_ra=" + startRa +
         "\nstart_dec=-8.25\nend_ra=13.75\nend_dec=-8.5\nangle_range=0.417\n"
         "time_recorded=2451234.5 (Mon Mar 01 1999)\nname=12mr99aa.1234.5678\nend_header\n"
         "subband_base=1418750000\nsubband_sample_rate=9765.625\n";
}

std::string PaddedTo(std::string text, std::size_t size) {
  text.resize(size, '*');
  return text;
}

TEST(WorkUnitFilePath, TheFileBesideTheClientInAnyCase) {
  struct Case {
    const char* program;
    const char* file;  // nullptr: not the client
  } cases[] = {
      {"C:\\Program Files\\SETI@home\\SETI@home.exe",
       "C:\\Program Files\\SETI@home\\work_unit.sah"},
      {"/opt/seti/seti@home.exe", "/opt/seti/work_unit.sah"},
      {"/Home/Me/Seti@Home.EXE", "/Home/Me/work_unit.sah"},
      {"seti@home.exe", "work_unit.sah"},
      {"/opt/boinc/boinc", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = WorkUnitFilePath(c.program);
    if (c.file == nullptr) {
      EXPECT_FALSE(path) << c.program;
    } else {
      ASSERT_TRUE(path) << c.program;
      EXPECT_EQ(*path, c.file);
    }
  }
}

TEST(ParseWorkUnitHeader, ValuesAreCutAtTheLineBeforeTheNextKeyAndConverted) {
  WorkUnit u;
  ASSERT_TRUE(ParseWorkUnitHeader(Header(), u));
  EXPECT_NEAR(u.startRightAscension, 187.5 * kDeg, 1e-12);  // 12.5 hours
  EXPECT_NEAR(u.startDeclination, -8.25 * kDeg, 1e-12);
  EXPECT_NEAR(u.endRightAscension, 13.75 * 15 * kDeg, 1e-12);
  EXPECT_NEAR(u.endDeclination, -8.5 * kDeg, 1e-12);
  EXPECT_DOUBLE_EQ(u.angleRange, 0.417);          // degrees, as written
  EXPECT_DOUBLE_EQ(u.baseFrequency, 1418750000);  // Hz, as written
  EXPECT_EQ(u.name, "12mr99aa.1234.5678");

  // Numbers as strtod reads them: blanks before, anything after, none gives 0.
  ASSERT_TRUE(ParseWorkUnitHeader(Header("  6h30"), u));
  EXPECT_NEAR(u.startRightAscension, 90 * kDeg, 1e-12);
  ASSERT_TRUE(ParseWorkUnitHeader(Header("unknown"), u));
  EXPECT_EQ(u.startRightAscension, 0);
  // A header written with CR LF keeps no CR on the name.
  std::string crlf = Header();
  crlf.replace(crlf.find("5678\n"), 5, "5678\r\n");
  ASSERT_TRUE(ParseWorkUnitHeader(crlf, u));
  EXPECT_EQ(u.name, "12mr99aa.1234.5678");
}

TEST(ParseWorkUnitHeader, ARequiredKeyMissingOrANonNumberRefusesAndKeepsTheOldValues) {
  WorkUnit kept;
  ASSERT_TRUE(ParseWorkUnitHeader(Header(), kept));
  for (const char* key : {"start_ra=", "start_dec=", "end_ra=", "end_dec=", "angle_range=", "name=",
                          "end_header", "time_recorded"}) {
    std::string h = Header();
    h.replace(h.find(key), 3, "xx_");
    WorkUnit u = kept;
    EXPECT_FALSE(ParseWorkUnitHeader(h, u)) << key;
    EXPECT_EQ(u.name, kept.name) << key;
    EXPECT_EQ(u.startRightAscension, kept.startRightAscension) << key;
  }
  for (const char* bad : {"nan", "inf", "-1e400"}) {
    WorkUnit u = kept;
    EXPECT_FALSE(ParseWorkUnitHeader(Header(bad), u)) << bad;
    EXPECT_EQ(u.startRightAscension, kept.startRightAscension);
  }
  // Without the sample rate after it, the base frequency is not delimited: 0.
  std::string h = Header();
  h.erase(h.find("subband_sample_rate="));
  WorkUnit u;
  ASSERT_TRUE(ParseWorkUnitHeader(h, u));
  EXPECT_EQ(u.baseFrequency, 0);
  // Keys out of order give empty values, not a read outside the text.
  ASSERT_TRUE(
      ParseWorkUnitHeader("end_header\nname=x\ntime_recorded\nangle_range=1\nend_dec=2\n"
                          "end_ra=3\nstart_dec=4\nstart_ra=5\n",
                          u));
  EXPECT_EQ(u.name, "");
  EXPECT_EQ(u.startRightAscension, 0);
}

TEST(ReadWorkUnit, OnlyTheFirst2000BytesOfAFileOfAtLeast2000) {
  TempFolder folder;
  const std::string program = folder.path() + "/seti@home.exe";
  struct Case {
    const char* what;
    std::string file;
    bool read;
  } cases[] = {
      {"exactly 2000 bytes", PaddedTo(Header(), 2000), true},
      {"1999 bytes", PaddedTo(Header(), 1999), false},
      {"a long file", PaddedTo(Header(), 350000), true},
      {"a key past byte 2000", PaddedTo(std::string(1995, '#') + Header(), 4000), false},
  };
  for (const Case& c : cases) {
    folder.Write("work_unit.sah", c.file);
    WorkUnit u;
    EXPECT_EQ(ReadWorkUnit(program, u), c.read) << c.what;
    if (c.read) {
      EXPECT_NEAR(u.startRightAscension, 187.5 * kDeg, 1e-12) << c.what;
    }
  }
  WorkUnit u;
  EXPECT_FALSE(ReadWorkUnit(folder.path() + "/other.exe", u));           // not the client
  EXPECT_FALSE(ReadWorkUnit(folder.path() + "/none/seti@home.exe", u));  // no file there
}

}  // namespace
}  // namespace orbisto
