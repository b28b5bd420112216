// The drawing pass as a whole: its picture, its preconditions, the order of
// its layers, and independent charts side by side.
#include "chart_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbisto {
namespace {

using test::ChartFixture;
using test::LitPixels;

constexpr double kDeg = SkyState::degToRad;
constexpr double kPi = std::numbers::pi;

TEST(DrawingPass, DrawsIntoAPictureLargerThanTheWindow) {
  ChartFixture f;
  f.view.OnViewResized(0, 0, 640, 480);
  f.AddBrightStar(180, 60, 1, "A0");
  QImage img;
  ASSERT_TRUE(RunDrawingPass(f.sky(), f.view, f.inputs, img));
  EXPECT_EQ(img.size(), QSize(640 + 50, 480 + 100));
  EXPECT_TRUE(f.view.drawnOnce);
  EXPECT_EQ(f.view.frameCounter, 1.0);
  ASSERT_TRUE(RunDrawingPass(f.sky(), f.view, f.inputs, img));
  EXPECT_EQ(f.view.frameCounter, 2.0);
  // A resized window gets a picture of its new size.
  f.view.OnViewResized(0, 0, 300, 200);
  ASSERT_TRUE(RunDrawingPass(f.sky(), f.view, f.inputs, img));
  EXPECT_EQ(img.size(), QSize(350, 300));
}

// A data folder without its star files still shows the Sun, the Moon and the
// planets.
TEST(DrawingPass, WithoutStarFilesTheSunMoonAndPlanetsAreDrawn) {
  ChartFixture f;  // no star at all
  SkyState& s = f.sky();
  ASSERT_EQ(f.catalogues().stars.count, 0);
  for (BodyState& b : s.bodies) b.altitude = -80 * kDeg;
  s.bodies[kJupiter].azimuth = 180 * kDeg;  // the centre of the window
  s.bodies[kJupiter].altitude = 60 * kDeg;
  s.bodies[kJupiter].apparentDiameter = 40.0 / 3600.0 * kDeg;
  QImage img;
  ASSERT_TRUE(RunDrawingPass(s, f.view, f.inputs, img));
  EXPECT_GT(LitPixels(img, 190, 140, 210, 160), 0);
  EXPECT_EQ(LitPixels(img, 0, 0, 100, 100), 0);
  EXPECT_TRUE(f.view.drawnOnce);
}

TEST(DrawingPass, LayersWithoutDataAreSwitchedOff) {
  ChartFixture f;
  f.AddBrightStar(180, 60, 1, "A0");
  SkyState& s = f.sky();
  s.options.showComets = true;
  s.options.showAsteroids = true;
  s.options.milkyWayMode = 2;
  s.milkyWayActive = true;
  f.Render();
  EXPECT_FALSE(s.options.showComets);
  EXPECT_FALSE(s.options.showAsteroids);
  EXPECT_FALSE(s.milkyWayActive);
  EXPECT_EQ(s.options.milkyWayMode, 0);

  ChartFixture g;
  g.AddBrightStar(180, 60, 1, "A0");
  g.sky().comets.resize(1);
  g.sky().options.showComets = true;
  g.catalogues().milkyWay1.contours[0].count = 3;
  g.sky().milkyWayActive = true;
  g.Render();
  EXPECT_TRUE(g.sky().options.showComets);
  EXPECT_TRUE(g.sky().milkyWayActive);
  EXPECT_EQ(g.sky().options.milkyWayMode, 2);
}

TEST(DrawingPass, StarsCoverTheConstellationLinesAndTheScalesCoverTheStars) {
  ChartFixture f;
  SkyState& s = f.sky();
  s.options.useSky2000 = s.options.useTycho2 = false;
  s.options.showConstellationFigures = true;
  s.options.constellationFiguresColor = 0x0000FF00;  // pure green
  s.options.showCoordinates = true;
  s.options.ruleColor = 0x000000FF;  // pure red
  f.view.projection = 2;
  f.view.SetHomePointing();
  f.view.viewTilt = -30 * kDeg;  // facing south at 60 degrees
  f.view.zoom = 0.3;
  // A figure line through a K star: the star is drawn over the line.
  CatalogueSet& c = f.catalogues();
  c.figurePoints.clear();
  c.figurePoints.push_back({0, 0, 0, 166 * kDeg, 50 * kDeg});
  c.figurePoints.push_back({0, 0, 1, 174 * kDeg, 50 * kDeg});
  f.AddBrightStar(170, 50, -1, "K0");  // left of the altitude ruler and its labels
  // A star under the azimuth scale's tick of 180 degrees, at the bottom edge.
  const double tickX = f.view.centreX;
  double a, h;
  ASSERT_TRUE(f.view.ScreenToSky(tickX, f.view.ViewHeight() - 5, a, h));
  ASSERT_GT(h, 0);
  f.AddBrightStar(a / kDeg, h / kDeg, -1, "K0");

  const QImage img = f.Render();
  double sx, sy;
  f.view.ProjectToScreen(170 * kDeg, 50 * kDeg, sx, sy);
  ASSERT_GT(LitPixels(img, static_cast<int>(sx) - 10, static_cast<int>(sy) - 3, static_cast<int>(sx) - 6,
                      static_cast<int>(sy) + 3), 0);  // the line runs on beside the star
  EXPECT_EQ(QColor(img.pixel(static_cast<int>(std::round(sx)), static_cast<int>(std::round(sy)))),
            QColor(255, 190, 190));
  EXPECT_EQ(QColor(img.pixel(static_cast<int>(tickX), static_cast<int>(f.view.ViewHeight()) - 5)),
            QColor(255, 0, 0));
}

// Two skies and two views in one program: each chart depends on its own
// state only, whatever was drawn in between.
TEST(DrawingPass, TwoChartsSideBySide) {
  ChartFixture a, b;
  a.AddBrightStar(180, 60, 0, "M0");
  a.sky().options.showEquator = true;
  ComputeSkyState(a.sky());
  b.view.projection = 1;
  b.view.SetHomePointing();
  b.view.zoom = 0.2;
  b.AddBrightStar(90, 20, 0, "B0");
  b.sky().options.showHorizontalGrid = true;
  ComputeSkyState(b.sky());
  const QImage a1 = a.Render();
  const QImage b1 = b.Render();
  const QImage a2 = a.Render();
  EXPECT_EQ(a1, a2);
  EXPECT_NE(a1, b1);
  EXPECT_EQ(a.view.frameCounter, 2.0);
  EXPECT_EQ(b.view.frameCounter, 1.0);
  EXPECT_NE(&a.view.referenceTables, &b.view.referenceTables);
  EXPECT_TRUE(a.view.referenceTables.built);
  EXPECT_TRUE(b.view.referenceTables.built);
}

}  // namespace
}  // namespace orbisto
