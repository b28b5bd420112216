// The three projections, their inverse, centring and resizing.
#include "render/view_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "chart_fixture.h"
#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

// Checks the arithmetic between sky directions and window pixels for three projections, each test
// building its view with a fixed pointing, zoom and window. Most tests push a direction through
// ProjectToScreen, then compare the pixel with the view's centre or feed it back to ScreenToSky.
// The later ones move the view by centring, home pointing, resizing or following a body, and
// project again to see where a point lands. ProjectToScreen's return value must be read before its
// coordinates: they hold a drawn point when it is positive. The code works in radians; the tables
// are in degrees.
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

// Pointing angles come in degrees and are stored in radians. The resize call gives the view its
// size and centre, (640, 400) by default. Tilt has a different zero in each projection: for 2,
// tilt 0 looks at the zenith and -80 at altitude 10; for 3, -90 is the zenith and -170 is altitude
// 10.
ViewGeometry MakeView(int projection, double azimuthDeg, double tiltDeg, double zoom = 1.0,
                      int width = 1280, int height = 800) {
  ViewGeometry v;
  v.projection = projection;
  v.viewAzimuth = azimuthDeg * kDeg;
  v.viewTilt = tiltDeg * kDeg;
  v.zoom = zoom;
  v.OnViewResized(0, 0, width, height);
  return v;
}

// Angular distance between two horizontal directions.
double Separation(double a1, double h1, double a2, double h2) {
  // Spherical law of cosines. Rounding can push the cosine of two equal directions just past 1,
  // where acos gives NaN, hence the clamp to [-1, 1].
  const double c = std::sin(h1) * std::sin(h2) + std::cos(h1) * std::cos(h2) * std::cos(a1 - a2);
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c)));
}

// Screen y grows downwards, so dy = -1 is one radius above the centre. For rows with usable false,
// dx and dy are not compared.
struct ProjectCase {
  const char* what;
  int projection;
  double azimuthDeg, tiltDeg;  // pointing
  double a, h;                 // sky point, degrees
  bool usable;                 // flag > 0
  double dx, dy;               // expected offset from the centre, in units of R
};

TEST(ProjectToScreen, EdgeCasesOfTheThreeProjections) {
  // Expected offsets follow from the projection formulas. Gnomonic distance is the tangent of the
  // angle from the centre: tan 89 degrees = 57.29. Polar distance is the zenith distance over 90
  // degrees, so altitude -45 gives 135 / 90 = 1.5.
  const ProjectCase cases[] = {
      {"orthographic, zenith at the centre", 2, 180, 0, 0, 90, true, 0, 0},
      {"orthographic, north point on the limb above", 2, 180, 0, 0, 0, false, 0, -1},
      {"orthographic, east point on the limb left", 2, 180, 0, 90, 0, false, -1, 0},
      {"orthographic home pointing, south at 10 degrees", 2, 180, -80, 180, 10, true, 0, 0},
      {"orthographic, far side", 2, 180, -80, 0, 10, false, 0, 0},
      {"gnomonic home pointing, south at 10 degrees", 3, 0, -170, 180, 10, true, 0, 0},
      {"gnomonic, west of south appears on the right", 3, 0, -170, 190, 10, true, 0.174, 0},
      {"gnomonic, east of south appears on the left", 3, 0, -170, 170, 10, true, -0.174, 0},
      {"gnomonic, 89 degrees from the centre", 3, 0, -180, 180 + 89, 0, true, 57.29, 0},
      {"gnomonic, 90 degrees from the centre", 3, 0, -180, 180 + 90, 0, false, 0, 0},
      {"gnomonic, the zenith 90 degrees above the centre", 3, 0, -180, 0, 90, false, 0, 0},
      {"gnomonic, behind the viewer", 3, 0, -180, 0, 0, false, 0, 0},
      {"polar, zenith at the centre", 1, 270, 0, 123, 90, true, 0, 0},
      {"polar, north up at the home azimuth", 1, 270, 0, 0, 0, true, 0, -1},
      {"polar, east on the left at the home azimuth", 1, 270, 0, 90, 0, true, -1, 0},
      {"polar, below the horizon outside the circle", 1, 270, 0, 0, -45, true, 0, -1.5},
  };
  for (const ProjectCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewGeometry v = MakeView(c.projection, c.azimuthDeg, c.tiltDeg);
    // Start values far from any expected result: if a usable point left them unset, x would come
    // out near -13 R and fail the comparison below.
    double x = -12345, y = -12345;
    const double flag = v.ProjectToScreen(c.a * kDeg, c.h * kDeg, x, y);
    EXPECT_EQ(flag > 0, c.usable) << "flag " << flag;
    if (!c.usable) {
      // Projection 3 reports a point it cannot draw with exactly -1. The orthographic flag is a
      // depth that varies with the point, so there just its sign is checked.
      if (c.projection == 3) {
        EXPECT_EQ(flag, -1.0);
      }
      continue;
    }
    const double R = v.SphereRadius();
    // Dividing by R makes the table independent of zoom. The 0.01 tolerance also covers the small
    // rise of a point at equal altitude: 10 degrees west of south, gnomonic dy is about -0.003,
    // not 0.
    EXPECT_NEAR((x - v.centreX) / R, c.dx, 0.01);
    EXPECT_NEAR((y - v.centreY) / R, c.dy, 0.01);
  }
}

TEST(ProjectToScreen, PointsNotProducedLeaveTheCoordinatesAlone) {
  // Projection 1 is left out because it also draws points below the horizon, as the table above
  // shows.
  for (int projection : {2, 3}) {
    ViewGeometry v = MakeView(projection, 0, 0);
    v.SetHomePointing();  // facing south at 10 degrees
    double x = 7, y = 9;
    // From the centre at azimuth 180, altitude 10, this point is 110 degrees away, past the 90
    // degree limit of both projections.
    v.ProjectToScreen(0, -80 * kDeg, x, y);  // far behind
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
  }
}

TEST(ProjectToScreen, OrthographicLimbHasZeroDepthAndIsLeftOut) {
  // Tilt 0 looks at the zenith, which puts the whole horizon 90 degrees from the centre, on the
  // limb.
  const ViewGeometry v = MakeView(2, 180, 0);
  double x, y;
  EXPECT_NEAR(v.ProjectToScreen(0, 0, x, y), 0.0, 1e-9);
  EXPECT_NEAR(v.ProjectToScreen(kPi / 2, 0, x, y), 0.0, 1e-9);
}

TEST(ProjectToScreen, PolarChartHorizonIsACircleOfRadiusR) {
  // Zoom 2 makes R 2000 pixels, and tilt 0 leaves the chart unshifted, so distances can be
  // measured from the window's centre.
  const ViewGeometry v = MakeView(1, 270, 0, 2.0);
  for (int a = 0; a < 360; a += 15) {
    double x, y;
    v.ProjectToScreen(a * kDeg, 0, x, y);
    EXPECT_NEAR(std::hypot(x - v.centreX, y - v.centreY), 2000.0, 1e-9) << a;
  }
}

TEST(ProjectToScreen, PolarTiltShiftsTheChartTenPixelsPerDegreeAndZoom) {
  const ViewGeometry v = MakeView(1, 270, -45, 1.5);
  double x, y;
  v.ProjectToScreen(0, kPi / 2, x, y);
  EXPECT_NEAR(x, v.centreX, 1e-9);
  // The zenith moves up 1.5 * 45 * 10 = 675 pixels, to y = 400 - 675 = -275. That is above the
  // window, yet the point is still produced: projecting does not clip to the window.
  EXPECT_NEAR(y, v.centreY - 1.5 * 45 * 10, 1e-9);
}

TEST(ProjectToScreen, BothMirrorsReflectThroughTheWindow) {
  for (int projection : {1, 2, 3}) {
    SCOPED_TRACE(projection);
    ViewGeometry v =
        MakeView(projection, projection == 1 ? 270 : 180, projection == 3 ? -170 : -60);
    // Projection 3 faces south at azimuth 0 where projection 2 needs 180. With this, the point at
    // azimuth 200, altitude 20 is in front of the viewer in each projection.
    if (projection == 3) v.viewAzimuth = 0;
    const double a = 200 * kDeg, h = 20 * kDeg;
    double x, y;
    ASSERT_GT(v.ProjectToScreen(a, h, x, y), 0);
    v.invertHorizontal = v.invertVertical = true;
    double mx, my;
    ASSERT_GT(v.ProjectToScreen(a, h, mx, my), 0);
    // Mirroring is about the window's middle: a point at x = 700 in a 1280 wide window goes to
    // 580.
    EXPECT_NEAR(mx, v.ViewWidth() - x, 1e-9);
    EXPECT_NEAR(my, v.ViewHeight() - y, 1e-9);
    double ba, bh;
    // The inverse gets the mirrored pixel and must undo the mirrors before it inverts the
    // projection.
    ASSERT_TRUE(v.ScreenToSky(mx, my, ba, bh));
    EXPECT_LT(Separation(a, h, ba, bh), 1e-9);
  }
}

// ScreenToSky(ProjectToScreen(p)) == p over a grid of the sky in front of the
// viewer, for every projection and every mirror setting.
TEST(ScreenToSky, InvertsProjectToScreenOverAGrid) {
  struct Pointing {
    int projection;
    double azimuthDeg, tiltDeg, zoom;
  };
  const Pointing pointings[] = {
      {1, 270, -45, 1}, {1, 37, -90, 2.5}, {1, 200, 0, 0.6},  {2, 180, -80, 1},   {2, 45, -30, 3},
      {2, 300, 0, 0.8}, {3, 0, -170, 1},   {3, 123, -120, 4}, {3, 250, -95, 0.7},
  };
  // Counts the points really compared. The loop skips many directions, and without the count it
  // could pass having compared none; the full grid is 9 * 4 * 36 * 34 = 44064.
  int checked = 0;
  for (const Pointing& p : pointings) {
    for (int mirror = 0; mirror < 4; ++mirror) {
      ViewGeometry v = MakeView(p.projection, p.azimuthDeg, p.tiltDeg, p.zoom);
      // Bit 0 is the horizontal mirror and bit 1 the vertical, so 0 to 3 covers none, each alone
      // and both.
      v.invertHorizontal = (mirror & 1) != 0;
      v.invertVertical = (mirror & 2) != 0;
      const double R = v.SphereRadius();
      for (int a = 0; a < 360; a += 10) {
        for (int h = -80; h <= 85; h += 5) {
          // The fractions keep the samples off azimuth 0 and off the horizon, where rounding could
          // tip a point to either side.
          const double az = (a + 0.37) * kDeg, alt = (h + 0.21) * kDeg;
          // The polar chart folds what lies below the horizon onto its mirror
          // image, and the orthographic inverse loses precision at the limb.
          if (p.projection == 1 && alt < 0) continue;
          double x, y;
          const double flag = v.ProjectToScreen(az, alt, x, y);
          if (flag <= 0) continue;
          // The flag is the depth in pixels on a sphere of radius R, so this drops points within
          // about 3 degrees of the limb.
          if (p.projection == 2 && flag < 0.05 * R) continue;
          // Gnomonic coordinates grow without bound towards 90 degrees from the centre; such huge
          // pixels are left out of the comparison.
          if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) continue;
          double ba = -1, bh = -1;
          ASSERT_TRUE(v.ScreenToSky(x, y, ba, bh));
          EXPECT_NEAR(bh, alt, 1e-9)
              << p.projection << " mirror " << mirror << " at " << a << "," << h;
          // The remainder folds the difference into -pi to pi, so 359.9999 and 0.0001 degrees
          // count as close. The two checks after it separately require the azimuth in [0, 2 pi).
          EXPECT_NEAR(std::remainder(ba - az, 2 * kPi), 0.0, 1e-9)
              << p.projection << " mirror " << mirror << " at " << a << "," << h;
          EXPECT_GE(ba, 0.0);
          EXPECT_LT(ba, 2 * kPi);
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 5000);
}

TEST(ScreenToSky, OrthographicHasNoPointOutsideTheDisc) {
  const ViewGeometry v = MakeView(2, 180, -80, 0.2);  // R = 200, window 1280 wide
  double a, h;
  // The disc spans x = 440 to 840, so a pixel 201 from the centre is inside the window but off the
  // sphere.
  EXPECT_FALSE(v.ScreenToSky(v.centreX + 201, v.centreY, a, h));
  EXPECT_TRUE(v.ScreenToSky(v.centreX + 199, v.centreY, a, h));
}

TEST(ScreenToSky, PolarChartOutsideTheHorizonGivesTheMirrorAltitude) {
  const ViewGeometry v = MakeView(1, 270, 0, 0.3);  // R = 300
  double a, h;
  ASSERT_TRUE(v.ScreenToSky(v.centreX, v.centreY - 350, a, h));  // 1/6 of R beyond the horizon
  // 350 / 300 of 90 degrees is a zenith distance of 105, an altitude of -15, which comes back as
  // +15. This folding is why the grid test skips polar points below the horizon.
  EXPECT_NEAR(h, 15 * kDeg, 1e-9);
  EXPECT_NEAR(a, 0.0, 1e-9);  // north is up
}

// The zenith's own pixel: projection 1 divides 0 by 0 in its azimuth there,
// projection 2 takes atan(0 / 0) when the view looks straight up. The pixel
// must come back as the zenith with the azimuth the view faces, so that
// centring on it leaves the view's azimuth alone; in every mirror and in
// projection 3 looking up, the point next to it must be a real direction.
TEST(ScreenToSky, TheZenithPixelIsTheZenithAtTheViewsAzimuth) {
  struct Pointing {
    int projection;
    double azimuthDeg, tiltDeg;
    bool exactPixel;  // the zenith falls exactly on (centreX, centreY + polar shift)
  };
  const Pointing pointings[] = {
      {1, 270, 0, true},  {1, 123, -45, true},  {1, 0, 0, true},
      {2, 180, 0, true},  {2, 37.5, 0, true},   {2, 300, -30, false},
      {3, 0, -90, false}, {3, 200, -90, false}, {3, 180, -120, false},
  };
  for (const Pointing& p : pointings) {
    for (int mirrors = 0; mirrors < 4; ++mirrors) {
      SCOPED_TRACE(::testing::Message()
                   << "projection " << p.projection << " azimuth " << p.azimuthDeg << " tilt "
                   << p.tiltDeg << " mirrors " << mirrors);
      ViewGeometry v = MakeView(p.projection, p.azimuthDeg, p.tiltDeg);
      v.invertHorizontal = mirrors & 1;
      v.invertVertical = mirrors & 2;
      double x, y;
      if (p.exactPixel) {
        // The pixel is built from the frame rather than projected, so that rounding cannot move it
        // off the exact zenith. For the polar tilt of -45 it is y = 400 - 450 = -50, and 850 when
        // mirrored vertically.
        const ViewFrame f = v.Frame();
        x = v.invertHorizontal ? f.width - f.centreX : f.centreX;
        const double py = f.centreY + (p.projection == 1 ? f.polarShift : 0);
        y = v.invertVertical ? f.height - py : py;
      } else {
        // The azimuth 1.0 is arbitrary, since at altitude 90 degrees every azimuth is the same
        // point.
        ASSERT_GT(v.ProjectToScreen(1.0, kPi / 2, x, y), 0);
      }
      double a = -1, h = -1;
      ASSERT_TRUE(v.ScreenToSky(x, y, a, h));
      ASSERT_TRUE(std::isfinite(a) && std::isfinite(h));
      EXPECT_NEAR(h, kPi / 2, 1e-6);
      // Beside the exact pixel, a rounding error decides the azimuth, so no particular value can
      // be expected.
      if (!p.exactPixel) continue;
      const double before = v.viewAzimuth;
      v.CentreOnPoint(a, h);
      EXPECT_NEAR(std::remainder(v.viewAzimuth - before, 2 * kPi), 0, 1e-12);
    }
  }
}

struct CentreCase {
  int projection;
  double a, h;  // degrees
  double tolerancePx;
};

TEST(CentreOnPoint, BringsThePointToTheCentre) {
  // The polar rows allow a whole pixel because the tilt factor 1.1112 only approximates 100 / 90.
  // On the horizon at zoom 2 the tilt is 100.008 degrees, a shift of 2000.16 pixels for a radius
  // of 2000.
  const CentreCase cases[] = {
      {1, 0, 0, 1},       {1, 135, 40, 1},  {1, 250, 80, 1},    {2, 10, 5, 1e-6},
      {2, 200, 60, 1e-6}, {3, 90, 0, 1e-6}, {3, 300, 45, 1e-6}, {3, 180, 89, 1e-6},
  };
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "projection " << c.projection << " at " << c.a << "," << c.h);
    // An unrelated pointing to start from, so that the point reaches the centre through
    // CentreOnPoint alone.
    ViewGeometry v = MakeView(c.projection, 11, -33, 2.0);
    v.CentreOnPoint(c.a * kDeg, c.h * kDeg);
    double x, y;
    ASSERT_GT(v.ProjectToScreen(c.a * kDeg, c.h * kDeg, x, y), 0);
    EXPECT_NEAR(x, v.centreX, c.tolerancePx);
    EXPECT_NEAR(y, v.centreY, c.tolerancePx);
    EXPECT_GE(v.viewAzimuth, 0);
    EXPECT_LT(v.viewAzimuth, 2 * kPi);
  }
}

TEST(CentreOnPoint, PolarChartOnTheHorizonTiltsByTheZenithDistanceFactor) {
  ViewGeometry v = MakeView(1, 270, -45);
  v.CentreOnPoint(1.0, 0.0);
  EXPECT_DOUBLE_EQ(v.viewTilt, -1.1112 * kPi / 2);
  // The tilt shifts the chart upwards, so the point must first be turned to lie straight below the
  // zenith. North is up at azimuth 270, hence down at 90, which gives 90 degrees minus the point's
  // azimuth.
  EXPECT_DOUBLE_EQ(v.viewAzimuth, kPi / 2 - 1.0);
}

TEST(CentreOnPoint, TheHomePointingsLookWhereTheySay) {
  // Projections 2 and 3 face south at 10 degrees; projection 1 has north up
  // and east on the left.
  for (int projection : {2, 3}) {
    ViewGeometry v = MakeView(projection, 0, 0);
    v.SetHomePointing();
    double x, y;
    ASSERT_GT(v.ProjectToScreen(kPi, 10 * kDeg, x, y), 0);
    EXPECT_NEAR(x, v.centreX, 1e-6);
    EXPECT_NEAR(y, v.centreY, 1e-6);
  }
  ViewGeometry v = MakeView(1, 0, 0);
  v.SetHomePointing();
  double nx, ny, ex, ey;
  v.ProjectToScreen(0, 0, nx, ny);
  v.ProjectToScreen(kPi / 2, 0, ex, ey);
  EXPECT_NEAR(nx, v.centreX, 1e-6);
  // The radius is 1000 pixels at zoom 1; the 900 checks direction with some margin, not the exact
  // place.
  EXPECT_LT(ny, v.centreY - 900);
  EXPECT_LT(ex, v.centreX - 900);
}

TEST(OnViewResized, KeepsScaleAndCentresTheChart) {
  ViewGeometry v = MakeView(3, 0, -170, 2.0);
  // The arguments are left, top, right and bottom: the width is 1011 - 10 = 1001 and the height
  // 620 - 20 = 600. The centre is relative to the view, so the corner (10, 20) does not enter it.
  v.OnViewResized(10, 20, 1011, 620);
  EXPECT_DOUBLE_EQ(v.centreX, 500.5);
  EXPECT_DOUBLE_EQ(v.centreY, 300.0);
  EXPECT_DOUBLE_EQ(v.ViewWidth(), 1001.0);
  EXPECT_DOUBLE_EQ(v.SphereRadius(), 2000.0);
  double x, y;
  v.ProjectToScreen(kPi, 10 * kDeg, x, y);
  EXPECT_NEAR(x, 500.5, 1e-9);
}

TEST(RoundHalfAway, HalvesGoAwayFromZero) {
  // 2.5 and -2.5 tell this rule from rounding halves to even, which would give 2 and -2. The sign
  // of zero is not tested, as -0.0 equals 0.0.
  const struct {
    double in, out;
  } cases[] = {{1.5, 2},  {-1.5, -2},    {2.5, 3}, {-2.5, -3},
               {0.49, 0}, {-0.49, -0.0}, {5.5, 6}, {2.44, 2}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.in), c.out) << c.in;
}

TEST(FollowingStep, KeepsTheFollowedBodyCentredWhileAboveTheHorizon) {
  SkyState s;
  s.localSiderealTime = 1.3;
  ViewGeometry a = MakeView(3, 0, -170);
  ViewGeometry b = MakeView(2, 180, -80);  // a second view is left alone
  s.bodies[kMars].rightAscension = 1.0;
  s.bodies[kMars].declination = 0.5;
  double az, alt;
  EquatorialToHorizontal(s, s.localSiderealTime, 1.0, 0.5, az, alt);
  // FollowObject leaves the view alone for a body below the horizon, so the centring checks need
  // this to hold first.
  ASSERT_GT(alt, 0);

  s.followOn = true;
  s.followedObject = kMars;
  FollowObject(s, a);
  double x, y;
  ASSERT_GT(a.ProjectToScreen(az, alt, x, y), 0);
  EXPECT_NEAR(x, a.centreX, 1e-6);
  EXPECT_NEAR(y, a.centreY, 1e-6);
  EXPECT_DOUBLE_EQ(b.viewAzimuth, kPi);

  // Below the horizon: the view stays where it is.
  s.bodies[kMars].declination = -1.4;
  const double before = a.viewTilt;
  FollowObject(s, a);
  EXPECT_EQ(a.viewTilt, before);

  // Following switched off: nothing moves.
  s.bodies[kMars].declination = 0.9;
  s.followOn = false;
  FollowObject(s, a);
  EXPECT_EQ(a.viewTilt, before);
}

// The view's projection is the one in use; the configuration's byte is taken
// once, at start. A file's 0 draws projection 3, and projection 3 gets its
// Milky Way; only the polar chart, which does not draw it, skips it.
TEST(ViewGeometry, TheSavedProjectionIsTakenOnceWithItsMilkyWay) {
  // No altitude in radians can be -99, so any other value afterwards shows that the point was
  // converted.
  constexpr double kUntouched = -99;
  const struct {
    int saved, inUse;
    bool converted;
  } cases[] = {{0, 3, true}, {1, 1, false}, {2, 2, true}, {3, 3, true}, {7, 3, true}};
  for (const auto& c : cases) {
    SkyState s;
    s.planetLibrary = std::make_shared<test::FixedTheory>();
    DisplayOptions o;
    CatalogueSet catalogues;
    MilkyWayOutline& outline = catalogues.milkyWay1;
    MilkyWayContour& contour = outline.contours[0];
    contour.count = 2;
    // The contour's points begin at the outline's firstSlot, not at index 0.
    for (int slot = outline.firstSlot; slot < outline.firstSlot + 2; ++slot) {
      contour.points[static_cast<std::size_t>(slot)].declination = 0.3f;
      contour.points[static_cast<std::size_t>(slot)].altitude = kUntouched;
    }
    s.milkyWayActive = true;
    o.milkyWayMode = 1;
    o.projection = static_cast<std::uint8_t>(c.saved);
    ViewGeometry view;
    // Must come before ComputeSky, which is given both the options and the view. In the rows for 0
    // and 7 the options keep the saved byte while the view holds 3, so the conversion must go by
    // the view.
    view.TakeSavedProjection(o.projection);
    ComputeSky(s, o, &catalogues, view);
    EXPECT_EQ(view.projection, c.inUse) << c.saved;
    EXPECT_EQ(contour.points[static_cast<std::size_t>(outline.firstSlot)].altitude != kUntouched,
              c.converted)
        << c.saved;
  }
}

}  // namespace
}  // namespace orbisto
