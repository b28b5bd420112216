// Identification on the real data folder: a double click on the pixel where
// the chart draws a bright star, a planet or a galaxy names that object, and
// the next pass marks it there.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstring>

#include "catalogs/catalogue_set.h"
#include "catalogs/startup.h"
#include "chart_fixture.h"
#include "core/sky_state.h"
#include "objects/selected_object.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/identification.h"
#include "render/view_geometry.h"
#include "test_data.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;

TEST(IdentificationOnTheData, ClickingWhereAnObjectIsDrawnNamesItAndMarksIt) {
  ORBISTO_SKIP_WITHOUT_DATA("bsc5/50.dat");
  ORBISTO_SKIP_WITHOUT_DATA("sac/50.dat");
  test::DataFolderSky sky(test::DataFolder());
  ASSERT_TRUE(sky.loaded);
  SkyState& s = sky.sky;
  DisplayOptions& o = sky.options;
  const CatalogueSet& c = sky.catalogues;
  ViewGeometry& view = sky.view;
  // A January evening at the default place (44.8 N): Orion, Taurus, Jupiter
  // and Andromeda up.
  s.year = 2024, s.month = 1, s.day = 15, s.hour = 20, s.minute = 0, s.second = 0;
  s.timeZoneHours = 1;
  o.naturalSkyColors = false;
  ComputeSky(s, o, &sky.catalogues, view);
  view.projection = 3;
  view.OnViewResized(0, 0, 1280, 800);
  DrawingPassInputs inputs;
  inputs.installPath = test::DataFolder();
  SelectedObject selected;
  inputs.overlays.selected = &selected;

  struct Case {
    const char* what;
    ObjectKind kind;
    int hr;    // a bright star's HR number
    int body;  // a body's index
    const char* deepSky;
  } cases[] = {
      {"Betelgeuse", ObjectKind::kStar, 2061, -1, nullptr},
      {"Rigel", ObjectKind::kStar, 1713, -1, nullptr},
      {"Aldebaran", ObjectKind::kStar, 1457, -1, nullptr},
      {"Capella", ObjectKind::kStar, 1708, -1, nullptr},
      {"Alnilam", ObjectKind::kStar, 1903, -1, nullptr},
      {"Jupiter", ObjectKind::kBody, 0, kJupiter, nullptr},
      {"the Moon", ObjectKind::kBody, 0, kMoon, nullptr},
  };
  QImage img;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    double a = 0, h = 0;
    int want = -1;
    if (k.kind == ObjectKind::kStar) {
      for (int i = 0; i < c.stars.count; ++i)
        if (c.stars[i].hr == k.hr) want = i;
      ASSERT_GE(want, 0);
      a = c.stars[want].azimuth, h = c.stars[want].altitude;
    } else {
      want = k.body;
      a = s.bodies[want].azimuth, h = s.bodies[want].altitude;
    }
    ASSERT_GT(h, 5 * kDeg);
    // Looking a little beside the object, at zoom 2.
    view.zoom = 2;
    view.CentreOnPoint(a + 3 * kDeg, h - 2 * kDeg);
    ASSERT_TRUE(test::PrepareAndDraw(s, o, &sky.catalogues, view, inputs,
                                     img));  // sets the star arrays for the field
    double x, y;
    ASSERT_GT(view.ProjectToScreen(a, h, x, y), 0);
    double ca, ch;
    ASSERT_TRUE(view.ScreenToSky(std::round(x), std::round(y), ca, ch));  // the pixel clicked
    const Candidates found = NearestCandidates(s, c, o, nullptr, ca, ch);
    const Identification id =
        ChooseIdentified(found, c, [](const auto&, const auto&) { return 1; });
    EXPECT_EQ(id.kind, k.kind);
    EXPECT_EQ(id.index, want);
    if (k.kind == ObjectKind::kStar) {
      EXPECT_EQ(id.starArray, StarArray::kBright);
    }

    // The next pass draws the cross over the object.
    selected = SelectionOf(id, s, c, nullptr);
    ComputeSky(s, o, &sky.catalogues, view);
    UpdateSelectedPlace(s, selected);
    ASSERT_TRUE(test::PrepareAndDraw(s, o, &sky.catalogues, view, inputs, img));
    ASSERT_GT(view.ProjectToScreen(selected.azimuth, selected.altitude, x, y), 0);
    // The cross is drawn before the stars and planets: its arms show where
    // the object's own drawing leaves them, and nowhere else.
    const int xi = static_cast<int>(x), yi = static_cast<int>(y);
    int near = 0, far = 0;
    for (int j = yi - 40; j <= yi + 40; ++j) {
      for (int i = xi - 40; i <= xi + 40; ++i) {
        if (!img.valid(i, j) || img.pixel(i, j) != qRgb(255, 100, 100)) continue;
        // Arms 3 pixels wide, their ends squared off 1.5 pixels beyond.
        const bool onCross = (std::abs(j - yi) <= 2 && std::abs(i - xi) <= 12) ||
                             (std::abs(i - xi) <= 2 && std::abs(j - yi) <= 12);
        ++(onCross ? near : far);
      }
    }
    EXPECT_GE(near, 6);
    EXPECT_EQ(far, 0);
  }
}

}  // namespace
}  // namespace orbisto
