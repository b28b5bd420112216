// The drawing pass as a whole: its picture, its preconditions, the order of
// its layers, and independent charts side by side.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "catalogs/startup.h"
#include "chart_fixture.h"
#include "render/chart_pictures.h"
#include "test_data.h"

namespace orbisto {
namespace {

using test::ChartFixture;
using test::LitPixels;
using test::PrepareAndDraw;

constexpr double kDeg = SkyState::degToRad;
constexpr double kPi = std::numbers::pi;

TEST(DrawingPass, DrawsIntoAPictureLargerThanTheWindow) {
  ChartFixture f;
  f.view.OnViewResized(0, 0, 640, 480);
  f.AddBrightStar(180, 60, 1, "A0");
  QImage img;
  ASSERT_TRUE(f.PrepareAndDraw(img));
  EXPECT_EQ(img.size(), QSize(640 + 50, 480 + 100));
  EXPECT_TRUE(f.view.drawnOnce);
  EXPECT_EQ(f.view.frameCounter, 1.0);
  ASSERT_TRUE(f.PrepareAndDraw(img));
  EXPECT_EQ(f.view.frameCounter, 2.0);
  // A resized window gets a picture of its new size.
  f.view.OnViewResized(0, 0, 300, 200);
  ASSERT_TRUE(f.PrepareAndDraw(img));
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
  ASSERT_TRUE(f.PrepareAndDraw(img));
  EXPECT_GT(LitPixels(img, 190, 140, 210, 160), 0);
  EXPECT_EQ(LitPixels(img, 0, 0, 100, 100), 0);
  EXPECT_TRUE(f.view.drawnOnce);
}

TEST(DrawingPass, LayersWithoutDataAreSwitchedOff) {
  ChartFixture f;
  f.AddBrightStar(180, 60, 1, "A0");
  SkyState& s = f.sky();
  f.options().showComets = true;
  f.options().showAsteroids = true;
  f.options().milkyWayMode = 2;
  s.milkyWayActive = true;
  f.Render();
  EXPECT_FALSE(f.options().showComets);
  EXPECT_FALSE(f.options().showAsteroids);
  EXPECT_FALSE(s.milkyWayActive);
  EXPECT_EQ(f.options().milkyWayMode, 0);

  ChartFixture g;
  g.AddBrightStar(180, 60, 1, "A0");
  g.sky().comets.resize(1);
  g.options().showComets = true;
  g.catalogues().milkyWay1.contours[0].count = 3;
  g.sky().milkyWayActive = true;
  g.Render();
  EXPECT_TRUE(g.options().showComets);
  EXPECT_TRUE(g.sky().milkyWayActive);
  EXPECT_EQ(g.options().milkyWayMode, 2);
}

TEST(DrawingPass, StarsCoverTheConstellationLinesAndTheScalesCoverTheStars) {
  ChartFixture f;
  f.options().useSky2000 = f.options().useTycho2 = false;
  f.options().showConstellationFigures = true;
  f.options().constellationFiguresColor = 0x0000FF00;  // pure green
  f.options().showCoordinates = true;
  f.options().ruleColor = 0x000000FF;  // pure red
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
  ASSERT_GT(LitPixels(img, static_cast<int>(sx) - 10, static_cast<int>(sy) - 3,
                      static_cast<int>(sx) - 6, static_cast<int>(sy) + 3),
            0);  // the line runs on beside the star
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
  a.options().showEquator = true;
  a.Compute();
  b.view.projection = 1;
  b.view.SetHomePointing();
  b.view.zoom = 0.2;
  b.AddBrightStar(90, 20, 0, "B0");
  b.options().showHorizontalGrid = true;
  b.Compute();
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

// The drawing step cannot change what it draws from: the pass holds the sky,
// the view, the catalogues and the options as const, and the step takes them
// so. One preparation drawn twice gives the same picture and counts no pass.
static_assert(std::is_same_v<decltype(ChartPass::sky), const SkyState&>);
static_assert(std::is_same_v<decltype(ChartPass::view), const ViewGeometry&>);
static_assert(std::is_same_v<decltype(ChartPass::catalogues), const CatalogueSet*>);
static_assert(std::is_same_v<decltype(ChartPass::options), const DisplayOptions&>);
static_assert(
    std::is_invocable_v<decltype(&DrawChart), const SkyState&, const ViewGeometry&,
                        const CatalogueSet*, const DisplayOptions&, const DrawingPassInputs&,
                        const PassPreparation&, QPainter&, const ChartTarget&>);

TEST(DrawingPass, OnePreparationDrawsTheSamePictureTwice) {
  ChartFixture f;
  f.AddBrightStar(180, 60, 1, "A0");
  f.AddBrightStar(185, 55, 5.5, "G0");
  SkyState& s = f.sky();
  f.options().showEquator = true;
  f.Compute();
  const PassPreparation prepared =
      PrepareDrawingPass(s, f.options(), f.view, &f.catalogues(), f.inputs);
  EXPECT_EQ(f.view.frameCounter, 1.0);
  QImage first, second;
  ASSERT_TRUE(DrawChartPicture(s, f.view, &f.catalogues(), f.options(), f.inputs, prepared, first));
  ASSERT_TRUE(
      DrawChartPicture(s, f.view, &f.catalogues(), f.options(), f.inputs, prepared, second));
  EXPECT_EQ(first, second);
  EXPECT_EQ(f.view.frameCounter, 1.0);
  EXPECT_GT(LitPixels(first, 0, 0, first.width(), first.height()), 0);
  // Without catalogues the preparation finds nothing to draw.
  EXPECT_FALSE(PrepareDrawingPass(s, f.options(), f.view, nullptr, f.inputs).drawable);
}

// The drawing step on devices without pixels (a recorded picture, a PDF): it
// paints through QPainter alone and leaves the picture operations out.
class StartupQuiet : public StartupMessages {
 public:
  void Message(const std::string&, const std::string&, MessageIcon) override {}
  void Beep() override {}
};

// What the drawing step reads, for the devices below.
struct ChartInputs {
  const SkyState& sky;
  const DisplayOptions& options;
  const CatalogueSet* catalogues;
  const ViewGeometry& view;
  const DrawingPassInputs& inputs;
  const PassPreparation& prepared;
};

void DrawWithoutPixels(const ChartInputs& c, QPainter& painter) {
  const ChartTarget target{nullptr, true, QRect(QPoint(0, 0), ChartPictureSize(c.view))};
  DrawChart(c.sky, c.view, c.catalogues, c.options, c.inputs, c.prepared, painter, target);
}

QPicture RecordChart(const ChartInputs& c) {
  QPicture picture;
  QPainter painter(&picture);
  DrawWithoutPixels(c, painter);
  painter.end();
  return picture;
}

QByteArray ChartPdf(const ChartInputs& c) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    QPainter painter(&pdf);
    DrawWithoutPixels(c, painter);
  }
  return buffer.data();
}

QImage Replayed(const QPicture& picture, QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter painter(&img);
  painter.drawPicture(0, 0, picture);
  return img;
}

// A bright star that is a glowing picture on the screen is a disc on paper;
// a one-pixel star is a point.
TEST(DrawingPass, StarsArePaintedWithoutPixels) {
  ChartFixture f;
  f.AddBrightStar(180, 60, -1, "A0");
  f.AddBrightStar(175, 58, 6.0, "A0");
  SkyState& s = f.sky();
  f.options().realisticStars = true;
  f.options().useSky2000 = f.options().useTycho2 = false;
  const PassPreparation prepared =
      PrepareDrawingPass(s, f.options(), f.view, &f.catalogues(), f.inputs);
  QImage onScreen;
  ASSERT_TRUE(
      DrawChartPicture(s, f.view, &f.catalogues(), f.options(), f.inputs, prepared, onScreen));
  const ChartInputs chart{s, f.options(), &f.catalogues(), f.view, f.inputs, prepared};
  const QImage onPaper = Replayed(RecordChart(chart), onScreen.size());
  for (const auto& [az, alt] : {std::pair{180.0, 60.0}, std::pair{175.0, 58.0}}) {
    double x, y;
    ASSERT_GT(f.view.ProjectToScreen(az * kDeg, alt * kDeg, x, y), 0);
    const int ix = static_cast<int>(std::round(x)), iy = static_cast<int>(std::round(y));
    SCOPED_TRACE(testing::Message() << "star at " << az << ", " << alt);
    EXPECT_GT(LitPixels(onScreen, ix - 3, iy - 3, ix + 3, iy + 3), 0);
    EXPECT_GT(LitPixels(onPaper, ix - 3, iy - 3, ix + 3, iy + 3), 0);
  }
  EXPECT_TRUE(ChartPdf(chart).startsWith("%PDF"));
}

// The data folder's sky with every layer on, at dusk and by night (glow
// strips, landscape, Moon and planet pictures, deep-sky photographs, star
// pictures, the Milky Way): recorded and printed without a crash, and the
// recorded chart shows the stars of the screen's chart.
TEST(DrawingPass, EveryLayerPaintsWithoutPixels) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  const std::string data = test::DataFolder();
  test::EnsureGuiApplication();
  SkyState s;
  DisplayOptions o;
  CatalogueSet c;
  ViewGeometry view;
  const StartupHooks hooks = ChartStartupHooks(view, o);
  StartupQuiet messages;
  ChartPictures pictures(data);
  ASSERT_TRUE(InitialiseSkyView(s, o, c, data, "", messages, pictures, hooks));
  o.showStarNames = o.showDeepSkyNames = o.showPlanetNames = o.showConstellationNames = true;
  o.showEquator = o.showEcliptic = o.showEquatorialGrid = o.showCoordinates = true;
  o.showDeepSky = o.showDeepSkyPictures = o.realisticStars = o.showLandscape = true;
  o.naturalSkyColors = true;
  o.milkyWayMode = 2;
  view.projection = 3;
  view.OnViewResized(0, 0, 800, 500);
  view.SetHomePointing();
  DrawingPassInputs inputs;
  inputs.installPath = data;
  inputs.pictures = &pictures;
  inputs.smooth = true;
  for (const double hour : {13.0, 17.5, 22.0}) {
    SCOPED_TRACE(testing::Message() << "hour " << hour);
    s.year = 2026, s.month = 1, s.day = 15, s.hour = hour, s.minute = 0, s.second = 0;
    s.timeZoneHours = 0;
    ComputeSky(s, o, &c, view);
    const PassPreparation prepared = PrepareDrawingPass(s, o, view, &c, inputs);
    QImage onScreen;
    ASSERT_TRUE(DrawChartPicture(s, view, &c, o, inputs, prepared, onScreen));
    const ChartInputs chart{s, o, &c, view, inputs, prepared};
    const QPicture recorded = RecordChart(chart);
    EXPECT_GT(recorded.size(), 1000u);
    const QImage onPaper = Replayed(recorded, onScreen.size());
    EXPECT_GT(LitPixels(onPaper, 0, 0, 800, 500), 0);
    EXPECT_TRUE(ChartPdf(chart).startsWith("%PDF"));
  }
}

}  // namespace
}  // namespace orbisto
