// The headless `render` command: its option errors, and one chart written to a
// PNG file of the size asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/run_orbisto.h"
#include "test_data.h"

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

TEST(RenderCommand, BadOptionsGiveOneLineAndStatus2) {
  const char* bad[] = {"",  // --out is required
                       "--out x.png --size 0x10",
                       "--out x.png --size big",
                       "--out x.png --projection 4",
                       "--out x.png --zoom -1",
                       "--out x.png --azimuth 10",  // without --tilt
                       "--out x.png --azimuth 10 --tilt 5 --centre-az 1 --centre-alt 2",
                       "--out x.png --centre-alt 91 --centre-az 0",
                       "--out x.png --lat 95",
                       "--out x.png --bogus",
                       "--out x.png --page a3",
                       "--out x.png --print-star-factor 101",
                       "--solar-system --out x.png --azimuth 0 --tilt 190",
                       "--solar-system --out x.png --centre-az 0 --centre-alt 10"};
  for (const char* a : bad) {
    const CommandRun r = RunOrbisto(std::string("render ") + a);
    EXPECT_EQ(r.status, 2) << a << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << a << ": " << r.out;
  }
}

// Bad values refused before anything is drawn: status 2, one line, and no
// picture (nor a temporary file) left where the output would have gone; a
// picture already there stays as it was.
TEST(RenderCommand, BadInputsLeaveNoFileBehind) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("orbisto-render-bad-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "x.png").string(), kept = (dir / "kept.png").string();
  const char* bad[] = {"--size 4294967297x1",
                       "--size 1x4294967297",
                       "--size -1x10",
                       "--size 20001x10",
                       "--size 10x10x10",
                       "--size 0x0",
                       "--size 1e3x10",
                       "--at 2024-01-01T00:00:nan",
                       "--at 2024-02-31T21:00:00",
                       "--at 99999999999-01-15T21:00:00",
                       "--zoom nan",
                       "--zoom inf",
                       "--star-size 1e300",
                       "--centre-az nan --centre-alt 0",
                       "--tilt -90 --azimuth nan",
                       "--data /nonexistent",
                       "--config /nonexistent.cfg",
                       "--config /etc/hostname"};
  for (const char* a : bad) {
    for (const std::string& target : {out, kept}) {
      { std::ofstream(kept, std::ios::binary) << "a good old picture"; }
      const CommandRun r = RunOrbisto("render " + std::string(a) + " --out " + target);
      EXPECT_EQ(r.status, 2) << a << ": " << r.out;
      EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << a << ": " << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << a;
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a good old picture") << a;
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1) << a;  // kept.png alone
  }
  std::filesystem::remove_all(dir);
}

// Looking straight up and straight down, where the gnomonic horizon runs off
// to infinity, in every projection and either mirror.
TEST(RenderCommand, ZenithAndNadir) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("orbisto-zenith-" + std::to_string(getpid()) + ".png"))
                              .string();
  for (const char* pointing : {"--centre-az 0 --centre-alt 90", "--centre-az 0 --centre-alt -90",
                               "--azimuth 0 --tilt -90"}) {
    for (const char* view :
         {"--projection 1", "--projection 2 --invert-h", "--projection 3 --invert-v",
          "--projection 3 --invert-h --invert-v", "--projection 3"}) {
      const CommandRun r =
          RunOrbisto(std::string("render --at 2024-01-15T21:00:00 --utc-offset 1 --size 320x200 ") +
                     pointing + " " + view + " --natural-colors --out " + out);
      EXPECT_EQ(r.status, 0) << pointing << " " << view << ": " << r.out;
      EXPECT_FALSE(QImage(QString::fromStdString(out)).isNull()) << pointing << " " << view;
      std::filesystem::remove(out);
    }
  }
}

TEST(RenderCommand, WritesAChartOfTheRequestedSize) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("orbisto-render-" + std::to_string(getpid()) + ".png"))
                              .string();
  const CommandRun r =
      RunOrbisto("render --at 2024-01-15T21:00:00 --utc-offset 1 --size 400x300 --out " + out);
  ASSERT_EQ(r.status, 0) << r.out;
  QImage img(QString::fromStdString(out));
  std::filesystem::remove(out);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(400, 300));
  // A winter evening sky to the south: stars and lines, not a blank picture.
  int lit = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) lit += qGray(img.pixel(x, y)) > 40;
  EXPECT_GT(lit, 200);
}

// The solar-system view as a picture and as a printed page: the Sun's halo at
// the centre of the picture, the page a vector PDF of the paper asked for,
// across the page for a window wider than tall.
TEST(RenderCommand, SolarSystemViewAndItsPrintedPage) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string png = (dir / ("orbisto-solar-" + std::to_string(getpid()) + ".png")).string();
  const std::string pdf = (dir / ("orbisto-solar-" + std::to_string(getpid()) + ".pdf")).string();
  for (const char* page : {"", "--page letter"}) {
    const CommandRun r =
        RunOrbisto(std::string("render --at 2024-01-15T21:00:00 --utc-offset 1 --size 400x300 "
                               "--solar-system --azimuth 30 --tilt 45 ") +
                   page + " --out " + png + " --pdf " + pdf);
    ASSERT_EQ(r.status, 0) << r.out;
    QImage img(QString::fromStdString(png));
    ASSERT_EQ(img.size(), QSize(400, 300));
    EXPECT_GT(qGray(img.pixel(200, 150)), 100) << "the Sun";
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // Landscape A4 or letter, in points.
    EXPECT_NE(bytes.find(*page ? "/MediaBox [0 0 792.0" : "/MediaBox [0 0 842.0"),
              std::string::npos)
        << page;
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos) << "no picture on paper";
  }
  std::filesystem::remove(png);
  std::filesystem::remove(pdf);
}

// The printed chart: a one-page vector PDF, with the stars and lines as paths
// and text, no picture, whatever the screen would lay (landscape, glows).
TEST(RenderCommand, PrintsTheChartOnOnePage) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::string pdf = (std::filesystem::temp_directory_path() /
                           ("orbisto-chart-" + std::to_string(getpid()) + ".pdf"))
                              .string();
  const CommandRun r = RunOrbisto(
      "render --at 2024-01-15T21:00:00 --utc-offset 1 --size 640x400 "
      "--natural-colors --print-star-factor 2 --pdf " +
      pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(pdf);
  EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
  EXPECT_NE(bytes.find("/MediaBox [0 0 842.0"), std::string::npos) << "A4 across";
  EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos) << "no picture on paper";
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
       at = bytes.find("/Type /Page\n", at + 1))
    ++pages;
  EXPECT_EQ(pages, 1u);
}

}  // namespace
