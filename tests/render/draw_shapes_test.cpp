// Clipped lines, turned ellipses and phase shapes, by their geometry and by the
// pixels they leave.
#include "render/draw_shapes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace orbisto {
namespace {

constexpr double kPi = std::numbers::pi;

struct ClipCase {
  const char* what;
  double x1, y1, x2, y2;
  bool visible;
  long long cx1, cy1, cx2, cy2;
};

TEST(ClipSegment, ClipsToTheWindowRectangle) {
  // Window 0, 0, 100, 80.
  const ClipCase cases[] = {
      {"horizontal, left end outside", -50, 10, 50, 10, true, 0, 10, 50, 10},
      {"vertical, top end outside", 5, -20, 5, 20, true, 5, 0, 5, 20},
      {"entirely left", -50, 10, -5, 70, false, 0, 0, 0, 0},
      {"entirely right", 150, 10, 101, 70, false, 0, 0, 0, 0},
      {"entirely above", 10, -1, 90, -50, false, 0, 0, 0, 0},
      {"entirely below", 10, 81, 90, 200, false, 0, 0, 0, 0},
      {"inside, untouched", 10, 10, 90, 70, true, 10, 10, 90, 70},
      {"diagonal through two edges", -10, -10, 110, 110, true, 0, 0, 80, 80},
      {"right end clipped, truncated toward zero", 50, 10, 150, 13, true, 50, 10, 100, 11},
      {"bottom end clipped", 20, 40, 60, 120, true, 20, 40, 40, 80},
      {"both ends across opposite edges", 50, -100, 50, 300, true, 50, 0, 50, 80},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ClippedSegment s = ClipSegment(c.x1, c.y1, c.x2, c.y2, 0, 0, 100, 80);
    ASSERT_EQ(s.visible, c.visible);
    if (!c.visible) continue;
    EXPECT_EQ(s.x1, c.cx1);
    EXPECT_EQ(s.y1, c.cy1);
    EXPECT_EQ(s.x2, c.cx2);
    EXPECT_EQ(s.y2, c.cy2);
  }
}

TEST(ClipSegment, FarGnomonicEndsDoNotOverflow) {
  const ClippedSegment s = ClipSegment(640, 400, 3e15, 1e15, 0, 0, 1280, 800);
  ASSERT_TRUE(s.visible);
  EXPECT_EQ(s.x2, 1280);
  EXPECT_NEAR(static_cast<double>(s.y2), 400 + (1280 - 640) / 3.0, 1.0);
}

TEST(DrawClippedLine, DrawsOnlyInsideTheRectangle) {
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter p(&img);
    p.setPen(QPen(Qt::white, 1));
    // A chart box smaller than the picture, as on a printed page.
    DrawClippedLine(p, -100, 20, 200, 20, 10, 0, 50, 40);
  }
  EXPECT_EQ(img.pixel(9, 20), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(10, 20), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(30, 20), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(50, 20), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(51, 20), qRgb(0, 0, 0));
}

TEST(RotatedEllipse, VertexCountFollowsTheSemiAxes) {
  const struct {
    int l, t, r, b;
    size_t n;
  } cases[] = {
      {0, 0, 3, 1, 0},       // integer semi-axis 0 across
      {0, 0, 1, 30, 0},      // and along
      {0, 0, 6, 4, 5},       // 3 + 2
      {0, 0, 200, 100, 20},  // capped
      {100, 50, 0, 0, 20},   // a box given backwards is the same ellipse
  };
  for (const auto& c : cases)
    EXPECT_EQ(RotatedEllipseVertices(c.l, c.t, c.r, c.b, 0.3).size(), c.n);
}

TEST(RotatedEllipse, VerticesLieOnTheTurnedEllipse) {
  // A 200 x 100 box turned by 90 degrees stands upright: semi-axes 50 across, 100 along y.
  const std::vector<QPoint> v = RotatedEllipseVertices(0, 0, 200, 100, kPi / 2);
  ASSERT_EQ(v.size(), 20u);
  for (const QPoint& p : v) {
    const double u = (p.x() - 100) / 50.0, w = (p.y() - 50) / 100.0;
    EXPECT_NEAR(u * u + w * w, 1.0, 0.05) << p.x() << "," << p.y();
  }
  // The last vertex closes the turn at t = 2 pi: on the long axis.
  EXPECT_EQ(v.back(), QPoint(100, 150));
}

TEST(RotatedEllipse, FillsWithTheBrushAndOutlinesWithThePen) {
  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter p(&img);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(QColor(0, 255, 0));
    DrawRotatedEllipse(p, 10, 30, 90, 70, 0.0);
  }
  EXPECT_EQ(img.pixel(50, 50), qRgb(0, 255, 0));
  EXPECT_EQ(img.pixel(50, 20), qRgb(0, 0, 0));  // outside across the short axis
  EXPECT_EQ(img.pixel(5, 50), qRgb(0, 0, 0));
}

TEST(PhaseShape, VertexCounts) {
  const struct {
    double r;
    size_t n;
  } cases[] = {{100, 95}, {48, 95}, {10.7, 19}, {1, 1}, {0.99, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(PhaseShapeVertices(50, 50, c.r, 0.5, 0, 1, 1).size(), c.n) << c.r;
}

// Counts lit pixels left and right of x = 50 in a phase shape drawn at (50, 50).
std::pair<int, int> LitHalves(double k, double angle, double sign) {
  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    DrawPhaseShape(p, 50, 50, 40, k, angle, sign, 1.0);
  }
  int left = 0, right = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (img.pixel(x, y) == qRgb(255, 255, 255)) (x < 50 ? left : right)++;
  return {left, right};
}

TEST(PhaseShape, HalfDiscLitOnTheSideTheSignChooses) {
  // Angle 0: the cusp line is vertical, so a half disc fills one side of x = 50.
  const auto [l1, r1] = LitHalves(0.5, 0, 1);
  const auto [l2, r2] = LitHalves(0.5, 0, -1);
  const double halfDisc = kPi * 40 * 40 / 2;
  EXPECT_NEAR(std::max(l1, r1), halfDisc, 0.1 * halfDisc);
  EXPECT_LT(std::min(l1, r1), 0.05 * halfDisc);
  // The other sign lights the other side.
  EXPECT_EQ(l1 > r1, r2 > l2);
}

TEST(PhaseShape, FullAndCrescentAreas) {
  const double disc = kPi * 40 * 40;
  const auto [fl, fr] = LitHalves(0.0, 0, 1);  // k = 0: the whole disc
  EXPECT_NEAR(fl + fr, disc, 0.08 * disc);
  const auto [cl, cr] = LitHalves(0.9, 0, 1);  // thin crescent: (1 - 0.8) / 2 of the disc
  EXPECT_NEAR(cl + cr, 0.1 * disc, 0.05 * disc);
}

}  // namespace
}  // namespace orbisto
