#include "catalogs/milky_way.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalogs/catalogue_set.h"
#include "catalogue_fixtures.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;
using testing::OutlineRecord;
using testing::TempFolder;

constexpr double kDeg = SkyState::degToRad;

TEST(MilkyWayOutline, ParsesPositions) {
  struct Case {
    const char* text;
    double raDeg, decDeg;
  } cases[] = {
      {"0000000000030", 0.0, -30.0 / 3600},  // any sign but '+' is south, even at 0 degrees
      {"000000+000030", 0.0, 30.0 / 3600},
      {"123045+453015", (12 + 30.0 / 60 + 45.0 / 3600) * 15, 45 + 30.0 / 60 + 15.0 / 3600},
      {"235959-895959", (23 + 59.0 / 60 + 59.0 / 3600) * 15, -(89 + 59.0 / 60 + 59.0 / 3600)},
  };
  for (const Case& k : cases) {
    double ra, dec;
    ParseMilkyWayPosition(reinterpret_cast<const unsigned char*>(k.text), ra, dec);
    EXPECT_NEAR(ra, k.raDeg * kDeg, 1e-14) << k.text;
    EXPECT_NEAR(dec, k.decDeg * kDeg, 1e-14) << k.text;
  }
}

// Outline file 2 opens a contour wherever a point lies more than 2 degrees
// from the previous one (the first one from (0, 0)).
TEST(MilkyWayOutline, File2SplitsContoursAtTwoDegreeSteps) {
  struct Case {
    const char* what;
    std::vector<const char*> points;
    std::vector<int> counts;  // points per contour 0..contourCount
  } cases[] = {
      {"1.9 degrees: one contour", {"010000+100000", "010000+115400"}, {0, 2}},
      {"2.5 degrees: two contours", {"010000+100000", "010000+123000"}, {0, 1, 1}},
      // 2.5 degrees of right ascension across 0 h, folded to the short way round.
      {"across 0 h", {"235500+100000", "000500+100000", "001000+100000"}, {0, 1, 2}},
      {"near (0, 0): contour 0", {"000000+010000", "060000+010000"}, {1, 1}},
  };
  for (const Case& k : cases) {
    Bytes file;
    for (const char* p : k.points) Append(file, OutlineRecord(p, kMilkyWay2RecordSize));
    MilkyWayOutline outline(kMilkyWay2Contours + 1, kMilkyWay2Points, 0);
    DecodeMilkyWayOutline2(outline, file);
    ASSERT_EQ(outline.contourCount + 1, static_cast<int>(k.counts.size())) << k.what;
    for (std::size_t i = 0; i < k.counts.size(); ++i)
      EXPECT_EQ(outline.contours[i].count, k.counts[i]) << k.what << " contour " << i;
  }
}

TEST(MilkyWayOutline, File2DropsWhatExceedsItsCapacity) {
  Bytes file;
  // 120 contours of one point each, 10 degrees apart in declination or RA...
  for (int i = 0; i < 120; ++i) {
    char p[16];
    std::snprintf(p, sizeof p, "%02d%02d00+%02d0000", i / 5, (i % 5) * 10, 10 + (i % 5) * 10);
    Append(file, OutlineRecord(p, kMilkyWay2RecordSize));
  }
  // ...then 300 points 1 arcminute apart: all in the last contour, which is full at 250.
  for (int i = 0; i < 300; ++i) {
    char p[16];
    std::snprintf(p, sizeof p, "230000+%02d%02d00", 80 + i / 60, i % 60);
    Append(file, OutlineRecord(p, kMilkyWay2RecordSize));
  }
  MilkyWayOutline outline(kMilkyWay2Contours + 1, kMilkyWay2Points, 0);
  DecodeMilkyWayOutline2(outline, file);
  EXPECT_EQ(outline.contourCount, kMilkyWay2Contours);
  EXPECT_EQ(outline.contours[1].count, 1);
  EXPECT_EQ(outline.contours[kMilkyWay2Contours].count, 1);  // contour 121's points are dropped

  Bytes dense;
  for (int i = 0; i < 300; ++i) {
    char p[16];
    std::snprintf(p, sizeof p, "050000+%02d%02d00", 10 + i / 60, i % 60);
    Append(dense, OutlineRecord(p, kMilkyWay2RecordSize));
  }
  DecodeMilkyWayOutline2(outline, dense);
  EXPECT_EQ(outline.contourCount, 1);
  EXPECT_EQ(outline.contours[1].count, kMilkyWay2Points);
}

// Outline file 1: fixed, overlapping record ranges make 20 contours, stored
// from slot 1; records after 3051 are ignored, and a cut last record still
// counts while its 13 position characters are in the file.
TEST(MilkyWayOutline, File1SlicesTheRecords) {
  Bytes file;
  for (int i = 0; i < 3060; ++i) {
    char p[16];
    std::snprintf(p, sizeof p, "%02d%02d%02d+%02d0000", (i / 3600) % 24, (i / 60) % 60, i % 60,
                  i % 90);
    Append(file, OutlineRecord(p, kMilkyWay1RecordSize));
  }
  MilkyWayOutline outline(kMilkyWay1Contours, kMilkyWay1Points + 1, 1);
  DecodeMilkyWayOutline1(outline, file);
  EXPECT_EQ(outline.contourCount, 20);
  const int counts[20] = {186, 184, 184, 415, 183, 254, 121, 134, 114, 88,
                          141, 137, 127, 130, 140, 124, 124, 140, 140, 92};
  for (int k = 0; k < 20; ++k) EXPECT_EQ(outline.contours[k].count, counts[k]) << k;
  // Record 182 is the 183rd point of contour 0 and the first of contour 1.
  EXPECT_EQ(outline.contours[0].points[183].declination, outline.contours[1].points[1].declination);
  EXPECT_NEAR(outline.contours[1].points[1].declination, static_cast<float>(2 * kDeg), 1e-7);
  EXPECT_EQ(outline.contours[1].points[0].declination, 0.0f);  // slot 0 stays empty

  Bytes cut(file.begin(), file.begin() + 100 * kMilkyWay1RecordSize + 13);
  DecodeMilkyWayOutline1(outline, cut);
  EXPECT_EQ(outline.contours[0].count, 101);
  cut.pop_back();
  DecodeMilkyWayOutline1(outline, cut);
  EXPECT_EQ(outline.contours[0].count, 100);
}

TEST(MilkyWayOutline, ReadersFailOnMissingFilesAndEmptyTheOutline) {
  TempFolder folder;
  CatalogueSet c;
  Bytes file;
  Append(file, OutlineRecord("050000+100000", kMilkyWay2RecordSize));
  folder.Write("voie-lactee/vl2.dat", file);
  EXPECT_TRUE(ReadMilkyWayOutline2(c, folder.path()));
  EXPECT_EQ(c.milkyWay2.contours[1].count, 1);
  EXPECT_FALSE(ReadMilkyWayOutline1(c, folder.path()));
  std::filesystem::remove(folder.path() + "/voie-lactee/vl2.dat");
  EXPECT_FALSE(ReadMilkyWayOutline2(c, folder.path()));
  EXPECT_EQ(c.milkyWay2.contours[1].count, 0);
}

}  // namespace
}  // namespace orbisto
