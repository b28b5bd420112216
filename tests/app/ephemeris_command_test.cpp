// `orbisto ephemeris`: refusals of bad options, the JSON and text forms, the
// RTF, PDF and iCalendar files, and the RTF read back by LibreOffice Writer
// (when installed) giving the same text as the program's own reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
  // The full Moon of the 25th passes through the penumbra only: no eclipse line.
  const QJsonArray the25th = days[24]["lines"].toArray();
  ASSERT_EQ(the25th.size(), 1);
  EXPECT_TRUE(the25th[0].toString().endsWith("\tFull Moon."))
      << the25th[0].toString().toStdString();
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
  ASSERT_FALSE(the8th.isEmpty()) << eclipse.out;
  EXPECT_TRUE(
      the8th[0].toString().endsWith("Full moon eclipse (0.242°)."
                                    "\n\t(Impossible to see it !)"))
      << the8th[0].toString().toStdString();

  const CommandRun period = Ephemeris("--from 2024-02-28 --days 3 --rise-set --json");
  ASSERT_EQ(period.status, 0) << period.out;
  const QJsonDocument p =
      QJsonDocument::fromJson(QByteArray::fromStdString(period.out.substr(period.out.find('{'))));
  EXPECT_EQ(p["title"].toString(), "Ephemeris");
  ASSERT_EQ(p["days"].toArray().size(), 3);
  EXPECT_EQ(p["days"][1]["date"].toString(), "2024-02-29");
  EXPECT_EQ(p["days"][1]["lines"].toArray().size(), 10);  // rise and set of ten bodies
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
  // A file that cannot be written is an error, not a success.
  const CommandRun refused =
      Ephemeris("--month 2024-03 --rtf '" + (dir_ / "no" / "such.rtf").string() + "'");
  EXPECT_EQ(refused.status, 2);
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
