// Which star catalogue each zoom uses, and the faint-star zones loaded around
// the window: read from the flags and from the pixels of the stars drawn.
#include "render/star_selection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart_fixture.h"

namespace orbisto {
namespace {

using test::ChartFixture;
using test::FaintStar;
using test::LitPixels;

constexpr double kDeg = SkyState::degToRad;

struct SelectionCase {
  double zoom;
  bool useSky2000, useTycho2;
  double limitOption;
  bool bright, sky2000, tycho2, partTwo;
  double limit;
};

TEST(SelectStarCatalogues, ZoomChoosesTheCatalogueAndTheLimit) {
  const SelectionCase cases[] = {
      {0.5, true, true, 13, true, false, false, false, 6.5},
      {1.2, true, true, 6.0, true, false, false, false, 6.0},  // the option is an upper bound
      {3.0, true, true, 13, true, false, false, false, 6.5},
      {3.01, true, true, 13, false, true, false, false, 7.505},
      {9.99, true, true, 13, false, true, false, false, 10.995},
      {10.0, true, true, 13, false, false, true, false, 11.5},
      {10.0, true, true, 10, false, false, true, false, 10.0},
      {20.5, true, true, 13, false, false, true, true, 13.0},
      {5.0, false, true, 13, false, false, true, false, 8.0},
      {4.9, false, true, 13, true, false, false, false, 6.5},
      {12.0, true, false, 13, false, true, false, false, 12.0},
      {12.0, false, false, 13, true, false, false, false, 6.5},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "zoom " << c.zoom << " sky2000 " << c.useSky2000 << " tycho2 " << c.useTycho2);
    ChartFixture f;
    SkyState& s = f.sky();
    f.options().useSky2000 = c.useSky2000;
    f.options().useTycho2 = c.useTycho2;
    f.options().starLimitMagnitude = c.limitOption;
    f.view.zoom = c.zoom;
    const StarSelection sel = SelectStarCatalogues(s, f.options(), &f.catalogues(), f.view);
    EXPECT_EQ(s.brightStarsActive, c.bright);
    EXPECT_EQ(sel.sky2000Used, c.sky2000);
    EXPECT_EQ(s.sky2000Active, c.sky2000);
    EXPECT_EQ(sel.tycho2Used, c.tycho2);
    EXPECT_EQ(s.tycho2Active, c.tycho2);
    EXPECT_EQ(f.sky().tycho2PartTwoActive, c.partTwo);
    EXPECT_EQ(sel.partTwoReload, c.partTwo);
    EXPECT_NEAR(sel.passStarLimit, c.limit, 1e-9);
    EXPECT_DOUBLE_EQ(sel.starScale, 2.5 * c.zoom + f.options().starSizeScale);
  }
}

// Counts the theory's evaluations, to count the sky's recomputations.
class CountingTheory : public test::FixedTheory {
 public:
  double Tarvune(double julianDay, int body, int quantity) const override {
    ++calls;
    return FixedTheory::Tarvune(julianDay, body, quantity);
  }
  mutable int calls = 0;
};

TEST(SelectStarCatalogues, RecomputesTheSkyWhenAFaintCatalogueComesOrGoes) {
  ChartFixture f;
  SkyState& s = f.sky();
  auto theory = std::make_shared<CountingTheory>();
  s.planetLibrary = theory;
  f.Compute();
  const int callsPerComputation = theory->calls;
  ASSERT_GT(callsPerComputation, 0);
  const struct {
    double zoom;
    int recomputes;  // by this step
  } steps[] = {
      {1, 0},            // bright stars as before
      {5, 1},            // Sky2000 switched on
      {6, 0},            // still Sky2000
      {12, 1},           // Tycho-2 switched on
      {25, 1},           // part 2 joins
      {30, 0}, {15, 0},  // part 2 leaves: nothing to convert
      {2, 1},            // back to the bright stars: they need fresh positions
      {4, 1},            // Sky2000 again
      {3, 1},            // bright stars again, even with Tycho-2 allowed
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.zoom);
    theory->calls = 0;
    f.view.zoom = step.zoom;
    SelectStarCatalogues(s, f.options(), &f.catalogues(), f.view);
    EXPECT_EQ(theory->calls, step.recomputes * callsPerComputation);
  }
}

// A bright star, a Sky2000 star and a Tycho-2 star a few tenths of a degree
// apart near the view centre, high in the south; each is looked for at its
// own pixel.
class CatalogueSwitch : public testing::Test {
 protected:
  void SetUp() override {
    SkyState& s = f.sky();
    ra0 = s.localSiderealTime / kDeg;  // on the meridian
    f.WriteEmptyZoneFiles();
    f.AddBrightStarAt(ra0 + 0.3, dec0, 3.0, "A0");
    f.WriteSky2000Zone({{ra0 - 0.3, dec0, 7.0, 'A'}});
    f.WriteTycho2Zone("tycho2-1", {{ra0, dec0 + 0.25, 8.0}});
    f.WriteTycho2Zone("tycho2-2", {{ra0, dec0 - 0.25, 9.0}});
    f.CentreOn(ra0, dec0);
  }

  bool Lit(const QImage& img, double raDeg, double decDeg) {
    double a, h, x, y;
    f.Horizontal(raDeg, decDeg, a, h);
    if (!(f.view.ProjectToScreen(a, h, x, y) > 0)) return false;
    const int px = static_cast<int>(std::round(x)), py = static_cast<int>(std::round(y));
    return LitPixels(img, px - 2, py - 2, px + 2, py + 2) > 0;
  }

  ChartFixture f;
  double ra0 = 0, dec0 = 30;
};

TEST_F(CatalogueSwitch, EachZoomDrawsTheStarsOfItsCatalogue) {
  const struct {
    double zoom;
    bool useSky2000;
    bool bright, sky2000, tycho2, tycho2Faint;
  } cases[] = {
      {3.0, true, true, false, false, false},  {3.01, true, false, true, false, false},
      {10.0, true, false, false, true, false}, {4.9, false, true, false, false, false},
      {5.0, false, false, false, true, false}, {21.0, true, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " useSky2000 " << c.useSky2000);
    f.view.zoom = c.zoom;
    f.options().useSky2000 = c.useSky2000;
    const QImage img = f.Render();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(Lit(img, ra0 + 0.3, dec0), c.bright);
    EXPECT_EQ(Lit(img, ra0 - 0.3, dec0), c.sky2000);
    EXPECT_EQ(Lit(img, ra0, dec0 + 0.25), c.tycho2);
    EXPECT_EQ(Lit(img, ra0, dec0 - 0.25), c.tycho2Faint);
  }
}

TEST_F(CatalogueSwitch, FaintStarsWaitForAFullyDarkSky) {
  // At -5 degrees the bright stars shine but the faint catalogues do not; at
  // zoom 5 Sky2000 replaces the bright stars, so nothing is drawn at all.
  f.options().naturalSkyColors = true;
  f.view.zoom = 5;
  f.Render();  // switches Sky2000 on (and recomputes the Sun)
  const double sunAltitudes[] = {-5, -15};
  for (double sun : sunAltitudes) {
    SCOPED_TRACE(sun);
    f.sky().bodies[kSun].altitude = sun * kDeg;
    const QImage img = f.Render();
    // With natural colours the sky is not black: a star is what stands out of it.
    const QColor sky = ComputeSkyColour(f.sky(), f.options()).colour;
    auto starAt = [&](double ra, double dec) {
      double a, h, x, y;
      f.Horizontal(ra, dec, a, h);
      if (!(f.view.ProjectToScreen(a, h, x, y) > 0)) return false;
      const int px = static_cast<int>(std::round(x)), py = static_cast<int>(std::round(y));
      for (int yy = py - 2; yy <= py + 2; ++yy)
        for (int xx = px - 2; xx <= px + 2; ++xx)
          if (img.valid(xx, yy) && qGray(img.pixel(xx, yy)) > qGray(sky.rgb()) + 20) return true;
      return false;
    };
    EXPECT_EQ(starAt(ra0 - 0.3, dec0), sun < -10);
    EXPECT_FALSE(starAt(ra0 + 0.3, dec0));
  }
}

TEST_F(CatalogueSwitch, PanningAFewPixelsLoadsNothingAndAZoneWidthReloads) {
  f.view.zoom = 4;
  ASSERT_TRUE(Lit(f.Render(), ra0 - 0.3, dec0));
  // Without the files any reload would fail and switch Sky2000 off.
  f.RemoveZoneFiles("sky2000");
  f.view.viewAzimuth += 3.0 / f.view.SphereRadius();  // 3 pixels
  EXPECT_TRUE(Lit(f.Render(), ra0 - 0.3, dec0));
  EXPECT_TRUE(f.options().useSky2000);

  // The configuration dialog forgets the selection: a reload.
  f.view.faintZones.ForgetAllButFirst();
  f.Render();
  EXPECT_FALSE(f.options().useSky2000);
  EXPECT_FALSE(f.sky().sky2000Active);
}

TEST_F(CatalogueSwitch, PanningByAZoneWidthReloadsTheSelection) {
  f.view.zoom = 4;
  f.Render();
  f.RemoveZoneFiles("sky2000");
  f.view.viewTilt -= 15 * kDeg;  // a Sky2000 band lower
  f.Render();
  EXPECT_FALSE(f.options().useSky2000);
}

TEST_F(CatalogueSwitch, AnAnimationReloadsEveryPass) {
  f.view.zoom = 12;
  f.Render();
  f.RemoveZoneFiles("tycho2-1");
  f.inputs.animationRunning = true;
  f.Render();
  EXPECT_FALSE(f.options().useTycho2);
  EXPECT_FALSE(f.sky().tycho2Active);
}

TEST_F(CatalogueSwitch, AMissingPartTwoZoneSwitchesPartTwoOffForGood) {
  f.RemoveZoneFiles("tycho2-2");
  f.view.zoom = 25;
  const QImage img = f.Render();
  EXPECT_TRUE(Lit(img, ra0, dec0 + 0.25));  // part 1 still drawn
  EXPECT_FALSE(f.sky().tycho2PartTwoAvailable);
  EXPECT_FALSE(f.sky().tycho2PartTwoActive);
  EXPECT_TRUE(f.options().useTycho2);
}

}  // namespace
}  // namespace orbisto
