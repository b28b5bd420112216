// Reference lines and constellations, read from the pixels they leave.
#include "render/reference_lines.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "chart_fixture.h"
#include "render/reference_tables.h"

namespace orbisto {
namespace {

using test::AnyPixelNear;
using test::ChartFixture;
using test::LitPixels;

constexpr double kDeg = SkyState::degToRad;

// Counts the pixels of exactly one colour in a rectangle.
int PixelsOf(const QImage& img, QColor c, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(0, top); y <= std::min(img.height() - 1, bottom); ++y)
    for (int x = std::max(0, left); x <= std::min(img.width() - 1, right); ++x)
      if (QColor(img.pixel(x, y)) == c) ++n;
  return n;
}

TEST(HorizonCut, CrossesTheHorizonNextToTheLowEndNotAcrossTheSky) {
  const double a = HorizonCrossingAzimuth(359 * kDeg, 5 * kDeg, 3 * kDeg, -2 * kDeg);
  EXPECT_NEAR(a / kDeg, 361.857, 0.001);
  // Plain pieces interpolate linearly in azimuth and altitude.
  EXPECT_NEAR(HorizonCrossingAzimuth(100 * kDeg, 10 * kDeg, 120 * kDeg, -10 * kDeg) / kDeg, 110,
              1e-9);
  // A piece along one azimuth meets the horizon at that azimuth.
  EXPECT_NEAR(HorizonCrossingAzimuth(40 * kDeg, 10 * kDeg, 40 * kDeg, -10 * kDeg) / kDeg, 40, 1e-9);
}

TEST(FadedComponent, BordersAndFiguresFadeWithWholeZoomSteps) {
  const struct {
    int component;
    double zoom;
    int step, out;
    bool paper = false;
  } cases[] = {
      {65, 5.0, 10, 45},
      {65, 3.9, 10, 65},
      {65, 3.0, 10, 65},
      {20, 5.0, 10, 0},
      {216, 5.5, 20, 176},
      {30, 12.0, 20, 0},
      {65, 4.0, 10, 55},
      // On paper lighter: borders (65, 65, 65) at zoom 5 print (85, 85, 85),
      // figures (118, 125, 216) print (158, 165, 255).
      {65, 5.0, 10, 85, true},
      {118, 5.0, 20, 158, true},
      {125, 5.0, 20, 165, true},
      {216, 5.0, 20, 255, true},
      {65, 3.0, 10, 65, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FadedComponent(c.component, c.zoom, c.step, c.paper), c.out)
        << c.zoom << " paper " << c.paper;
}

// A fixture facing south in the orthographic projection with one figure line
// and one border segment of its own.
class ConstellationLines : public testing::Test {
 protected:
  void SetUp() override {
    f.options().showConstellationFigures = true;
    f.options().showConstellationBorders = true;
    f.options().constellationFiguresColor = 0x00C86400;  // (0, 100, 200)
    f.options().constellationBordersColor = 0x00505050;  // (80, 80, 80)
    f.options().showLandscape = false;
    f.options().horizonColor = 0;
    // No faint catalogue: their switching would recompute these hand-placed points.
    f.options().useSky2000 = f.options().useTycho2 = false;
    f.view.projection = 2;
    f.view.SetHomePointing();
    f.view.zoom = 0.8;
    CatalogueSet& c = f.catalogues();
    c.figurePoints.clear();
    c.figurePoints.resize(2);
    // From 15 degrees above the horizon straight down to 15 below it.
    c.figurePoints[0] = {0, 0, 0, 176 * kDeg, 15 * kDeg};
    c.figurePoints[1] = {0, 0, 1, 176 * kDeg, -15 * kDeg};
    c.borderPoints.clear();
    c.borderPoints.resize(2);
    c.borderPoints[0] = {0, 0, 182 * kDeg, 20 * kDeg, 0};
    c.borderPoints[1] = {0, 0, 188 * kDeg, 20 * kDeg, 0};
    c.borderSegments.clear();
    BorderSegmentRecord g;
    g.from = 0;
    g.to = 1;
    g.azimuth1 = 184 * kDeg, g.altitude1 = 20 * kDeg;
    g.azimuth2 = 186 * kDeg, g.altitude2 = 20 * kDeg;
    c.borderSegments.push_back(g);
    f.AddBrightStar(0, -50, 9, "A0");  // a chart needs a bright star, not this one
  }

  QPoint At(double azimuthDeg, double altitudeDeg) {
    double x, y;
    f.view.ProjectToScreen(azimuthDeg * kDeg, altitudeDeg * kDeg, x, y);
    return QPoint(static_cast<int>(x), static_cast<int>(y));
  }

  ChartFixture f;
  const QColor figure{0, 100, 200};
};

TEST_F(ConstellationLines, FigureStopsAtTheHorizon) {
  const QImage img = f.Render();
  const QPoint top = At(176, 15), horizon = At(176, 0), bottom = At(176, -15);
  ASSERT_LT(horizon.y(), 290);
  // Drawn from its upper end down to the horizon, and no farther.
  EXPECT_GT(PixelsOf(img, figure, top.x() - 2, top.y(), top.x() + 2, horizon.y() - 1),
            (horizon.y() - top.y()) * 8 / 10);
  EXPECT_EQ(PixelsOf(img, figure, bottom.x() - 3, horizon.y() + 2, bottom.x() + 3, bottom.y() + 3),
            0);
}

TEST_F(ConstellationLines, FiguresAndBordersFadeAndVanishWithTheZoom) {
  // (0, 100, 200) at zoom 5.5 loses 2 x 20 per component: (0, 60, 160).
  f.view.zoom = 5.5;
  f.view.CentreOnPoint(176 * kDeg, 10 * kDeg);
  QImage img = f.Render();
  EXPECT_GT(PixelsOf(img, QColor(0, 60, 160), 0, 0, img.width() - 1, img.height() - 1), 20);
  EXPECT_EQ(PixelsOf(img, figure, 0, 0, img.width() - 1, img.height() - 1), 0);

  // Borders of (20, 20, 20) are gone at zoom 5, still there at 3.9.
  f.options().showConstellationFigures = false;
  f.options().constellationBordersColor = 0x00141414;
  f.view.CentreOnPoint(185 * kDeg, 20 * kDeg);
  f.view.zoom = 5;
  img = f.Render();
  EXPECT_EQ(LitPixels(img, 0, 0, f.view.ViewWidth() - 1, f.view.ViewHeight() - 1), 0);
  f.view.zoom = 3.9;
  img = f.Render();
  EXPECT_GT(PixelsOf(img, QColor(20, 20, 20), 0, 0, img.width() - 1, img.height() - 1), 10);
}

TEST_F(ConstellationLines, NotInDaylightNorCloseUp) {
  // Figures need the Sun below -8 degrees, borders below -10; neither is drawn
  // from zoom 20 on (a white border is still light grey at 19.9).
  f.options().constellationBordersColor = 0x00FFFFFF;
  const struct {
    double sunDeg, zoom;
    bool figures, borders;
  } cases[] = {{-11, 0.8, true, true},
               {-9, 0.8, true, false},
               {-7, 0.8, false, false},
               {-90, 19.9, false, true},
               {-90, 20, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sunDeg << " " << c.zoom);
    f.options().naturalSkyColors = c.sunDeg > -90;
    f.sky().bodies[kSun].altitude = c.sunDeg * kDeg;
    f.sky().sunMoonSeparation = 90;
    f.view.zoom = c.zoom;
    f.view.CentreOnPoint(c.zoom > 3 ? 185 * kDeg : 182 * kDeg, c.zoom > 3 ? 20 * kDeg : 12 * kDeg);
    const QImage img = f.Render();
    EXPECT_EQ(PixelsOf(img, figure, 0, 0, 399, 299) > 0, c.figures);
    const int grey = c.zoom > 3 ? std::max(0, 255 - 10 * static_cast<int>(c.zoom - 3)) : 255;
    EXPECT_EQ(PixelsOf(img, QColor(grey, grey, grey), 0, 0, 399, 299) > 0, c.borders);
  }
}

// The real constellation tables, at a winter evening: names appear next to
// their anchors above the horizon.
TEST(ConstellationNames, WrittenAtTheAnchorInTheNameColour) {
  ChartFixture f;
  f.options().showConstellationNames = true;
  f.view.OnViewResized(0, 0, 1200, 800);
  f.view.zoom = 0.5;
  f.view.SetHomePointing();
  f.AddBrightStar(0, -50, 9, "A0");
  f.Compute();
  const QImage img = f.Render();
  const QColor names(0, 96, 0);
  int written = 0, anchors = 0;
  for (const ConstellationLabel& l : f.catalogues().constellationLabels) {
    double x, y;
    if (!(l.altitude > 0) || !(f.view.ProjectToScreen(l.azimuth, l.altitude, x, y) > 0)) continue;
    if (x < 0 || x > 1100 || y < 0 || y > 760) continue;
    ++anchors;
    if (AnyPixelNear(img, static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 60,
                     static_cast<int>(y) + 24, names, 30))
      ++written;
  }
  EXPECT_GT(anchors, 5);
  EXPECT_EQ(written, anchors);
}

// Drawn dots of a reference line: the window positions of its points above
// the horizon, and the leftmost of them.
struct DrawnDots {
  std::vector<QPoint> above, below;
  QPoint leftmost{10000, 0};
};

DrawnDots DotsOf(ChartFixture& f,
                 const std::array<ReferencePoint, ReferenceTables::kLinePoints>& line, int width,
                 int height) {
  DrawnDots d;
  for (const ReferencePoint& p : line) {
    double x, y;
    if (!(f.view.ProjectToScreen(p.azimuth, p.altitude, x, y) > 0)) continue;
    if (!(x > 0 && x < width && y > 0 && y < height)) continue;
    const QPoint q(static_cast<int>(x), static_cast<int>(y));
    (p.altitude > 0 ? d.above : d.below).push_back(q);
    if (p.altitude > 0 && q.x() < d.leftmost.x()) d.leftmost = q;
  }
  return d;
}

TEST(EquatorAndEcliptic, DotsAboveTheHorizonAndTheLabelAtTheLeftmost) {
  for (bool ecliptic : {false, true}) {
    SCOPED_TRACE(ecliptic ? "ecliptic" : "equator");
    ChartFixture f;
    (ecliptic ? f.options().showEcliptic : f.options().showEquator) = true;
    f.options().useSky2000 = f.options().useTycho2 = false;
    f.view.projection = 2;
    f.view.SetHomePointing();  // south at 10 degrees: the line arches across
    f.view.zoom = 0.5;
    f.view.OnViewResized(0, 0, 1200, 700);
    f.AddBrightStar(0, -50, 9, "A0");
    f.Compute();  // builds and converts the tables
    ASSERT_TRUE(f.view.referenceTables.built);
    const QColor colour = ecliptic ? QColor(100, 100, 200) : QColor(0, 200, 200);
    const auto& line = ecliptic ? f.view.referenceTables.ecliptic : f.view.referenceTables.equator;

    QImage img = f.Render();
    DrawnDots d = DotsOf(f, line, 1200, 700);
    ASSERT_GT(d.above.size(), 20u);
    for (const QPoint& q : d.above)
      EXPECT_TRUE(AnyPixelNear(img, q.x() - 1, q.y() - 1, q.x() + 2, q.y() + 2, colour, 0));
    const QRect label(d.leftmost.x(), d.leftmost.y(), 90, 25);
    for (const QPoint& q : d.below) {
      if (!label.adjusted(-3, -3, 3, 3).contains(q)) {
        EXPECT_FALSE(AnyPixelNear(img, q.x() - 1, q.y() - 1, q.x() + 2, q.y() + 2, colour, 0));
      }
    }
    // Looking east, where the line goes down through the horizon: no dot below it.
    {
      const ViewGeometry home = f.view;
      f.view.CentreOnPoint(90 * kDeg, 0);
      const QImage east = f.Render();
      const DrawnDots e = DotsOf(f, line, 1200, 700);
      EXPECT_GT(e.below.size(), 10u);
      const QRect eastLabel(e.leftmost.x() - 3, e.leftmost.y() - 3, 96, 31);
      for (const QPoint& q : e.below) {
        if (!eastLabel.contains(q)) {
          EXPECT_FALSE(AnyPixelNear(east, q.x() - 1, q.y() - 1, q.x() + 2, q.y() + 2, colour, 0));
        }
      }
      f.view.viewAzimuth = home.viewAzimuth;
      f.view.viewTilt = home.viewTilt;
    }
    // The name written from the leftmost dot: text to its right.
    EXPECT_GT(PixelsOf(img, colour, d.leftmost.x() + 6, d.leftmost.y(), d.leftmost.x() + 60,
                       d.leftmost.y() + 20),
              5);

    // No name from zoom 5 on (dots are 87 pixels apart there), looking at the
    // line where it culminates.
    f.view.zoom = 5;
    const ReferencePoint& top = *std::max_element(
        line.begin(), line.end(),
        [](const ReferencePoint& a, const ReferencePoint& b) { return a.altitude < b.altitude; });
    f.view.CentreOnPoint(top.azimuth, top.altitude);
    img = f.Render();
    d = DotsOf(f, line, 1200, 700);
    ASSERT_FALSE(d.above.empty());
    EXPECT_EQ(PixelsOf(img, colour, d.leftmost.x() + 6, d.leftmost.y(), d.leftmost.x() + 40,
                       d.leftmost.y() + 20),
              0);
  }
}

TEST(Grids, LinesPassThroughTheirVertices) {
  ChartFixture f;
  f.options().showHorizontalGrid = true;
  f.options().showEquatorialGrid = true;
  f.options().gridsColor = 0x00B4B4B4;  // (180, 180, 180)
  f.view.SetHomePointing();
  f.view.zoom = 0.5;
  f.view.OnViewResized(0, 0, 800, 600);
  f.AddBrightStar(0, -50, 9, "A0");
  f.Compute();
  const QImage img = f.Render();
  const QColor grid(180, 180, 180);
  // Altitude circles every 15 degrees, azimuth lines every 15 degrees.
  for (double alt : {15.0, 30.0}) {
    for (double az : {165.0, 180.0, 195.0}) {
      double x, y;
      ASSERT_GT(f.view.ProjectToScreen(az * kDeg, alt * kDeg, x, y), 0);
      EXPECT_TRUE(AnyPixelNear(img, static_cast<int>(x) - 2, static_cast<int>(y) - 2,
                               static_cast<int>(x) + 2, static_cast<int>(y) + 2, grid, 0))
          << az << " " << alt;
    }
  }
  // An hour circle vertex of the equatorial grid.
  const ReferencePoint& v = f.view.referenceTables.equatorialGrid[2][12];  // 1 h, -0 degrees
  double x, y;
  if (v.altitude > 0 && f.view.ProjectToScreen(v.azimuth, v.altitude, x, y) > 0 && x > 2 &&
      x < 798 && y > 2 && y < 598) {
    EXPECT_TRUE(AnyPixelNear(img, static_cast<int>(x) - 2, static_cast<int>(y) - 2,
                             static_cast<int>(x) + 2, static_cast<int>(y) + 2, grid, 0));
  }
  // Nothing of the grids from zoom 10 on.
  f.view.zoom = 10;
  const QImage close = f.Render();
  EXPECT_EQ(PixelsOf(close, grid, 0, 0, 799, 599), 0);
}

TEST(HorizonLine, HiddenByTheLandscapeOnlyWhereTheLandscapeIsDrawn) {
  const struct {
    int projection;
    double zoom;
    bool landscape, line;
  } cases[] = {
      {2, 1.0, true, false}, {2, 2.5, true, true},  {2, 1.0, false, true}, {3, 1.5, true, false},
      {3, 0.69, true, true}, {3, 10, false, false}, {1, 0.2, true, true},  {1, 0.3, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "projection " << c.projection << " zoom " << c.zoom);
    ChartFixture f;
    f.options().showLandscape = c.landscape;
    f.options().useSky2000 = f.options().useTycho2 = false;
    f.view.projection = c.projection;
    f.view.SetHomePointing();
    f.view.zoom = c.zoom;
    // Projections 2 and 3 look just above the horizon; the polar chart shows
    // its horizon circle at these zooms.
    if (c.projection != 1) f.view.CentreOnPoint(180 * kDeg, 0.5 * kDeg);
    f.AddBrightStar(0, -50, 9, "A0");
    const QImage img = f.Render();
    EXPECT_EQ(PixelsOf(img, QColor(128, 0, 0), 0, 0, 399, 299) > 0, c.line);
  }
}

struct ScaleFixture {
  ScaleFixture(int projection, double tiltDeg) {
    f.options().showCoordinates = true;
    f.options().showLandscape = false;
    f.options().horizonColor = 0;
    f.view.projection = projection;
    f.view.OnViewResized(0, 0, 1280, 800);
    f.view.SetHomePointing();
    f.view.viewTilt = tiltDeg * kDeg;
    f.view.zoom = 0.5;
    f.AddBrightStar(0, -50, 9, "A0");
  }
  ChartFixture f;
};

TEST(AzimuthScale, SouthUnderTheCentreWithSouthEastLeftAndSouthWestRight) {
  ScaleFixture sf(2, -80);
  const QImage img = sf.f.Render();
  const QColor rule(150, 150, 150);
  const int h = 800, cx = 640;
  const int se = static_cast<int>(cx - 500 * std::sin(45 * kDeg));
  const int sw = static_cast<int>(cx + 500 * std::sin(45 * kDeg));
  for (int x : {cx, se, sw}) {
    SCOPED_TRACE(x);
    // The long tick of a multiple of 5 degrees, and a word above it.
    EXPECT_EQ(PixelsOf(img, rule, x - 1, h - 15, x + 1, h - 1), 15);
    EXPECT_TRUE(AnyPixelNear(img, x - 15, h - 40, x + 30, h - 20, rule, 40));
  }
  // No words where there is no multiple of 5 degrees.
  const int x7 = static_cast<int>(cx + 500 * std::sin(7 * kDeg));
  EXPECT_FALSE(AnyPixelNear(img, x7 + 2, h - 40, x7 + 4, h - 25, rule, 40));
}

// Labels crowded together where the all-sky view squeezes the scale: each
// written label keeps clear of the others, the cardinal point wins over the
// tens of degrees that crowd it, and labels with room are all written.
TEST(ScaleLabels, NeighboursThatWouldTouchAreLeftOut) {
  QImage img = test::BlackPicture(400, 60);
  QPainter p(&img);
  p.setPen(Qt::white);
  const QString deg = QString::fromUtf8("\u00b0");
  const struct {
    const char* what;
    std::vector<ScaleLabel> labels;
    std::vector<double> writtenAt;  // left edges, in the order written
  } cases[] = {
      {"spread out",
       {{10, 20, "10" + deg, 2}, {80, 20, "20" + deg, 2}, {150, 20, "30" + deg, 2}},
       {10, 80, 150}},
      {"crowded",
       {{10, 20, "100" + deg, 2},
        {18, 20, "110" + deg, 2},
        {26, 20, "E", 0},
        {34, 20, "120" + deg, 2}},
       {26}},
      {"every other one fits",
       {{0, 20, "100" + deg, 2},
        {25, 20, "110" + deg, 2},
        {50, 20, "120" + deg, 2},
        {75, 20, "130" + deg, 2},
        {100, 20, "140" + deg, 2}},
       {0, 50, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<QRectF> rects = WriteScaleLabels(p, c.labels);
    ASSERT_EQ(rects.size(), c.writtenAt.size());
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i].left(), c.writtenAt[i]) << i;
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(rects[i].adjusted(-3, 0, 3, 0).intersects(rects[j])) << i << " " << j;
    }
  }
}

TEST(AltitudeRuler, OnlyWhileTheTiltIsBelowHalfARadian) {
  const struct {
    int projection;
    double tiltDeg;
    bool ruler;
  } cases[] = {
      {2, -80, true},  {2, 0.4 / kDeg, true}, {2, 0.5 / kDeg, false},
      {3, -170, true}, {1, -45, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "projection " << c.projection << " tilt " << c.tiltDeg);
    ScaleFixture sf(c.projection, c.tiltDeg);
    const QImage img = sf.f.Render();
    // Ticks across the centre column, above the azimuth scale.
    EXPECT_EQ(AnyPixelNear(img, 630, 0, 650, 800 - 50, QColor(150, 150, 150), 0), c.ruler);
  }
}

}  // namespace
}  // namespace orbisto
