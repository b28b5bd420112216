// The solar-system view: planets where their heliocentric places and the
// view's turn put them, the orbits drawn whole, the backdrop of stars on the
// far side of the Sun's plane, and its printed page.
#include "render/solar_system_pass.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "chart_fixture.h"
#include "core/orbit_tables.h"
#include "page_checks.h"
#include "render/page_layout.h"
#include "render/print_pass.h"

namespace orbisto::test {
namespace {

constexpr double kDeg = SkyState::degToRad;
constexpr double kObliquity = 0.40927;

bool Lit(const QImage& image, int x, int y, int reach = 1) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < image.width() && py < image.height() &&
          (image.pixel(px, py) & 0xFFFFFF) != 0)
        return true;
    }
  return false;
}

class SolarSystemPass : public ::testing::Test {
 protected:
  SolarSystemPass() {
    SkyState& s = fixture.sky();
    s.planetariumMode = false;
    fixture.options().showPlanetNames = false;
    // Nine planets spread around the Sun, all within a 1200-pixel window up to
    // zoom 2.5, two of them off the ecliptic plane.
    for (int p = 0; p < 9; ++p) {
      BodyState& b = s.bodies[p];
      b.helioLongitude = (20 + 40 * p) * kDeg;
      b.helioLatitude = p == 3 ? 0.3 : p == 6 ? -0.2 : 0.0;
      b.sunDistance = 0.4 + 0.22 * p;
    }
  }

  SolarSystemInputs Inputs() {
    SolarSystemInputs in{fixture.sky(), fixture.options()};
    in.catalogues = &fixture.catalogues();
    in.starScale = 10.5;  // 2.5 x zoom 1 + a star size of 8
    return in;
  }

  // The star of the catalogue at an ecliptic place (degrees).
  StarRecord& StarAtEcliptic(double lDeg, double bDeg, double magnitude) {
    StarRecord& r = fixture.AddBrightStar(0, 0, magnitude, "A0");
    const double l = lDeg * kDeg, b = bDeg * kDeg;
    const double x = std::cos(b) * std::cos(l);
    const double y =
        std::cos(b) * std::sin(l) * std::cos(kObliquity) - std::sin(b) * std::sin(kObliquity);
    const double z =
        std::cos(b) * std::sin(l) * std::sin(kObliquity) + std::sin(b) * std::cos(kObliquity);
    r.rightAscension = std::atan2(y, x);
    r.declination = std::asin(z);
    return r;
  }

  ChartFixture fixture;
  SolarSystemView view{0, 0, 1, 600, 600};
};

// Where a heliocentric place lands: its components along the window's right
// and down directions. Right is the ecliptic direction A0 + 90 degrees; down
// is A0 tipped by the tilt toward the north pole.
void Expected(double l, double b, double r, const SolarSystemView& v, double& x, double& y) {
  const double P[3] = {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l),
                       r * std::sin(b)};
  const double right[3] = {-std::sin(v.azimuth), std::cos(v.azimuth), 0};
  const double down[3] = {std::cos(v.tilt) * std::cos(v.azimuth),
                          std::cos(v.tilt) * std::sin(v.azimuth), std::sin(v.tilt)};
  const double scale = 100 * v.zoom;
  x = v.centreX + scale * (P[0] * right[0] + P[1] * right[1] + P[2] * right[2]);
  y = v.centreY + scale * (P[0] * down[0] + P[1] * down[1] + P[2] * down[2]);
}

TEST_F(SolarSystemPass, EachPlanetWhereItsPlaceAndTheTurnPutIt) {
  struct Turn {
    double azimuth, tilt, zoom;
  };
  const Turn turns[] = {{0, 0, 1}, {0, 0, 2.5}, {0.7, 1.1, 1}, {0.7, 1.1, 2.5}, {-2.2, 2.6, 1.8}};
  for (const Turn& t : turns) {
    view.azimuth = t.azimuth;
    view.tilt = t.tilt;
    view.zoom = t.zoom;
    const SolarSystemScene scene = LayOutSolarSystem(Inputs(), view);
    QImage image;
    RunSolarSystemPass(Inputs(), view, image);
    for (int p = 0; p < 9; ++p) {
      const BodyState& b = fixture.sky().bodies[p];
      double x, y;
      Expected(b.helioLongitude, b.helioLatitude, b.sunDistance, view, x, y);
      const SolarSystemScene::Planet& planet = scene.planets[static_cast<size_t>(p)];
      EXPECT_TRUE(planet.shown);
      EXPECT_NEAR(planet.x, x, 1e-9)
          << "planet " << p << " turn " << t.azimuth << " zoom " << t.zoom;
      EXPECT_NEAR(planet.y, y, 1e-9)
          << "planet " << p << " turn " << t.azimuth << " zoom " << t.zoom;
      // And drawn there: no orbit table is filled, so only planets and the Sun light the picture.
      EXPECT_TRUE(Lit(image, static_cast<int>(x), static_cast<int>(y))) << "planet " << p;
      EXPECT_FALSE(Lit(image, static_cast<int>(x) + 40, static_cast<int>(y) + 40, 3) &&
                   Lit(image, static_cast<int>(x) - 40, static_cast<int>(y) - 40, 3))
          << "the picture is not lit all over";
    }
  }
}

TEST_F(SolarSystemPass, FaceOnAndEdgeOnPlaces) {
  SkyState& s = fixture.sky();
  // Face-on from the north, A0 = 0: longitude 0 straight down, 90 degrees to
  // the right, 100 pixels per AU and zoom.
  s.bodies[kEarth] = BodyState{};
  s.bodies[kEarth].sunDistance = 1;
  view.zoom = 2;
  SolarSystemScene scene = LayOutSolarSystem(Inputs(), view);
  EXPECT_NEAR(scene.planets[kEarth].x, 600, 1e-9);
  EXPECT_NEAR(scene.planets[kEarth].y, 800, 1e-9);
  s.bodies[kEarth].helioLongitude = 90 * kDeg;
  scene = LayOutSolarSystem(Inputs(), view);
  EXPECT_NEAR(scene.planets[kEarth].x, 800, 1e-9);
  EXPECT_NEAR(scene.planets[kEarth].y, 600, 1e-9);

  // Edge-on: a planet north of the ecliptic is drawn below the Sun's line,
  // a star north of it above (the backdrop's axis points south).
  view.tilt = 90 * kDeg;
  view.zoom = 1;
  s.bodies[kEarth].helioLongitude = 90 * kDeg;  // across the line of sight
  s.bodies[kEarth].helioLatitude = 0.2;
  StarAtEcliptic(180, 30, 1.0);
  scene = LayOutSolarSystem(Inputs(), view);
  EXPECT_GT(scene.planets[kEarth].y, 600);
  ASSERT_EQ(scene.stars.size(), 1u)
      << "the star at longitude 180 is on the viewer's side at A0 = 0";
  EXPECT_LT(scene.stars[0].y, 600);
}

TEST_F(SolarSystemPass, TheBackdropShowsTheStarsBeyondTheSunsPlane) {
  StarAtEcliptic(0, -60, 2.0);    // south: 500 pixels below the Sun at A0 = 0, T = 0
  StarAtEcliptic(90, 60, 2.0);    // north
  StarAtEcliptic(180, -60, 5.0);  // south, at the faintest magnitude kept
  StarAtEcliptic(270, -60, 5.01);
  struct Case {
    double tilt;
    std::vector<double> magnitudes;  // of the stars placed, in catalogue order
  };
  const Case cases[] = {{0, {2.0, 5.0}}, {units::kPi, {2.0}}};
  for (const Case& c : cases) {
    view.tilt = c.tilt;
    const SolarSystemScene scene = LayOutSolarSystem(Inputs(), view);
    std::vector<double> placed;
    for (const SolarSystemScene::Star& star : scene.stars) placed.push_back(star.magnitude);
    EXPECT_EQ(placed, c.magnitudes) << "tilt " << c.tilt;
  }
  view.tilt = 0;
  const SolarSystemScene scene = LayOutSolarSystem(Inputs(), view);
  EXPECT_NEAR(scene.stars[0].x, 600, 0.5);
  EXPECT_NEAR(scene.stars[0].y, 1100, 0.5);
  QImage image;
  RunSolarSystemPass(Inputs(), view, image);
  EXPECT_TRUE(Lit(image, 600, 1100));  // a disc of about 3.8 pixels
  EXPECT_TRUE(Lit(image, 600, 100, 0)) << "magnitude 5.0: one grey pixel";
  fixture.sky().brightStarsActive = false;
  EXPECT_TRUE(LayOutSolarSystem(Inputs(), view).stars.empty());
}

TEST_F(SolarSystemPass, TheEarthsOrbitIsClosed) {
  SkyState& s = fixture.sky();
  ComputeSkyState(s);
  FillOrbitTables(s);
  ASSERT_GT(OrbitPointCount(s, kEarth), 10);
  for (int p = 0; p < 9; ++p)
    if (p != kEarth) s.orbitTable[p][0][0] = 0;              // the Earth's orbit alone
  for (int p = 0; p < 9; ++p) s.bodies[p].sunDistance = 50;  // planets far outside the window
  // Drop the table's last tenth, as a shorter table would end: the closing
  // segment must bridge the gap.
  const int n = OrbitPointCount(s, kEarth);
  for (int k = n * 9 / 10; k < n; ++k) s.orbitTable[kEarth][k][0] = 0;
  view.zoom = 2;  // a 200-pixel radius
  QImage image;
  RunSolarSystemPass(Inputs(), view, image);
  for (int a = 0; a < 360; ++a) {
    // Along each ray from the Sun, something lit between the chord over the
    // gap (22 pixels in) and the circle.
    bool lit = false;
    for (double r = 170; r <= 203 && !lit; r += 1)
      lit = Lit(image, static_cast<int>(600 + r * std::sin(a * kDeg)),
                static_cast<int>(600 + r * std::cos(a * kDeg)));
    EXPECT_TRUE(lit) << "a gap at " << a << " degrees";
  }
}

TEST_F(SolarSystemPass, OrbitShadesBrightNearTheTurnAndDimOppositeIt) {
  SkyState& s = fixture.sky();
  for (int k = 0; k < 36; ++k) {
    s.orbitTable[kMars][k][0] = (5 + 10 * k) * kDeg;
    s.orbitTable[kMars][k][2] = 1.5;
  }
  const SolarSystemScene scene = LayOutSolarSystem(Inputs(), view);
  const std::vector<SolarSystemScene::OrbitPoint>& orbit = scene.orbits[kMars];
  ASSERT_EQ(orbit.size(), 36u);
  EXPECT_EQ(orbit[0].grey, 180);  // 5 degrees from A0: capped
  EXPECT_EQ(orbit[17].grey, 55);  // 175 degrees: 10 + 90 / (2 cos 2.5 deg)
  EXPECT_TRUE(scene.orbits[kEarth].empty());
}

TEST_F(SolarSystemPass, InnerPlanetNamesLeaveWhenZoomedOut) {
  SkyState& s = fixture.sky();
  fixture.options().showPlanetNames = true;
  // The label of each planet lights pixels right of it.
  auto labelled = [&](int p) {
    QImage image;
    RunSolarSystemPass(Inputs(), view, image);
    double x, y;
    Expected(s.bodies[p].helioLongitude, s.bodies[p].helioLatitude, s.bodies[p].sunDistance, view,
             x, y);
    for (int dx = 12; dx < 40; ++dx)
      for (int dy = -10; dy < 8; ++dy)
        if (Lit(image, static_cast<int>(x) + dx, static_cast<int>(y) + dy, 0)) return true;
    return false;
  };
  view.zoom = 3;
  for (int p : {kMercury, kEarth, kMars, kJupiter}) EXPECT_TRUE(labelled(p)) << p;
  view.zoom = 0.5;
  // Spread out so that labels do not meet at this scale.
  for (int p = 0; p < 9; ++p) s.bodies[p].sunDistance = 3 + 1.5 * p;
  for (int p : {kMercury, kVenus, kEarth, kMars}) EXPECT_FALSE(labelled(p)) << p;
  for (int p : {kJupiter, kPluto}) EXPECT_TRUE(labelled(p)) << p;
}

// ---- the printed page ---------------------------------------------------------

// A white page of the given size standing in for the printer.
QImage PrintedPage(int width, int height, const SolarSystemInputs& in, const SolarSystemView& view,
                   double factor) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  PrintSolarSystemPage(p, QSizeF(width, height), in, view, factor);
  return page;
}

// Inked pixels of the row through (x, y) either side of it.
int InkedWidth(const QImage& image, int x, int y) {
  int left = x, right = x;
  while (left > 0 && Inked(image, left - 1, y)) --left;
  while (right + 1 < image.width() && Inked(image, right + 1, y)) ++right;
  return Inked(image, x, y) ? right - left + 1 : 0;
}

TEST_F(SolarSystemPass, TheStatusLineIsWrittenAtTheTopLeftWhenOn) {
  // The backdrop and the planets stay clear of the corner: only the line
  // lights it.
  fixture.sky().brightStarsActive = false;
  auto cornerLit = [&] {
    QImage image;
    RunSolarSystemPass(Inputs(), view, image);
    int lit = 0;
    for (int y = 3; y < 25; ++y)
      for (int x = 3; x < 250; ++x) lit += Lit(image, x, y, 0) ? 1 : 0;
    return lit;
  };
  fixture.options().showStatusLine = true;
  EXPECT_GT(cornerLit(), 20);
  fixture.options().showStatusLine = false;
  EXPECT_EQ(cornerLit(), 0);
}

TEST(PageLayout, LandscapeAndPortraitPages) {
  const PageLayout land = PageLayout::For(3300, 2550, 1100);
  EXPECT_DOUBLE_EQ(land.W, 3290);
  EXPECT_NEAR(land.k, 2.9909, 1e-4);
  EXPECT_NEAR(land.Hc, 2390.45, 0.01);
  EXPECT_EQ(land.Bottom(), 2390);
  EXPECT_EQ(land.penWidth, 2);
  const PageLayout portrait = PageLayout::For(2550, 3300, 1100);
  EXPECT_NEAR(portrait.k, 2.3091, 1e-4);
  EXPECT_NEAR(portrait.d, 793.64, 0.01);
  EXPECT_NEAR(portrait.y0, 798.64, 0.01);
  EXPECT_NEAR(portrait.Hc, 2380.91, 0.01);
  EXPECT_EQ(PageLayout::For(4010, 3000, 1000).penWidth, 2);  // k = 4
  EXPECT_EQ(PageLayout::For(4020, 3000, 1000).penWidth, 4);  // k = 4.01
}

TEST_F(SolarSystemPass, PrintedOnWhitePaperWithBlackPlanetsWhereThePageMapsThem) {
  view = {0, 0, 1, 300, 200};
  const PageLayout page = PageLayout::For(1210, 900, 600);  // k = 2, landscape
  ASSERT_DOUBLE_EQ(page.k, 2);
  const SolarSystemScene scene = LayOutSolarSystem(Inputs(), view);
  const QImage printed = PrintedPage(1210, 900, Inputs(), view, 1);
  // Paper stays white where the screen is black: a corner of the chart box
  // and the middle between two planets.
  EXPECT_EQ(printed.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
  for (int p = 0; p < 9; ++p) {
    const QPointF at =
        page.Map(scene.planets[static_cast<size_t>(p)].x, scene.planets[static_cast<size_t>(p)].y);
    if (!page.Inside(at.x(), at.y())) continue;
    EXPECT_EQ(printed.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())) & 0xFFFFFF, 0u)
        << p;
  }
  // The Sun: a black disc of 15 k pixels at the mapped centre.
  const QPointF sun = page.Map(300, 200);
  EXPECT_NEAR(InkedWidth(printed, static_cast<int>(sun.x()), static_cast<int>(sun.y())), 30, 2);
  // The frame around the chart box and the caption under it.
  EXPECT_EQ(printed.pixel(5, 300) & 0xFFFFFF, 0u);
  EXPECT_EQ(printed.pixel(600, 5) & 0xFFFFFF, 0u);
  bool caption = false;
  for (int y = page.Bottom() + 2; y < 900 && !caption; ++y)
    for (int x = 0; x < 1210 && !caption; ++x) caption = Inked(printed, x, y);
  EXPECT_TRUE(caption);
}

TEST_F(SolarSystemPass, PrintedStarDiametersScaleWithThePrintFactor) {
  view = {0, 0, 1, 600, 600};
  StarAtEcliptic(0, -60, 1.0);  // s = 8.5 / 1.5 = 5.67: 500 pixels below the Sun
  fixture.options().starColors = false;
  for (double factor : {1.0, 2.0}) {
    const PageLayout page = PageLayout::For(2410, 2400, 1200);  // k = 2
    const QImage printed = PrintedPage(2410, 2400, Inputs(), view, factor);
    const QPointF at = page.Map(600, 1100);
    ASSERT_TRUE(page.Inside(at.x(), at.y()));
    const double expected = std::round(8.5 / 1.5 * factor * 2);
    EXPECT_NEAR(OutlineWidth(printed, static_cast<int>(at.x()), static_cast<int>(at.y())), expected,
                1.5)
        << factor;
    EXPECT_EQ(printed.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())) & 0xFFFFFF,
              0xFFFFFFu)
        << "a white star on white paper, ringed in grey";
  }
}

}  // namespace
}  // namespace orbisto::test
