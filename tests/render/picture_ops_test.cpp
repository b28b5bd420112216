// Picture operations: what each does to the pixels, the raster combinations,
// and the one-sweep placement against the same steps done one by one.
#include "render/picture_ops.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

namespace orbisto {
namespace {

constexpr QRgb kRed = 0xFFC80000, kGreen = 0xFF00C800, kBlue = 0xFF0000C8, kWhite = 0xFFFFFFFF;

QImage Uniform(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A square picture with one colour per quadrant: red top-left, green
// top-right, blue bottom-left, white bottom-right.
QImage Quadrants(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  const int h = side / 2;
  QPainter p(&image);
  p.fillRect(0, 0, h, h, QColor::fromRgb(kRed));
  p.fillRect(h, 0, side - h, h, QColor::fromRgb(kGreen));
  p.fillRect(0, h, h, side - h, QColor::fromRgb(kBlue));
  p.fillRect(h, h, side - h, side - h, QColor::fromRgb(kWhite));
  return image;
}

// The colour at a quarter and three quarters of the picture's sides.
struct QuadrantColours {
  QRgb topLeft, topRight, bottomLeft, bottomRight;
};
QuadrantColours Sample(const QImage& img, int left = 0, int top = 0, int side = -1) {
  if (side < 0) side = img.width();
  const int a = left + side / 4, b = left + 3 * side / 4, c = top + side / 4,
            d = top + 3 * side / 4;
  return {img.pixel(a, c), img.pixel(b, c), img.pixel(a, d), img.pixel(b, d)};
}

void ExpectQuadrants(const QuadrantColours& q, QRgb tl, QRgb tr, QRgb bl, QRgb br) {
  EXPECT_EQ(q.topLeft, tl);
  EXPECT_EQ(q.topRight, tr);
  EXPECT_EQ(q.bottomLeft, bl);
  EXPECT_EQ(q.bottomRight, br);
}

TEST(PictureOps, TurnsClockwiseOnTheScreenAndFlipsTopToBottom) {
  const QImage q = Quadrants(64);
  ExpectQuadrants(Sample(Rotated(q, 0)), kRed, kGreen, kBlue, kWhite);
  // Clockwise: the top-left quadrant goes to the top right.
  ExpectQuadrants(Sample(Rotated(q, 90)), kBlue, kRed, kWhite, kGreen);
  ExpectQuadrants(Sample(Rotated(q, 180)), kWhite, kBlue, kGreen, kRed);
  ExpectQuadrants(Sample(Rotated(q, -90)), kGreen, kWhite, kRed, kBlue);
  ExpectQuadrants(Sample(FlippedVertically(q)), kBlue, kWhite, kRed, kGreen);

  // The turned picture keeps its size; what leaves the square is lost and
  // the corners it uncovers are black.
  const QImage turned = Rotated(q, 45);
  EXPECT_EQ(turned.size(), q.size());
  EXPECT_EQ(turned.pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(turned.pixel(63, 63), 0xFF000000u);
}

TEST(PictureOps, RescalesDarkensAndCrops) {
  const QImage q = Quadrants(64);
  const QImage small = Rescaled(q, 16, 8);
  EXPECT_EQ(small.size(), QSize(16, 8));
  EXPECT_EQ(small.format(), QImage::Format_RGB32);
  EXPECT_EQ(qRed(small.pixel(2, 1)), 200);

  QImage grey = Uniform(8, 8, qRgb(200, 100, 40));
  Darken(grey, 4.0);
  EXPECT_EQ(grey.pixel(3, 3), qRgb(50, 25, 10));
  Darken(grey, 1.0);  // no change at 1 or less
  EXPECT_EQ(grey.pixel(3, 3), qRgb(50, 25, 10));

  const QImage part = Cropped(q, QRect(40, -10, 100, 20));  // clipped to the picture
  EXPECT_EQ(part.size(), QSize(24, 10));
  EXPECT_EQ(part.pixel(5, 5), kGreen);
}

TEST(PictureOps, CombinesByCopyOrAndAndAdd) {
  struct Case {
    RasterOp op;
    QRgb chart, picture, expected;
  };
  const Case cases[] = {
      {RasterOp::kCopy, qRgb(10, 20, 30), qRgb(1, 2, 3), qRgb(1, 2, 3)},
      {RasterOp::kOr, qRgb(0x50, 0x0F, 0x00), qRgb(0x0A, 0xF0, 0x00), qRgb(0x5A, 0xFF, 0x00)},
      {RasterOp::kOr, qRgb(70, 80, 90), qRgb(0, 0, 0), qRgb(70, 80, 90)},  // black adds nothing
      {RasterOp::kAnd, qRgb(0x5A, 0xFF, 0x33), qRgb(0x0F, 0xF0, 0xFF), qRgb(0x0A, 0xF0, 0x33)},
      {RasterOp::kAnd, qRgb(70, 80, 90), qRgb(255, 255, 255), qRgb(70, 80, 90)},  // white keeps
      {RasterOp::kAdd, qRgb(160, 200, 255), qRgb(97, 97, 97), qRgb(255, 255, 255)},
      {RasterOp::kAdd, qRgb(10, 20, 30), qRgb(5, 6, 7), qRgb(15, 26, 37)},
  };
  for (const Case& c : cases) {
    QImage chart = Uniform(6, 6, c.chart);
    CombinePicture(chart, QPoint(1, 1), Uniform(3, 3, c.picture), QRect(0, 0, 3, 3), c.op);
    EXPECT_EQ(chart.pixel(2, 2), c.expected) << static_cast<int>(c.op);
    EXPECT_EQ(chart.pixel(0, 0), c.chart) << "outside the copy";
    EXPECT_EQ(chart.pixel(4, 4), c.chart) << "outside the copy";
  }
}

TEST(PictureOps, SourceColumnsOutsideThePictureContributeNothing) {
  QImage chart = Uniform(10, 4, qRgb(9, 9, 9));
  QImage picture = Uniform(4, 4, qRgb(200, 0, 0));
  // Source columns -3..6 of a 4-column picture, laid at x = 0: only columns
  // 0..3 exist and land at chart columns 3..6.
  CombinePicture(chart, QPoint(0, 0), picture, QRect(-3, 0, 10, 4), RasterOp::kCopy);
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(chart.pixel(x, 1), x >= 3 && x <= 6 ? qRgb(200, 0, 0) : qRgb(9, 9, 9)) << x;
  // Nothing at all when the source lies wholly outside, or the target does.
  CombinePicture(chart, QPoint(0, 0), picture, QRect(4000, 0, 10, 4), RasterOp::kCopy);
  CombinePicture(chart, QPoint(-50, 0), picture, QRect(0, 0, 4, 4), RasterOp::kCopy);
  EXPECT_EQ(chart.pixel(0, 1), qRgb(9, 9, 9));
}

// The one-sweep placement does what the separate steps do, for turns in both
// senses, with and without the flip.
TEST(PictureOps, PlacementMatchesTheStepsOneByOne) {
  const QImage q = Quadrants(128);
  const ScaledPicture scaled(q);
  const struct {
    double degrees;
    bool flip;
  } cases[] = {{0, false}, {90, false}, {-90, true}, {180, true}, {30, false}, {-135, true}};
  for (const auto& c : cases) {
    QImage stepwise = Rotated(Rescaled(q, 60, 60), c.degrees);
    if (c.flip) stepwise = FlippedVertically(stepwise);
    Darken(stepwise, 2.0);
    QImage expected = Uniform(100, 100, qRgb(0, 0, 0));
    CombinePicture(expected, QPoint(20, 10), stepwise, stepwise.rect(), RasterOp::kOr);

    QImage placed = Uniform(100, 100, qRgb(0, 0, 0));
    Placement p = CentredSquare(50, 40, 60);
    p.degrees = c.degrees;
    p.flip = c.flip;
    p.darken = 2.0;
    DrawPlacedPicture(placed, scaled, p, RasterOp::kOr, placed.rect());

    // Compare away from the quadrant boundaries.
    for (int y = 14; y < 70; y += 7)
      for (int x = 24; x < 80; x += 7) {
        const double u = x + 0.5 - 50, v = y + 0.5 - 40;
        if (std::fabs(u) < 4 || std::fabs(v) < 4 || std::hypot(u, v) > 26) continue;
        const QRgb e = expected.pixel(x, y), g = placed.pixel(x, y);
        EXPECT_NEAR(qRed(g), qRed(e), 8) << c.degrees << " at " << x << "," << y;
        EXPECT_NEAR(qGreen(g), qGreen(e), 8) << c.degrees << " at " << x << "," << y;
        EXPECT_NEAR(qBlue(g), qBlue(e), 8) << c.degrees << " at " << x << "," << y;
      }
  }
}

// The Moon at a high zoom is a picture thousands of pixels wide, mostly
// outside the window: only the chart's pixels are visited, and each shows the
// part of the picture that lies there.
TEST(PictureOps, APictureFarLargerThanTheChartFillsItWithItsMiddle) {
  const ScaledPicture scaled(Quadrants(256));
  QImage chart = Uniform(100, 80, qRgb(0, 0, 0));
  DrawPlacedPicture(chart, scaled, CentredSquare(50, 40, 1000), RasterOp::kCopy, chart.rect());
  ExpectQuadrants(
      {chart.pixel(10, 10), chart.pixel(90, 10), chart.pixel(10, 70), chart.pixel(90, 70)}, kRed,
      kGreen, kBlue, kWhite);
  // A clip keeps it out of the rest.
  QImage clipped = Uniform(100, 80, qRgb(1, 1, 1));
  DrawPlacedPicture(clipped, scaled, CentredSquare(50, 40, 1000), RasterOp::kCopy,
                    QRect(0, 0, 50, 80));
  EXPECT_EQ(clipped.pixel(10, 10), kRed);
  EXPECT_EQ(clipped.pixel(60, 10), qRgb(1, 1, 1));
}

// Halvings are picked so that a picture drawn small is an average of its
// pixels rather than a sample of a few.
TEST(PictureOps, SmallDrawingsUseTheHalvings) {
  QImage stripes(256, 256, QImage::Format_RGB32);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      stripes.setPixel(x, y, x % 2 ? qRgb(200, 200, 200) : qRgb(0, 0, 0));
  const ScaledPicture scaled(stripes);
  EXPECT_EQ(scaled.ForSize(300, 300).width(), 256);
  EXPECT_EQ(scaled.ForSize(100, 100).width(), 128);
  EXPECT_EQ(scaled.ForSize(1, 1).width(), 4);
  QImage chart = Uniform(20, 20, qRgb(0, 0, 0));
  DrawPlacedPicture(chart, scaled, CentredSquare(10, 10, 16), RasterOp::kCopy, chart.rect());
  EXPECT_NEAR(qRed(chart.pixel(10, 10)), 100, 12);
  EXPECT_NEAR(qRed(chart.pixel(5, 7)), 100, 12);
}

// Places far outside the chart, where a sum of coordinates no longer fits an
// int, draw nothing and touch nothing; places just off its edges still draw
// the part that shows.
TEST(PictureOps, PlacesFarOffTheChartDrawNothing) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const QImage picture = Uniform(300, 200, kWhite);
  const QPoint points[] = {
      {0, kMin},      {0, kMax},      {kMin, 0}, {kMax, kMax}, {kMin + 5, kMin + 5},
      {kMax - 10, 0}, {0, kMax - 209}};
  const QRect sources[] = {picture.rect(), QRect(0, 0, 400, 534), QRect(-100, -100, 700, 700)};
  for (const QPoint& at : points) {
    for (const QRect& source : sources) {
      QImage chart = Uniform(40, 30, kBlue);
      CombinePicture(chart, at, picture, source, RasterOp::kCopy);
      CombineOrThenAnd(chart, at, picture, picture, source);
      EXPECT_EQ(chart, Uniform(40, 30, kBlue)) << at.x() << "," << at.y();
    }
  }
  const double places[] = {1e300, -1e300, 3e9, -3e9, std::nan(""), kMax, kMin};
  const ScaledPicture scaled(picture);
  for (double v : places) {
    for (int axis = 0; axis < 2; ++axis) {
      QImage chart = Uniform(40, 30, kBlue);
      Placement p;
      (axis == 0 ? p.left : p.top) = v;
      p.width = kMax;
      p.height = 50;
      DrawPlacedPicture(chart, scaled, p, RasterOp::kCopy, chart.rect());
      p.degrees = 30;
      DrawPlacedPicture(chart, scaled, p, RasterOp::kCopy, chart.rect());
      // Only a placement that reaches back onto the chart may draw.
      if (v < 0 && v > -static_cast<double>(kMax)) continue;
      EXPECT_EQ(chart, Uniform(40, 30, kBlue)) << v << " axis " << axis;
    }
  }
  // One row and one column hang onto the chart at its far corner.
  QImage chart = Uniform(40, 30, kBlue);
  CombinePicture(chart, QPoint(39, 29), picture, picture.rect(), RasterOp::kCopy);
  EXPECT_EQ(chart.pixel(39, 29), kWhite);
  EXPECT_EQ(chart.pixel(38, 29), kBlue);
  EXPECT_EQ(chart.pixel(39, 28), kBlue);
  chart = Uniform(40, 30, kBlue);
  CombineOrThenAnd(chart, QPoint(-299, -199), picture, picture, picture.rect());
  EXPECT_EQ(chart.pixel(0, 0), kWhite);
  EXPECT_EQ(chart.pixel(1, 0), kBlue);
}

TEST(PictureOps, FadesAPhotographIntoACircle) {
  QImage photo = Uniform(100, 100, qRgb(200, 200, 200));
  FadeOutsideCircle(photo, 0.8, 1.0);
  EXPECT_EQ(photo.pixel(50, 50), qRgb(200, 200, 200));
  EXPECT_EQ(photo.pixel(50 + 35, 50), qRgb(200, 200, 200));  // inside 0.8 of the half side
  EXPECT_LT(qRed(photo.pixel(50 + 45, 50)), 200);
  EXPECT_GT(qRed(photo.pixel(50 + 45, 50)), 0);
  EXPECT_EQ(photo.pixel(0, 0), qRgb(0, 0, 0));  // the corners go
  EXPECT_LE(qRed(photo.pixel(99, 50)), 2);      // and the rim
}

}  // namespace
}  // namespace orbisto
