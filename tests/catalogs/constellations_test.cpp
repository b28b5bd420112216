#include "catalogs/constellations.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogs/catalogue_set.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

constexpr double kDeg = SkyState::degToRad;
constexpr double kHour = 15.0 * kDeg;

TEST(ConstellationTables, DottedValues) {
  struct Case {
    double v;
    double hours;    // as right ascension
    double degrees;  // as declination
  } cases[] = {
      {5.11, 5 + 11.0 / 60, 5 + 11.0 / 60},
      {17.3, 17.5, 17.5},
      {-11.0, 24 - 11.0, -11.0},  // right ascensions are reduced to 0..24 h
      {-4.3, 24 - 4.5, -4.5},     // the minutes carry the sign too
      {20.25, 20 + 25.0 / 60, 20 + 25.0 / 60},
      {0.0, 0.0, 0.0},
  };
  for (const Case& k : cases) {
    EXPECT_NEAR(DottedHoursToRadians(k.v), k.hours * kHour, 1e-12) << k.v;
    EXPECT_NEAR(DottedDegreesToRadians(k.v), k.degrees * kDeg, 1e-12) << k.v;
  }
}

// The intermediate points go the short way round in right ascension, across
// 0 h when the ends lie on both sides of it.
TEST(ConstellationTables, BorderSegmentThirds) {
  struct Case {
    const char* what;
    double raA, decA, raB, decB;  // hours, degrees
    double ra1, ra2, dec1, dec2;  // hours, degrees
  } cases[] = {
      {"across 0 h eastward", 23 + 50.0 / 60, 10, 10.0 / 60, 10, 23 + 56 / 60.0 + 40 / 3600.0,
       3 / 60.0 + 20 / 3600.0, 10, 10},
      {"across 0 h westward", 10.0 / 60, -20, 23 + 50.0 / 60, -20, 3 / 60.0 + 20 / 3600.0,
       23 + 56 / 60.0 + 40 / 3600.0, -20, -20},
      {"eastward", 5, 0, 6, 30, 5 + 20.0 / 60, 5 + 40.0 / 60, 10, 20},
      {"westward", 6, 30, 5, 0, 5 + 40.0 / 60, 5 + 20.0 / 60, 20, 10},
      {"along a meridian", 12, -60, 12, -30, 12, 12, -50, -40},
  };
  for (const Case& k : cases) {
    BorderSegmentRecord g;
    PrepareBorderSegment(k.raA * kHour, k.decA * kDeg, k.raB * kHour, k.decB * kDeg, g);
    EXPECT_NEAR(g.rightAscension1 / kHour, k.ra1, 1e-9) << k.what;
    EXPECT_NEAR(g.rightAscension2 / kHour, k.ra2, 1e-9) << k.what;
    EXPECT_NEAR(g.declination1 / kDeg, k.dec1, 1e-9) << k.what;
    EXPECT_NEAR(g.declination2 / kDeg, k.dec2, 1e-9) << k.what;
  }
}

// Near the pole the first point is written from the far side of the pole
// (right ascensions turned by 12 h, declination beyond 90 degrees), and a
// second point too close to it takes the first one's declination.
TEST(ConstellationTables, BorderSegmentsNearThePole) {
  BorderSegmentRecord g;
  const double decA = 86 * kDeg, decB = 88 * kDeg;
  PrepareBorderSegment(2 * kHour, decA, 3 * kHour, decB, g);
  const double dec1 = decA + (decB - decA) / 3;
  ASSERT_GE(dec1, 90 * kDeg - 0.1);
  EXPECT_NEAR(g.declination1, std::numbers::pi - dec1, 1e-12);
  EXPECT_NEAR(g.declination2, g.declination1, 1e-12);
  EXPECT_NEAR(g.rightAscension1 / kHour, 14 + 20.0 / 60, 1e-9);
  EXPECT_NEAR(g.rightAscension2 / kHour, 14 + 40.0 / 60, 1e-9);
}

// The records of the set follow the built-in tables one for one, in radians.
TEST(ConstellationTables, SetHoldsEveryTableEntry) {
  CatalogueSet c;
  ASSERT_EQ(c.constellationLabels.size(), static_cast<std::size_t>(kConstellationCount));
  ASSERT_EQ(c.borderPoints.size(), static_cast<std::size_t>(kBorderPointCount));
  ASSERT_EQ(c.borderSegments.size(), static_cast<std::size_t>(kBorderSegmentCount));
  ASSERT_EQ(c.figurePoints.size(), static_cast<std::size_t>(kFigurePointCount));
  EXPECT_EQ(kConstellationCount, 88);
  EXPECT_STREQ(kConstellations[0].abbreviation, "And");
  EXPECT_NEAR(c.constellationLabels[0].rightAscension, 0.5 * kHour, 1e-15);  // And: 0.5 h, +40
  EXPECT_NEAR(c.constellationLabels[0].declination, 40 * kDeg, 1e-15);
  int starts = 0;
  for (int i = 0; i < kBorderSegmentCount; ++i) {
    const BorderSegmentRecord& g = c.borderSegments[static_cast<std::size_t>(i)];
    ASSERT_GE(g.from, 0);
    ASSERT_LT(g.to, kBorderPointCount);
  }
  for (const BorderPointRecord& p : c.borderPoints) {
    ASSERT_GE(p.rightAscension, 0);
    ASSERT_LT(p.rightAscension, 2 * std::numbers::pi);
    ASSERT_LE(std::fabs(p.declination), 90 * kDeg);
  }
  for (const FigurePointRecord& p : c.figurePoints) starts += p.pen == 0;
  EXPECT_EQ(c.figurePoints[0].pen, 0);  // a figure starts with a move
  EXPECT_GT(starts, 80);

  // After the preparation every segment's points lie between its ends.
  PrepareBorderSegments(c);
  for (const BorderSegmentRecord& g : c.borderSegments) {
    const double decA = c.borderPoints[static_cast<std::size_t>(g.from)].declination;
    const double decB = c.borderPoints[static_cast<std::size_t>(g.to)].declination;
    if (std::max(decA, decB) > 80 * kDeg) continue;  // written across the pole
    EXPECT_NEAR(g.declination1, decA + (decB - decA) / 3, 1e-12);
  }
}

TEST(ConstellationTables, Names) {
  EXPECT_EQ(ProperNameOf(897), "ACAMAR");
  EXPECT_EQ(ProperNameOf(5685), "Zuben Elschemali");
  EXPECT_EQ(ProperNameOf(424), "POLARIS");
  EXPECT_EQ(ProperNameOf(1), "");
  EXPECT_EQ(ProperNameOf(0), "");
  ASSERT_NE(FindConstellation("cma"), nullptr);
  EXPECT_STREQ(FindConstellation("cma")->latinName, "Canis Major");
  EXPECT_STREQ(FindConstellation("CMa")->englishName, "Big Dog");
  EXPECT_EQ(FindConstellation("Xyz"), nullptr);
  EXPECT_EQ(FindConstellation("   "), nullptr);
}

TEST(ConstellationTables, GreekLettersOfBayerFields) {
  struct Case {
    const char* bayer;
    int index;
  } cases[] = {{"Alp ", 0},  {"Alp1", 0}, {"alp", 0},  {"Khi ", 21}, {"Chi ", -1},
               {"Mu 2", 11}, {"Mu", -1},  {"Pi ", 15}, {"Ome ", 23}, {"    ", -1},
               {"Eps", 4},   {"Eta ", 6}, {"The ", 7}, {"", -1}};
  for (const Case& k : cases) EXPECT_EQ(GreekLetterIndex(k.bayer), k.index) << k.bayer;
  EXPECT_EQ(GreekLetterName(21), "Khi");
  EXPECT_EQ(GreekLetterName(11), "Mu ");
  EXPECT_EQ(GreekLetterName(24), "");
}

}  // namespace
}  // namespace orbisto
