// `orbisto report`: the text, RTF and PDF of the reports, the refusal of an
// unknown name, and the RTF read back by LibreOffice Writer (when installed)
// giving the same text as the program's own reader.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <csignal>
#include <cstdio>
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

// Columns of the lists: see catalogs/element_files.h.
const char kComet[] =
    "1P/Halley                                     19860222.6950   0.598630  0.966503  112.1408"
    "   59.2191  162.1946   4.0  15.0\n";
const char kAsteroid[] =
    "(1) Ceres              | 20220809.0000 0.07863576  2.76662 10.58680  80.26644  73.53163"
    "       334.327170  3.33  0.12\n";

using orbisto::testing::LibreOfficeText;
using orbisto::testing::ReadFile;

class ReportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ORBISTO_SKIP_WITHOUT_DATA("ephemeris");
    const std::filesystem::path theory =
        std::filesystem::path(orbisto::test::DataFolder()) / "ephemeris";
    dir_ = std::filesystem::temp_directory_path() /
           ("orbisto-report-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::create_directory_symlink(theory, dir_ / "ephemeris");
    std::ofstream(dir_ / "cometes.dat", std::ios::binary) << kComet;
    std::ofstream(dir_ / "asteroides.dat", std::ios::binary) << kAsteroid;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  CommandRun Report(const std::string& options) {
    return RunOrbisto(
        "report --at 2024-03-20T21:00:00 --utc-offset 1 --lat 48.85 --lon 2.35 --data '" +
        dir_.string() + "' " + options);
  }
  std::filesystem::path dir_;
};

TEST_F(ReportCommand, TextOfABodyACometAndAnAsteroid) {
  const CommandRun jupiter = Report("--object JUPITER");
  ASSERT_EQ(jupiter.status, 0) << jupiter.out;
  // (Standard error, which may carry the platform's warnings, comes along.)
  EXPECT_NE(jupiter.out.find(
                "Jupiter\n_________________________________________________\n\n About Jupiter \n"),
            std::string::npos)
      << jupiter.out;
  EXPECT_NE(jupiter.out.find("\n Position information for march 20, 2024   21:00:00\n"),
            std::string::npos);
  EXPECT_NE(jupiter.out.find("\n   Jupiter-Sun distance = "), std::string::npos);
  EXPECT_NE(jupiter.out.find("\n IO :\n"), std::string::npos);

  // Halley, 38 years after perihelion on its ellipse: 35 AU from the Sun.
  const CommandRun halley = Report("--object 1p/halley");
  ASSERT_EQ(halley.status, 0) << halley.out;
  EXPECT_NE(halley.out.find("\n   Sun-comet distance = 35.1"), std::string::npos) << halley.out;
  const CommandRun ceres = Report("--object ceres");
  ASSERT_EQ(ceres.status, 0) << ceres.out;
  EXPECT_NE(ceres.out.find(" About asteroid (1) Ceres"), std::string::npos) << ceres.out;
}

// Rise, transit and set to the minute by default, to the second with
// --seconds, the same instants either way.
TEST_F(ReportCommand, RiseTransitSetToTheSecondWhenAsked) {
  const CommandRun minutes = Report("--object Jupiter");
  const CommandRun seconds = Report("--object Jupiter --seconds");
  ASSERT_EQ(minutes.status, 0) << minutes.out;
  ASSERT_EQ(seconds.status, 0) << seconds.out;
  for (const char* label : {"Rise = ", "Transit = ", "Set = "}) {
    SCOPED_TRACE(label);
    const size_t m = minutes.out.find(label), s = seconds.out.find(label);
    ASSERT_NE(m, std::string::npos);
    ASSERT_NE(s, std::string::npos);
    int h1 = 0, m1 = 0, h2 = 0, m2 = 0, s2 = 0;
    const size_t at = std::string(label).size();
    ASSERT_EQ(std::sscanf(minutes.out.c_str() + m + at, "%d:%d", &h1, &m1), 2);
    ASSERT_EQ(std::sscanf(seconds.out.c_str() + s + at, "%d:%d:%d", &h2, &m2, &s2), 3);
    EXPECT_EQ(minutes.out[m + at + 5], '\n');  // no seconds by default
    const int apart = (h2 * 3600 + m2 * 60 + s2) - (h1 * 3600 + m1 * 60);
    EXPECT_LE(std::abs(apart), 30);
  }
}

// A name served in a downloaded list that reads as RTF markup stays a name:
// in the text, in the RTF document, and in the sky's JSON.
TEST_F(ReportCommand, ANameThatLooksLikeMarkupStaysAName) {
  const std::string evil = "Evil}}}{\\fs300\\b BIG}{\\*\\x";
  std::string line = kComet;
  line.replace(0, evil.size(), evil);
  std::ofstream(dir_ / "cometes.dat", std::ios::binary) << line;
  const CommandRun text = Report("--object '" + evil + "'");
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find(evil + "\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" About comet " + evil), std::string::npos) << text.out;

  const std::filesystem::path rtf = dir_ / "evil.rtf";
  ASSERT_EQ(Report("--object '" + evil + "' --rtf '" + rtf.string() + "'").status, 0);
  const std::string document = ReadFile(rtf);
  EXPECT_EQ(document.substr(document.size() - 9), "\\par\\par}");  // not closed early
  const QString shown = orbisto::RtfToPlainText(document);
  EXPECT_EQ(shown.count(QString::fromStdString(evil)), 2) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Sun-comet distance")));

  const CommandRun sky =
      RunOrbisto("sky --at 2024-03-20T21:00:00 --utc-offset 1 --data '" + dir_.string() + "'");
  ASSERT_EQ(sky.status, 0) << sky.out;
  const QJsonDocument json =
      QJsonDocument::fromJson(QByteArray::fromStdString(sky.out.substr(sky.out.find('{'))));
  ASSERT_TRUE(json.isObject()) << sky.out;
  bool found = false;
  for (const QJsonValue& c : json.object().value(QStringLiteral("comets")).toArray())
    found = found || c.toObject().value(QStringLiteral("name")).toString().toStdString() == evil;
  EXPECT_TRUE(found) << sky.out;
}

TEST_F(ReportCommand, UnknownNameIsOneLineAndStatusTwo) {
  const CommandRun r = Report("--object Vulcan --rtf '" + (dir_ / "v.rtf").string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            "orbisto: unknown object 'Vulcan': no star, deep-sky object, planet, comet or asteroid "
            "of that name "
            "or number\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "v.rtf"));
}

// On the data folder: every kind of name the one-line find takes.
TEST(ReportCommandOnData, StarsDeepSkyAndCatalogueNumbers) {
  ORBISTO_SKIP_WITHOUT_DATA("sky2000/184.dat");
  ORBISTO_SKIP_WITHOUT_DATA("sac/50.dat");
  const auto report = [](const std::string& name) {
    return RunOrbisto(
        "report --at 2026-01-15T22:00:00 --utc-offset 0 --lat 48.85 --lon 2.35 --data '" +
        orbisto::test::DataFolder() + "' --object '" + name + "'");
  };
  struct Case {
    const char* name;
    const char* title;  // the report's first line
    const char* line;   // a line of its own
  };
  const Case cases[] = {
      {"Betelgeuse", "BETELGEUSE\n", "\n   SAO catalogue number : 113271\n"},
      {"alpha Ori", "BETELGEUSE\n", "\n   Flamsteed number : 58   Orion\n"},
      {"HD 39801", "BETELGEUSE\n", "\n   Bright Star Catalogue number : 2061\n"},
      {"SAO 113271", "BETELGEUSE\n", "\n   Magnitude (Sky2000): "},
      {"M 42", "NGC 1976\n", "\n   Object type : Bright nebula\n"},
      {"NGC 224", "NGC 224\n", "\n   Object type : Galaxy\n"},
      {"Jupiter", "Jupiter\n", "\n   Jupiter-Sun distance = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandRun r = report(c.name);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(c.title), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
  const CommandRun orion = report("Orion");
  EXPECT_EQ(orion.status, 2);
  EXPECT_EQ(orion.out, "orbisto: 'Orion' is a constellation: it has no report\n");
}

// Numbers no star carries: stars without a Flamsteed number hold 0, and a
// number past what the catalogues hold, or past what fits, names nothing.
TEST(ReportCommandOnData, NumbersOfNoStarAreUnknown) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  for (const char* name : {"0 Ori", "00 Ori", "000 Orionis", "4294967296 Ori", "4294967354 Ori",
                           "99999999999999999999 Ori", "999 Ori", "HR 0", "HR 99999",
                           "HD 4294967296", "HD 999999999"}) {
    SCOPED_TRACE(name);
    const CommandRun r = RunOrbisto(
        "report --at 2026-01-15T22:00:00 --utc-offset 0 --lat 48.85 --lon 2.35 --data '" +
        orbisto::test::DataFolder() + "' --object '" + name + "'");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out.rfind("orbisto: unknown object '" + std::string(name) + "'", 0), 0u) << r.out;
  }
}

TEST_F(ReportCommand, WritesRtfAndPdfFiles) {
  const std::filesystem::path rtf = dir_ / "moon.rtf", pdf = dir_ / "moon.pdf";
  const CommandRun r =
      Report("--object moon --rtf '" + rtf.string() + "' --pdf '" + pdf.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string text = ReadFile(rtf);
  EXPECT_EQ(text.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 9), "\\par\\par}");
  EXPECT_NE(text.find("\xB0"), std::string::npos);  // code page 1252
  EXPECT_EQ(ReadFile(pdf).rfind("%PDF-", 0), 0u);
  // No temporary file is left beside them.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 4);  // the two element lists, the RTF and the PDF
}

// A disk that fills up while the PDF is written (here a file-size limit that
// the command inherits) is a failure: status 2, and no file, whole or cut.
TEST_F(ReportCommand, AShortWriteIsAFailureAndLeavesNoFile) {
  // The whole document's size first; then a limit one byte short of it, so
  // that only the very last write comes up short.
  const std::filesystem::path whole = dir_ / "whole.pdf", pdf = dir_ / "jupiter.pdf";
  ASSERT_EQ(Report("--object jupiter --pdf '" + whole.string() + "'").status, 0);
  const auto size = std::filesystem::file_size(whole);
  std::filesystem::remove(whole);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = size - 1;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const CommandRun r = Report("--object jupiter --pdf '" + pdf.string() + "'");
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(r.status, 1) << r.out;  // a failure to write, not refused input
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 2);  // the two element lists only
}

// LibreOffice Writer's text export of our RTF equals our reader's text. It
// marks runs of spaces with U+2006 beside each space and starts with a byte
// order mark; both are taken out before comparing.
TEST_F(ReportCommand, LibreOfficeReadsTheSameText) {
  if (!orbisto::testing::HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
  for (const char* object : {"Sun", "Moon", "Jupiter", "1P/Halley", "Ceres"}) {
    SCOPED_TRACE(object);
    const std::string base = std::string(object) == "1P/Halley" ? "Halley" : object;
    const std::filesystem::path rtf = dir_ / (base + ".rtf");
    const CommandRun r =
        Report(std::string("--object '") + object + "' --rtf '" + rtf.string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    const QString theirs = LibreOfficeText(dir_, rtf);
    ASSERT_FALSE(theirs.isEmpty());
    EXPECT_EQ(theirs.toStdString(),
              orbisto::testing::WithoutClosingLineEnds(orbisto::RtfToPlainText(ReadFile(rtf)))
                  .toStdString());
  }
}

}  // namespace
