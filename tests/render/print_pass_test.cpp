// The printed chart, drawn on a white picture standing in for the page: paper
// stays white, no picture is laid, star diameters follow the print factor,
// and a star lands where the page's mapping of the window puts it.
#include "render/print_pass.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "chart_fixture.h"
#include "page_checks.h"
#include "render/page_layout.h"

namespace orbisto::test {
namespace {

constexpr double kDeg = SkyState::degToRad;

QImage PrintedChart(ChartFixture& f, int width, int height, double factor) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  PrintChartPage(p, QSizeF(width, height), f.sky(), f.view, &f.catalogues(), f.options(), f.inputs,
                 factor);
  return page;
}

// A 400 x 300 window on a page 1210 pixels wide: k = 3.
constexpr int kPageWidth = 1210, kPageHeight = 900;

TEST(PrintPass, PaperStaysWhiteWhereTheScreenIsBlackOrBlue) {
  for (bool daylight : {false, true}) {
    ChartFixture f;
    f.options().naturalSkyColors = daylight;
    f.sky().bodies[kSun].altitude = (daylight ? 30 : -30) * kDeg;
    f.sky().sunMoonSeparation = 50;
    const QImage screen = f.Render();
    const QRgb sky = screen.pixel(20, 20) & 0xFFFFFF;
    EXPECT_EQ(sky == 0, !daylight) << "the screen's sky: black at night, blue by day";
    const PageLayout page = PageLayout::For(kPageWidth, kPageHeight, 400);
    const QImage printed = PrintedChart(f, kPageWidth, kPageHeight, 1);
    const QPointF at = page.Map(20, 20);
    EXPECT_FALSE(Inked(printed, static_cast<int>(at.x()), static_cast<int>(at.y()))) << daylight;
    // Outside the chart box too, but for the frame and the caption.
    EXPECT_FALSE(Inked(printed, 2, 2));
    EXPECT_TRUE(Inked(printed, page.Left(), 300)) << "the frame";
  }
}

TEST(PrintPass, NoPictureOnPaperABrightStarIsARingedDisc) {
  ChartFixture f;
  f.options().realisticStars = true;
  f.options().starColors = false;
  StarRecord& sirius = f.AddBrightStar(180, 60, -1.46, "A1V");
  double x, y;
  f.view.ProjectToScreen(sirius.azimuth, sirius.altitude, x, y);
  const QImage screen = f.Render();
  // On the screen a glow picture, wider than the disc would be.
  const int sx = static_cast<int>(std::round(x)), sy = static_cast<int>(std::round(y));
  EXPECT_GT(LitPixels(screen, sx - 6, sy - 6, sx + 6, sy + 6), 20);

  const PageLayout page = PageLayout::For(kPageWidth, kPageHeight, 400);
  const QImage printed = PrintedChart(f, kPageWidth, kPageHeight, 1);
  const QPointF at = page.Map(std::round(x), std::round(y));
  const int px = static_cast<int>(at.x()), py = static_cast<int>(at.y());
  // s = 1.5^(1.46 / 2.5) x 5.5 = 6.95; printed 3 x 6.95 = 21 pixels across.
  const double s = std::pow(1.5, 1.46 / 2.5) * 5.5;
  EXPECT_NEAR(OutlineWidth(printed, px, py), std::round(3 * s), 2);
  EXPECT_FALSE(Inked(printed, px, py)) << "white inside its grey ring";
  // Nothing of a glow around it: white a few pixels beyond the ring.
  for (int a = 0; a < 360; a += 15) {
    const double r = 3 * s / 2 + 4;
    EXPECT_FALSE(Inked(printed, static_cast<int>(px + r * std::cos(a * kDeg)),
                       static_cast<int>(py + r * std::sin(a * kDeg))))
        << a;
  }
}

// A star of magnitude 1 at a known place, printed on landscape and portrait
// pages with three factors: its disc centred where the page maps its window
// position, its diameter s x factor x k rounded.
TEST(PrintPass, StarsWhereThePageMapsThemSizedByThePrintFactor) {
  struct Case {
    int width, height;
    double factor;
  };
  const Case cases[] = {{1210, 900, 1}, {1210, 900, 2}, {1010, 1400, 1.5}, {1210, 900, 0.1}};
  for (const Case& c : cases) {
    ChartFixture f;
    f.options().starColors = false;
    StarRecord& star = f.AddBrightStar(185, 62, 1.0, "A0");
    double x, y;
    ASSERT_GT(f.view.ProjectToScreen(star.azimuth, star.altitude, x, y), 0);
    const PageLayout page = PageLayout::For(c.width, c.height, 400);
    const QImage printed = PrintedChart(f, c.width, c.height, c.factor);
    const QPointF at = page.Map(std::round(x), std::round(y));
    ASSERT_TRUE(page.Inside(at.x(), at.y()));
    const double s = 5.5 / 1.5;  // star scale 2.5 x zoom 1 + 3, magnitude 1
    const double d = std::round(s * c.factor * page.k);
    const int px = static_cast<int>(at.x()), py = static_cast<int>(at.y());
    if (d > 1) {
      EXPECT_NEAR(OutlineWidth(printed, px, py, static_cast<int>(d)), d, 1.5)
          << c.factor << " on " << c.width;
      // Centred: as far to the ring on the left as on the right.
      int left = 0, right = 0;
      while (!Inked(printed, px - left, py) && left < 40) ++left;
      while (!Inked(printed, px + right, py) && right < 40) ++right;
      EXPECT_LE(std::abs(left - right), 2) << c.factor << " on " << c.width;
    } else {
      // Below two printer pixels: one dot, darker for a brighter star.
      EXPECT_TRUE(Inked(printed, px, py)) << c.factor;
    }
  }
}

// Puts the body alone above the horizon, 20 pixels across at zoom 1, high in
// the south; returns where the page maps it.
QPointF AloneOnTheMeridian(ChartFixture& f, int body, const PageLayout& page) {
  for (BodyState& b : f.sky().bodies) b.altitude = -0.5;
  BodyState& b = f.sky().bodies[body];
  b.azimuth = 180 * kDeg;
  b.altitude = 60 * kDeg;
  b.apparentDiameter = 0.02;
  double x = 0, y = 0;
  EXPECT_GT(f.view.ProjectToScreen(b.azimuth, b.altitude, x, y), 0);
  return page.Map(std::round(x), std::round(y));
}

// A planet larger than its star-like disc is a picture on the screen; on
// paper, a black disc of its true size, where the page maps it.
TEST(PrintPass, APlanetPrintsAsABlackDiscOfItsTrueSize) {
  ChartFixture f;
  const PageLayout page = PageLayout::For(kPageWidth, kPageHeight, 400);
  const QPointF at = AloneOnTheMeridian(f, kJupiter, page);
  f.sky().bodies[kJupiter].magnitude = -2.5;  // star-like 8.25 pixels, under its 20
  const QImage printed = PrintedChart(f, kPageWidth, kPageHeight, 1);
  for (int d : {0, -20, 20}) {
    EXPECT_EQ(printed.pixel(static_cast<int>(at.x()) + d, static_cast<int>(at.y())) & 0xFFFFFF, 0u)
        << d;
  }
  EXPECT_FALSE(Inked(printed, static_cast<int>(at.x()) + 36, static_cast<int>(at.y()) + 36));
}

// The Moon on paper: no phase picture, but its outline and its dark half
// drawn, where the page maps it.
TEST(PrintPass, TheMoonPrintsItsOutlineAndItsDarkPart) {
  ChartFixture f;
  SkyState& s = f.sky();
  const PageLayout page = PageLayout::For(kPageWidth, kPageHeight, 400);
  const QPointF at = AloneOnTheMeridian(f, kMoon, page);
  BodyState& moon = s.bodies[kMoon];
  moon.illumination = 0.5;
  moon.eclipticLongitude = s.earthLongitude - SkyState::halfPi;  // a quarter
  s.sunMoonSeparation = 90;
  const QImage printed = PrintedChart(f, kPageWidth, kPageHeight, 1);
  // Inside the 30-pixel radius: part grey (the dark half), part white.
  int grey = 0, white = 0;
  for (int dy = -25; dy <= 25; ++dy)
    for (int dx = -25; dx <= 25; ++dx) {
      if (dx * dx + dy * dy > 25 * 25) continue;
      const QRgb c =
          printed.pixel(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy) & 0xFFFFFF;
      grey += c == 0x969696;
      white += c == 0xFFFFFF;
    }
  EXPECT_GT(grey, 500);
  EXPECT_GT(white, 500);
  EXPECT_FALSE(Inked(printed, static_cast<int>(at.x()) + 40, static_cast<int>(at.y())));
}

}  // namespace
}  // namespace orbisto::test
