// The headless `render` command: its option errors, and one chart written to a
// PNG file of the size asked for.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "app/run_orbisto.h"

namespace {

using orbisto::testing::CommandRun;
using orbisto::testing::RunOrbisto;

TEST(RenderCommand, BadOptionsGiveOneLineAndStatus2) {
  const char* bad[] = {"",  // --out is required
                       "--out x.png --size 0x10",   "--out x.png --size big",
                       "--out x.png --projection 4", "--out x.png --zoom -1",
                       "--out x.png --azimuth 10",  // without --tilt
                       "--out x.png --azimuth 10 --tilt 5 --centre-az 1 --centre-alt 2",
                       "--out x.png --centre-alt 91 --centre-az 0", "--out x.png --lat 95",
                       "--out x.png --bogus"};
  for (const char* a : bad) {
    const CommandRun r = RunOrbisto(std::string("render ") + a);
    EXPECT_EQ(r.status, 2) << a << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << a << ": " << r.out;
  }
}

TEST(RenderCommand, WritesAChartOfTheRequestedSize) {
  if (!std::filesystem::exists(std::filesystem::path(ORBISTO_DATA_DIR) / "bsc5" / "50.dat"))
    GTEST_SKIP() << "no bright-star catalogue in " << ORBISTO_DATA_DIR;
  const std::string out =
      (std::filesystem::temp_directory_path() / ("orbisto-render-" + std::to_string(getpid()) + ".png"))
          .string();
  const CommandRun r = RunOrbisto("render --at 2024-01-15T21:00:00 --utc-offset 1 --size 400x300 --out " + out);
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

}  // namespace
