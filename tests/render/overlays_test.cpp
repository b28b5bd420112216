// Layers 9 and 15: the status line's text, the circles' sizes, the frame
// rate's delay, and what the layers draw where: the selected object's cross,
// the work unit's rings, the follow arrow, the finder circles.
#include "render/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catalogs/work_unit.h"
#include "core/sky_state.h"
#include "layer_harness.h"
#include "objects/selected_object.h"

namespace orbisto {
namespace {

constexpr double kDeg = std::numbers::pi / 180;
// Compared for exact equality, so a pixel blended with its surroundings does not count as
// marker-coloured.
const QRgb kMarker = qRgb(255, 100, 100);

TEST(StatusLineText, TimeDateZoomAndMirrors) {
  SkyState s;
  s.year = 2003, s.month = 3, s.day = 5, s.hour = 21, s.minute = 5, s.second = 9;
  struct Case {
    // 1 writes the month first and 0 the day, so 5 March 2003 reads 03/05/2003 or 05/03/2003.
    int dateOrder;
    // Written with two decimals and padded to five characters, which keeps the text the same
    // length: 1 gives " 1.00" and 12.345 gives "12.35".
    double zoom;
    bool invertH, invertV;
    const char* text;
  } cases[] = {
      {1, 1, false, false, "21:05:09      03/05/2003      Zoom= 1.00x"},
      {0, 1, false, false, "21:05:09      05/03/2003      Zoom= 1.00x"},
      {1, 12.345, false, false, "21:05:09      03/05/2003      Zoom=12.35x"},
      {1, 1, true, true, "21:05:09      03/05/2003      Zoom= 1.00x      Invert horiz & verti"},
      {1, 1, false, true, "21:05:09      03/05/2003      Zoom= 1.00x      Invert horiz"},
      {1, 1, true, false, "21:05:09      03/05/2003      Zoom= 1.00x      Invert verti"},
  };
  for (const Case& c : cases) {
    ViewGeometry v;
    v.zoom = c.zoom;
    v.invertHorizontal = c.invertH;
    v.invertVertical = c.invertV;
    EXPECT_EQ(StatusLineText(s, v, c.dateOrder), c.text);
  }
}

TEST(FinderCircleRadii, EyepieceQuickfinderTelradAndTheWindowTop) {
  // Half the angle in radians times the scale: 0.5 degree is 0.008727 radian, times 1000 and
  // halved makes 4.363 pixels.
  const double r05 = 0.5 * kDeg * 1000 * 0.5;  // 4.36 pixels at zoom 1
  EXPECT_NEAR(r05, 4.363, 1e-3);
  struct Case {
    const char* what;
    // Field of view in degrees. Zero means no eyepiece circle, and any other value here takes
    // precedence over the finders.
    double eyepiece;
    bool quick, telrad;
    // The scale is in pixels per radian. centreY is the distance from the centre to the window's
    // top, and a circle that reaches it is dropped: 46 degrees at scale 1000 has a radius of 401.4
    // pixels, more than 400. At scale 20000 the 4 degree circle has 698 pixels and goes, while the
    // 2 degree one has 349 and stays.
    double scale, centreY;
    // In the order the function returns the radii, largest first, since the two lists are compared
    // index by index.
    std::vector<double> diameters;  // degrees of the circles drawn
  } cases[] = {
      {"eyepiece of 0.5 degree", 0.5, false, false, 1000, 400, {0.5}},
      {"eyepiece beats the finders", 0.5, true, false, 1000, 400, {0.5}},
      {"eyepiece reaching the top", 46, false, false, 1000, 400, {}},
      {"Quickfinder", 0, true, false, 1000, 400, {2, 0.5}},
      {"Telrad", 0, false, true, 1000, 400, {4, 2, 0.5}},
      {"Telrad at zoom 20: the 4 degree circle leaves the window",
       0,
       false,
       true,
       20000,
       400,
       {2, 0.5}},
      {"Telrad at zoom 40: so does the 2 degree one", 0, false, true, 40000, 400, {0.5}},
      {"both finders: neither", 0, true, true, 1000, 400, {}},
      {"nothing", 0, false, false, 1000, 400, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> radii =
        FinderCircleRadii(c.eyepiece, c.quick, c.telrad, c.scale, c.centreY);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(radii.size(), c.diameters.size()) << c.what;
    for (std::size_t i = 0; i < radii.size(); ++i)
      EXPECT_NEAR(radii[i], c.diameters[i] * kDeg * c.scale * 0.5, 1e-9) << c.what;
  }
}

// A negative result means there is no rate to show. Exactly 5 seconds still counts as too early;
// at 6 seconds 150 frames give 150 / 6 = 25.
TEST(FramesPerSecond, NotShownDuringTheFirstFiveSeconds) {
  EXPECT_LT(FramesPerSecond(100, 0), 0);
  EXPECT_LT(FramesPerSecond(100, 5), 0);
  EXPECT_DOUBLE_EQ(FramesPerSecond(150, 6), 25);
  EXPECT_LT(FramesPerSecond(10, -3), 0);  // the clock went back
}

class OverlaysTest : public ::testing::Test {
 protected:
  OverlaysTest() {
    // Off by default here, so that what a test finds lit comes from the overlay it switched on
    // itself.
    h.f.options().showStatusLine = false;
    // The layers read the object through this pointer, so a test can change selected between two
    // draws without setting the inputs again.
    h.f.inputs.overlays.selected = &selected;
  }
  // Marker-coloured pixels in a box around (x, y).
  int MarkerPixels(const QImage& img, double x, double y, int half) {
    int n = 0;
    // The position is truncated to a whole pixel and the box has 2 * half + 1 pixels a side: a
    // half of 12 searches 25 by 25. Positions outside the picture are skipped, so a box may cross
    // its edge.
    for (int j = static_cast<int>(y) - half; j <= static_cast<int>(y) + half; ++j)
      for (int i = static_cast<int>(x) - half; i <= static_cast<int>(x) + half; ++i)
        if (img.valid(i, j) && img.pixel(i, j) == kMarker) ++n;
    return n;
  }

  test::LayerHarness h;
  SelectedObject selected;
};

TEST_F(OverlaysTest, TheCrossMarksTheSelectedObjectAboveTheHorizon) {
  selected.azimuth = 185 * kDeg;
  selected.altitude = 62 * kDeg;
  double x, y;
  ASSERT_TRUE(h.Project(185, 62, x, y));
  // The object already has a position above the horizon here, so the mark alone decides whether
  // the cross appears.
  EXPECT_EQ(MarkerPixels(h.Draw({DrawMarkers}), x, y, 12), 0);  // not marked yet
  selected.marked = true;
  const QImage img = h.Draw({DrawMarkers});
  const int xi = static_cast<int>(x), yi = static_cast<int>(y);
  // Samples both arms on either side of the centre, at the near and far parts of each.
  for (int d : {-9, -5, 5, 9}) {
    EXPECT_EQ(img.pixel(xi + d, yi), kMarker) << d;
    EXPECT_EQ(img.pixel(xi, yi + d), kMarker) << d;
  }
  EXPECT_NE(img.pixel(xi + 6, yi + 6), kMarker);  // a cross, not a square
  // Equal counts in the large and the small box prove that nothing is drawn further than 12 pixels
  // from the object.
  EXPECT_EQ(MarkerPixels(img, x, y, 40), MarkerPixels(img, x, y, 12));

  selected.altitude = -0.5 * kDeg;  // set: no cross even where it would project
  const QImage below = h.Draw({DrawMarkers});
  EXPECT_EQ(MarkerPixels(below, h.f.view.centreX, h.f.view.centreY, 200), 0);
}

TEST_F(OverlaysTest, TheWorkUnitsFourRingsWhenShown) {
  WorkUnit unit;
  unit.azimuth = 175 * kDeg;
  unit.altitude = 58 * kDeg;
  double x, y;
  ASSERT_TRUE(h.Project(175, 58, x, y));
  // Without a work unit in the inputs the layer draws no rings, which makes this the baseline for
  // the draw below.
  EXPECT_EQ(MarkerPixels(h.Draw({DrawMarkers}), x, y, 16), 0);
  // Setting the pointer is what shows the rings. It refers to a local, so the layers may be drawn
  // only while unit exists.
  h.f.inputs.overlays.workUnit = &unit;
  const QImage img = h.Draw({DrawMarkers});
  const int xi = static_cast<int>(x), yi = static_cast<int>(y);
  for (int r : {6, 10, 14}) EXPECT_EQ(img.pixel(xi + r, yi), kMarker) << r;
  EXPECT_NE(img.pixel(xi + 8, yi), kMarker);  // between the rings
}

TEST_F(OverlaysTest, TelradCirclesAroundTheCentreAndTheFollowArrowBelowTheObject) {
  SkyState& s = h.f.sky();
  h.f.options().showTelrad = true;
  const QImage img = h.Draw({DrawOverlays});
  const ViewFrame f = h.f.view.Frame();
  for (double d : {4.0, 2.0, 0.5}) {
    // The same formula as FinderCircleRadii, with the frame's R as the scale. The circle is then
    // checked at its right and top points, with one pixel of tolerance for rounding.
    const double r = d * kDeg * f.R * 0.5;
    EXPECT_GT(MarkerPixels(img, f.centreX + r, f.centreY, 1), 0) << d;
    EXPECT_GT(MarkerPixels(img, f.centreX, f.centreY - r, 1), 0) << d;
  }
  EXPECT_EQ(MarkerPixels(img, f.centreX + 25, f.centreY, 1), 0);  // between 17.5 and 34.9

  // Mars followed: the arrow's shaft 20 pixels below it, pointing up.
  h.f.options().showTelrad = false;
  // Places Mars directly in the sky state, then centres the view on the same coordinates so that
  // the arrow falls well inside the picture.
  s.bodies[kMars].rightAscension = 80 * kDeg;
  s.bodies[kMars].declination = 20 * kDeg;
  h.f.CentreOn(80, 20);
  double a, alt, x, y;
  h.f.Horizontal(80, 20, a, alt);
  ASSERT_GT(alt, 0);
  ASSERT_TRUE(h.f.view.Frame().ProjectToScreen(a, alt, x, y) > 0);
  // Takes the colour from the arrow's own picture, so the checks below look for exactly what the
  // layer copies.
  const QRgb violet = FollowArrow().pixel(15, 20);
  EXPECT_EQ(violet, qRgb(138, 43, 226));
  // Drawn before following starts: this shows that the violet found afterwards at the same pixel
  // comes from the arrow.
  EXPECT_NE(h.Draw({DrawOverlays}).pixel(static_cast<int>(x), static_cast<int>(y) + 25), violet);
  s.followOn = true;
  s.followedObject = kMars;
  const QImage followed = h.Draw({DrawOverlays});
  EXPECT_EQ(followed.pixel(static_cast<int>(x), static_cast<int>(y) + 25), violet);
  EXPECT_EQ(followed.pixel(static_cast<int>(x), static_cast<int>(y) + 7), violet);  // the point
  EXPECT_FALSE(FollowedObjectHasSet(s, h.f.view.Frame()));
}

TEST_F(OverlaysTest, StatusLineLabelsAndFrameRateOnlyWhenAsked) {
  SkyState& s = h.f.sky();
  const int w = static_cast<int>(h.f.view.ViewWidth()),
            hh = static_cast<int>(h.f.view.ViewHeight());
  auto lit = [](const QImage& img, int l, int t, int r, int b) {
    return test::LitPixels(img, l, t, r, b);
  };
  // With everything off the picture stays black. The steps below switch on one overlay at a time
  // and clear it again, so light in a region belongs to that overlay.
  const QImage none = h.Draw({DrawOverlays});
  EXPECT_EQ(lit(none, 0, 0, w, hh), 0);
  h.f.options().showStatusLine = true;
  EXPECT_GT(lit(h.Draw({DrawOverlays}), 0, 0, 200, 25), 0);
  h.f.options().showStatusLine = false;
  h.f.inputs.overlays.skyRotationLabel = true;
  // The rotation label is looked for at the top right, the telescope's near the bottom right, and
  // the frame rate at the top left under the status line.
  EXPECT_GT(lit(h.Draw({DrawOverlays}), w - 150, 0, w, 25), 0);
  h.f.inputs.overlays.skyRotationLabel = false;
  s.telescope.connected = true;
  EXPECT_GT(lit(h.Draw({DrawOverlays}), w - 200, hh - 70, w, hh - 45), 0);
  s.telescope.connected = false;
  h.f.inputs.overlays.showFrameRate = true;
  // Negative, as FramesPerSecond returns when there is no rate yet: the option is on but nothing
  // may be written.
  h.f.inputs.overlays.framesPerSecond = -1;  // the first 5 seconds
  EXPECT_EQ(lit(h.Draw({DrawOverlays}), 0, 28, 150, 50), 0);
  h.f.inputs.overlays.framesPerSecond = 24.6;
  EXPECT_GT(lit(h.Draw({DrawOverlays}), 0, 28, 150, 50), 0);
}

// The followed object set: it is still projected (in front of the viewer)
// but below the horizon. The caller ends following then; the layer only
// draws.
TEST_F(OverlaysTest, AFollowedObjectBelowTheHorizonHasSet) {
  SkyState& s = h.f.sky();
  s.followOn = true;
  s.followedObject = kSaturn;
  s.bodies[kSaturn].rightAscension = 200 * kDeg;
  s.bodies[kSaturn].declination = -80 * kDeg;
  double a, alt;
  h.f.Horizontal(200, -80, a, alt);
  // The case needs an object that is really below the horizon for the fixture's place and time.
  ASSERT_LT(alt, 0);
  // Aiming one degree above the object keeps it in front of the viewer, so it is projected
  // although it is below the horizon.
  h.f.view.CentreOnPoint(a, alt + 1 * kDeg);
  EXPECT_TRUE(FollowedObjectHasSet(s, h.f.view.Frame()));
  h.Draw({DrawOverlays});
  EXPECT_TRUE(s.followOn);  // drawing changed nothing
  EXPECT_EQ(s.followedObject, kSaturn);
  s.followOn = false;
  // The object is still low and projected, but with following off there is nothing that could have
  // set.
  EXPECT_FALSE(FollowedObjectHasSet(s, h.f.view.Frame()));
  // Turned away from it (not projected): following goes on.
  s.followOn = true;
  // Half a turn in azimuth puts the object behind the viewer. Its altitude is unchanged, so the
  // missing projection alone makes the answer false.
  h.f.view.CentreOnPoint(a + std::numbers::pi, 30 * kDeg);
  EXPECT_FALSE(FollowedObjectHasSet(s, h.f.view.Frame()));
}

}  // namespace
}  // namespace orbisto
