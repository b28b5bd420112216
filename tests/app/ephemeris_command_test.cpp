// `orbisto ephemeris`: refusals of bad options, the JSON and text forms, the
// RTF, PDF and iCalendar files, and the RTF read back by LibreOffice Writer
// (when installed) giving the same text as the program's own reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/document_checks.h"
#include "app/run_orbisto.h"
#include "render/rtf_document.h"
#include "test_data.h"

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

using orbisto::testing::LibreOfficeText;
using orbisto::testing::ReadFile;

class EphemerisCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
    dir_ = std::filesystem::temp_directory_path() /
           ("orbisto-ephemeris-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  CommandRun Ephemeris(const std::string& options) {
    return RunOrbisto("ephemeris --data '" + orbisto::test::DataFolder() + "' " + options);
  }
  std::filesystem::path dir_;
};

TEST_F(EphemerisCommand, BadOptionsGiveOneLineAndStatusTwo) {
  const char* const bad[] = {
      "",  // no span
      "--month 2024-13",
      "--month 2024-1",
      "--month 2024-03-01",
      "--from 2023-02-29",
      "--from 2024-02-01 --days 0",
      "--from 2024-02-01 --days 51",
      "--from 2024-02-01 --days 3x",
      "--days 3 --month 2024-01",
      "--month 2024-01 --from 2024-01-02",
      "--month",
      "--month 2024-01 --rtf",
      "--month 2024-01 --bogus",
      "--month 2024-01 --at 2024-01-01T00:00:00",
      "--month 2024-01 --lat 91",
  };
  for (const char* options : bad) {
    SCOPED_TRACE(options);
    const CommandRun r = Ephemeris(options);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.rfind("orbisto: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
  // A calendar reaching into the year 10000, which iCalendar dates cannot
  // write, is refused before anything is written.
  const std::filesystem::path ics = dir_ / "late.ics";
  const CommandRun late = Ephemeris("--from 9999-12-31 --days 2 --ics '" + ics.string() + "'");
  EXPECT_EQ(late.status, 2);
  EXPECT_NE(late.out.find("9999"), std::string::npos) << late.out;
  EXPECT_FALSE(std::filesystem::exists(ics));
}

// The help lists the options the command takes, and none it refuses.
TEST_F(EphemerisCommand, HelpListsOnlyTheOptionsTaken) {
  const CommandRun help = Ephemeris("--help");
  ASSERT_EQ(help.status, 0);
  for (const char* taken : {"--month", "--from", "--days", "--ics", "--lat", "--lon", "--data"})
    EXPECT_NE(help.out.find(std::string("  ") + taken + " "), std::string::npos) << taken;
  for (const char* refused : {"--at", "--utc-offset"}) {
    EXPECT_EQ(help.out.find(std::string("  ") + refused + " "), std::string::npos) << refused;
    EXPECT_EQ(Ephemeris(std::string("--month 2024-01 ") + refused + " 1").status, 2) << refused;
  }
}

TEST_F(EphemerisCommand, JsonHasEveryDayInOrder) {
  const CommandRun r = Ephemeris("--month 2024-03 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray::fromStdString(r.out.substr(r.out.find('{'))));
  ASSERT_TRUE(doc.isObject()) << r.out;
  EXPECT_EQ(doc["title"].toString(), "march 2024 ephemeris");
  const QJsonArray days = doc["days"].toArray();
  ASSERT_EQ(days.size(), 31);
  EXPECT_EQ(days[0]["date"].toString(), "2024-03-01");
  EXPECT_EQ(days[30]["date"].toString(), "2024-03-31");
  // The full Moon of the 25th passes through the penumbra only: a penumbral
  // eclipse, its beginning, its greatest and its ending around the full Moon.
  const QJsonArray the25th = days[24]["lines"].toArray();
  ASSERT_EQ(the25th.size(), 4);
  EXPECT_TRUE(the25th[0].toString().contains("\tMoon eclipse (beginning)."));
  EXPECT_TRUE(the25th[1].toString().endsWith("\tFull Moon."))
      << the25th[1].toString().toStdString();
  EXPECT_TRUE(the25th[2].toString().contains("\tPenumbral moon eclipse (umbral magnitude -0.1"))
      << the25th[2].toString().toStdString();
  EXPECT_TRUE(the25th[3].toString().contains("\tMoon eclipse (ending)."));
  EXPECT_EQ(days[23]["lines"].toArray().last().toString(),
            "Maximum of Virginides meteor shower, from 25th january to 15th april.");

  // The total lunar eclipse of 2022 November 8 happens while the Moon is down
  // here: its line and its second row, as the document breaks it (0.242
  // degree from the shadow's axis with the Moon's light time).
  const CommandRun eclipse = Ephemeris("--from 2022-11-08 --days 1 --json");
  ASSERT_EQ(eclipse.status, 0) << eclipse.out;
  const QJsonDocument e =
      QJsonDocument::fromJson(QByteArray::fromStdString(eclipse.out.substr(eclipse.out.find('{'))));
  const QJsonArray the8th = e["days"][0]["lines"].toArray();
  ASSERT_GE(the8th.size(), 2) << eclipse.out;  // and Uranus occulted meanwhile
  EXPECT_TRUE(the8th[1].toString().contains("Full moon eclipse (umbral magnitude 1.3"));
  EXPECT_TRUE(the8th[1].toString().endsWith("\n\t(Impossible to see it !)"))
      << the8th[1].toString().toStdString();

  const CommandRun period = Ephemeris("--from 2024-02-28 --days 3 --rise-set --json");
  ASSERT_EQ(period.status, 0) << period.out;
  const QJsonDocument p =
      QJsonDocument::fromJson(QByteArray::fromStdString(period.out.substr(period.out.find('{'))));
  EXPECT_EQ(p["title"].toString(), "Ephemeris");
  ASSERT_EQ(p["days"].toArray().size(), 3);
  EXPECT_EQ(p["days"][1]["date"].toString(), "2024-02-29");
  EXPECT_EQ(p["days"][1]["lines"].toArray().size(), 10);  // rise and set of ten bodies
}

// The document in a time zone: each line moved by the zone's offset to its
// local day and time, the rise and set times too; the warning names the zone.
TEST_F(EphemerisCommand, DocumentInATimeZone) {
  auto lines = [&](const std::string& options) {
    const CommandRun r = Ephemeris("--from 2024-03-24 --days 3 --json " + options);
    EXPECT_EQ(r.status, 0) << r.out;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(r.out.substr(r.out.find('{'))));
    std::vector<std::vector<std::string>> days;
    for (const QJsonValue day : doc["days"].toArray()) {
      days.emplace_back();
      for (const QJsonValue line : day["lines"].toArray())
        days.back().push_back(line.toString().toStdString());
    }
    return days;
  };
  const auto ut = lines("");
  const auto west = lines("--zone -05:00");
  const auto paris = lines("--zone Europe/Paris --rise-set");
  ASSERT_EQ(ut.size(), 3u);
  ASSERT_EQ(west.size(), 3u);
  // Mercury's elongation, 22h34 UT on the 24th: 17h34 there, 23h34 in Paris
  // (JSON lines carry seconds).
  EXPECT_EQ(ut[0][0].substr(0, 10), "22h34m05s\t");
  EXPECT_EQ(west[0][0], "17h34m05s" + ut[0][0].substr(9));
  EXPECT_EQ(paris[0][0], "23h34m05s" + ut[0][0].substr(9));
  // The full Moon of the 25th, 07h00 UT, at 02h00 on the same day there.
  bool found = false;
  for (const std::string& l : west[1]) found = found || l == "02h00m20s\tFull Moon.";
  EXPECT_TRUE(found);
  // Rise and set in Paris (UT+1 in March): the Sun rises near 06:57 local.
  bool sun = false;
  for (const std::string& l : paris[0]) sun = sun || l.rfind("Sun\t     rise : 06:5", 0) == 0;
  EXPECT_TRUE(sun);
  const CommandRun text = Ephemeris("--from 2024-03-24 --days 1 --zone +05:45");
  EXPECT_NE(text.out.find("events in the time of UT+05:45 !"), std::string::npos) << text.out;
  for (const char* bad : {"--zone Mars/Olympus", "--zone +25", "--zone 5", "--zone"})
    EXPECT_EQ(Ephemeris(std::string("--from 2024-03-24 ") + bad).status, 2) << bad;
}

// The document to the minute by default, to the second with --seconds (the
// events and the rise, transit and set lines); JSON always to the second.
TEST_F(EphemerisCommand, SecondsWhenAsked) {
  const CommandRun minutes = Ephemeris("--from 2024-03-20 --days 1 --rise-set");
  const CommandRun seconds = Ephemeris("--from 2024-03-20 --days 1 --rise-set --seconds");
  ASSERT_EQ(minutes.status, 0) << minutes.out;
  ASSERT_EQ(seconds.status, 0) << seconds.out;
  // The equinox at 03:06:24 by DE405.
  EXPECT_NE(minutes.out.find("03h06\tSpring equinox."), std::string::npos) << minutes.out;
  const size_t at = seconds.out.find("s\tSpring equinox.");
  ASSERT_NE(at, std::string::npos) << seconds.out;
  EXPECT_EQ(seconds.out.substr(at - 8, 6), "03h06m");
  EXPECT_EQ(minutes.out.find("s\tSpring equinox."), std::string::npos);
  int h = 0, m = 0, sec = 0;
  const size_t sun = seconds.out.find("Sun\t     rise : ");
  ASSERT_NE(sun, std::string::npos);
  EXPECT_EQ(std::sscanf(seconds.out.c_str() + sun + 16, "%d:%d:%d", &h, &m, &sec), 3);
  EXPECT_EQ(minutes.out.substr(minutes.out.find("Sun\t     rise : ") + 21, 4), "    ");

  const CommandRun json = Ephemeris("--from 2024-03-20 --days 1 --json");
  ASSERT_EQ(json.status, 0) << json.out;
  EXPECT_NE(json.out.find("s\\u0009Spring equinox."), std::string::npos) << json.out;
}

TEST_F(EphemerisCommand, WritesRtfPdfAndCalendar) {
  const auto rtf = dir_ / "march.rtf", pdf = dir_ / "march.pdf", ics = dir_ / "march.ics";
  const CommandRun r = Ephemeris("--month 2024-03 --rtf '" + rtf.string() + "' --pdf '" +
                                 pdf.string() + "' --ics '" + ics.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(ReadFile(rtf).rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  EXPECT_EQ(ReadFile(pdf).rfind("%PDF", 0), 0u);
  const std::string calendar = ReadFile(ics);
  EXPECT_EQ(calendar.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
  EXPECT_NE(calendar.find("SUMMARY:Full Moon.\r\n"), std::string::npos);
  EXPECT_NE(calendar.find("DTSTART:20240325T07"), std::string::npos);
  // The text form is the document's text.
  const CommandRun text = Ephemeris("--month 2024-03");
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find(orbisto::RtfToPlainText(ReadFile(rtf)).toStdString()), std::string::npos);
  // A file that cannot be written is a failure (status 1), not a success.
  const CommandRun refused =
      Ephemeris("--month 2024-03 --rtf '" + (dir_ / "no" / "such.rtf").string() + "'");
  EXPECT_EQ(refused.status, 1);
}

// LibreOffice Writer's text export of the document equals our reader's text
// (its space marks U+2006 and byte order mark taken out).
TEST_F(EphemerisCommand, LibreOfficeReadsTheSameText) {
  if (!orbisto::testing::HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
  const auto rtf = dir_ / "eph.rtf";
  const CommandRun r =
      Ephemeris("--from 2024-03-20 --days 6 --rise-set --rtf '" + rtf.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  const QString theirs = LibreOfficeText(dir_, rtf);
  ASSERT_FALSE(theirs.isEmpty());
  EXPECT_EQ(theirs.toStdString(),
            orbisto::testing::WithoutClosingLineEnds(orbisto::RtfToPlainText(ReadFile(rtf)))
                .toStdString());
}

}  // namespace
