#include "catalogs/zone_catalogues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

#include "catalogs/catalogue_set.h"
#include "catalogue_fixtures.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;
using testing::DeepSky;
using testing::DeepSkyBytes;
using testing::Star;
using testing::StarBytes;
using testing::TempFolder;

constexpr double kDeg = SkyState::degToRad;

TEST(BrightStarZone, DecodesEveryFieldOfARecord) {
  Star sirius;
  sirius.hd = 48915;
  sirius.hr = 2491;
  sirius.raDeg = 101.28716;
  sirius.decDeg = -16.71612;
  sirius.magnitudeHundredths = -146;
  sirius.colorHundredths = 1;
  sirius.constellation = "CMa";
  sirius.flamsteed = 9;
  sirius.bayer = "Alp ";
  sirius.spectral = "A1V+DA";
  const Bytes file = StarBytes(sirius);

  CatalogueSet c;
  ASSERT_TRUE(DecodeBrightStarZone(c, file, 42));
  ASSERT_EQ(c.stars.count, 1);
  const StarRecord& s = c.stars[0];
  EXPECT_EQ(s.hd, 48915);
  EXPECT_EQ(s.hr, 2491);
  EXPECT_NEAR(s.rightAscension, 101.28716 * kDeg, 1e-12);
  EXPECT_NEAR(s.declination, -16.71612 * kDeg, 1e-12);
  EXPECT_DOUBLE_EQ(s.magnitude, -1.46);
  EXPECT_EQ(s.colorIndex, 1);
  EXPECT_STREQ(s.constellation, "CMa");
  EXPECT_EQ(s.flamsteed, 9);
  EXPECT_STREQ(s.bayer, "Alp ");
  EXPECT_STREQ(s.spectralClass, "A1V+DA              ");  // 20 characters, as stored
  // A single star: the zone's bounding box is the star.
  EXPECT_NEAR(c.starZones[42].centreRightAscension, s.rightAscension, 1e-15);
  EXPECT_NEAR(c.starZones[42].centreDeclination, s.declination, 1e-15);
  EXPECT_EQ(c.starZones[42].end, 1);
}

// File lengths around the 52-byte record: empty files load with no star and a
// centre off the sky, partial records are dropped whole.
TEST(BrightStarZone, CountsOnlyWholeRecords) {
  struct Case {
    std::size_t bytes;
    int stars;
  } cases[] = {{0, 0}, {51, 0}, {52, 1}, {53, 1}, {103, 1}, {104, 2}, {52 * 5 + 26, 5}};
  for (const Case& k : cases) {
    Bytes file;
    for (int i = 0; i < 6; ++i) {
      Star s;
      s.hr = i + 1;
      s.raDeg = 10 + i;
      s.decDeg = 5 + i;
      Append(file, StarBytes(s));
    }
    file.resize(k.bytes);
    TempFolder folder;
    folder.Write("bsc5/07.dat", file);
    CatalogueSet c;
    ASSERT_TRUE(LoadBrightStarZone(c, folder.path(), 7)) << k.bytes;
    EXPECT_EQ(c.stars.count, k.stars) << k.bytes;
    EXPECT_EQ(c.starZones[7].end, k.stars) << k.bytes;
    if (k.stars == 0) {
      EXPECT_DOUBLE_EQ(c.starZones[7].centreRightAscension, 5e49);
      EXPECT_DOUBLE_EQ(c.starZones[7].centreDeclination, 0.0);
    } else {
      EXPECT_NEAR(c.starZones[7].centreRightAscension, (10 + (10 + k.stars - 1)) / 2.0 * kDeg,
                  1e-12);
      EXPECT_NEAR(c.starZones[7].centreDeclination, (5 + (5 + k.stars - 1)) / 2.0 * kDeg, 1e-12);
    }
  }
}

TEST(BrightStarZone, MissingFileLeavesTheZoneTableUntouched) {
  TempFolder folder;
  CatalogueSet c;
  c.starZones[3].end = 77;
  c.starZones[3].centreDeclination = 0.5;
  EXPECT_FALSE(LoadBrightStarZone(c, folder.path(), 3));
  EXPECT_EQ(c.starZones[3].end, 77);
  EXPECT_EQ(c.starZones[3].centreDeclination, 0.5);
  EXPECT_EQ(c.stars.count, 0);
  // A folder of that name is no zone file either, and zones outside 1..50 do not exist.
  folder.Write("bsc5/04.dat/x", Bytes{});
  EXPECT_FALSE(LoadBrightStarZone(c, folder.path(), 4));
  folder.Write("bsc5/51.dat", StarBytes(Star{}));
  EXPECT_FALSE(LoadBrightStarZone(c, folder.path(), 51));
  EXPECT_EQ(c.stars.count, 0);
}

// A zone whose file is missing gets an empty range, so that the zone after it
// does not take the stars of the zones before.
TEST(BrightStarCatalogue, MissingZonesGetEmptyRanges) {
  TempFolder folder;
  for (int zone : {1, 2, 4}) {
    Bytes file;
    for (int i = 0; i < zone; ++i) Append(file, StarBytes(Star{}));
    char name[32];
    std::snprintf(name, sizeof name, "bsc5/%02d.dat", zone);
    folder.Write(name, file);
  }
  CatalogueSet c;
  c.stars.count = 99;  // stale stars of an earlier load
  c.starZones[3].end = 500;
  EXPECT_FALSE(LoadBrightStarCatalogue(c, folder.path()));  // zone 50 is missing
  EXPECT_EQ(c.stars.count, 7);
  const int ends[] = {0, 1, 3, 3, 7, 7};
  for (int zone = 0; zone <= 5; ++zone) EXPECT_EQ(c.starZones[zone].end, ends[zone]) << zone;
  EXPECT_EQ(c.starZones[50].end, 7);
}

// More stars than the array holds: loading stops at the capacity, later zones
// are empty, and nothing is written past the array (checked under ASan).
TEST(ZoneCatalogues, StopAtCapacity) {
  CatalogueSet c;
  Bytes stars;
  for (int i = 0; i < kBrightStarCapacity - 3; ++i) Append(stars, StarBytes(Star{}));
  ASSERT_TRUE(DecodeBrightStarZone(c, stars, 1));
  Bytes more;
  for (int i = 0; i < 10; ++i) Append(more, StarBytes(Star{}));
  ASSERT_TRUE(DecodeBrightStarZone(c, more, 2));
  ASSERT_TRUE(DecodeBrightStarZone(c, more, 3));
  EXPECT_EQ(c.stars.count, kBrightStarCapacity);
  EXPECT_EQ(c.starZones[2].end, kBrightStarCapacity);
  EXPECT_EQ(c.starZones[3].end, kBrightStarCapacity);
  EXPECT_DOUBLE_EQ(c.starZones[3].centreRightAscension, 5e49);  // nothing of zone 3 fitted

  Bytes objects;
  for (int i = 0; i < kDeepSkyCapacity + 5; ++i) Append(objects, DeepSkyBytes(DeepSky{}));
  ASSERT_TRUE(DecodeDeepSkyZone(c, objects, 1));
  EXPECT_EQ(c.deepSky.count, kDeepSkyCapacity);
  EXPECT_EQ(c.deepSkyZones[1].end, kDeepSkyCapacity);
}

TEST(DeepSkyZone, DecodesRecordsAndTrimsNames) {
  struct Case {
    std::string nameField;  // the 18 characters of the file
    const char* name;       // what the record keeps
  } cases[] = {
      {std::string(18, ' '), ""},
      {"NGC 224           ", "NGC 224"},
      {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQ"},  // the 18th is always dropped
      {"ABCDEFGHIJKLMNOP R", "ABCDEFGHIJKLMNOP"},   // 17th a space: trimmed
      {" M 1              ", " M 1"},               // leading spaces stay
  };
  for (const Case& k : cases) {
    DeepSky o;
    o.raDeg = 10.684707f;
    o.decDeg = 41.268747f;
    o.magnitude = 3.4f;
    o.surfaceBrightness = 13.5f;
    o.largeArcmin = 189.1f;
    o.smallArcmin = 61.7f;
    o.positionAngle = 35;
    o.otherName = "M 31";
    o.type = " Gx";
    o.constellation = "And";
    o.description = "Andromeda Galaxy";
    o.objectClass = "SA(s)b";
    Bytes record = DeepSkyBytes(o);
    std::memcpy(record.data() + 26, k.nameField.data(), 18);
    CatalogueSet c;
    ASSERT_TRUE(DecodeDeepSkyZone(c, record, 5));
    ASSERT_EQ(c.deepSky.count, 1);
    const DeepSkyRecord& r = c.deepSky[0];
    EXPECT_STREQ(r.name, k.name) << k.nameField;
    EXPECT_STREQ(r.otherName, "M 31              ");
    EXPECT_STREQ(r.typeCode, " Gx");
    EXPECT_STREQ(r.constellation, "And");
    EXPECT_EQ(std::strlen(r.description), 50u);
    EXPECT_STREQ(r.objectClass, "SA(s)b    ");
    EXPECT_FLOAT_EQ(r.rightAscension, static_cast<float>(10.684707f * kDeg));
    EXPECT_FLOAT_EQ(r.declination, static_cast<float>(41.268747f * kDeg));
    EXPECT_FLOAT_EQ(r.magnitude, 3.4f);
    EXPECT_FLOAT_EQ(r.surfaceBrightness, 13.5f);
    EXPECT_FLOAT_EQ(r.largeSize, static_cast<float>(189.1f * kDeg / 60));
    EXPECT_FLOAT_EQ(r.smallSize, static_cast<float>(61.7f * kDeg / 60));
    EXPECT_EQ(r.positionAngle, 35);
  }
}

TEST(DeepSkyZone, PartialRecordsAreDroppedAndTheZoneSpansItsObjects) {
  Bytes file;
  DeepSky a, b;
  a.raDeg = 20;
  a.decDeg = -10;
  b.raDeg = 40;
  b.decDeg = 30;
  Append(file, DeepSkyBytes(a));
  Append(file, DeepSkyBytes(b));
  file.resize(file.size() + 131, 'x');  // all but one byte of a third record
  TempFolder folder;
  folder.Write("sac/12.dat", file);
  CatalogueSet c;
  ASSERT_TRUE(LoadDeepSkyZone(c, folder.path(), 12));
  EXPECT_EQ(c.deepSky.count, 2);
  EXPECT_EQ(c.deepSkyZones[12].end, 2);
  EXPECT_NEAR(c.deepSkyZones[12].centreRightAscension, 30 * kDeg, 1e-6);
  EXPECT_NEAR(c.deepSkyZones[12].centreDeclination, 10 * kDeg, 1e-6);
}

// Records whose values no object can have are left out and counted; the
// zone's centre and end come from the records kept.
TEST(ZoneCatalogues, ImpossibleRecordsAreDroppedAndCounted) {
  struct StarCase {
    double raDeg, decDeg;
    int magnitudeHundredths;
    bool kept;
  } stars[] = {
      {0, 0, 0, true},       {359.99999, -90, -200, true}, {180, 90, 2000, true},
      {360, 0, 0, false},    {-0.00001, 0, 0, false},      {10, 90.00001, 0, false},
      {10, -91, 0, false},   {10, 0, -201, false},         {10, 0, 2001, false},
      {10, 0, 32767, false},
  };
  Bytes starFile;
  int starsKept = 0;
  for (const StarCase& k : stars) {
    Star s;
    s.raDeg = k.raDeg;
    s.decDeg = k.decDeg;
    s.magnitudeHundredths = k.magnitudeHundredths;
    Append(starFile, StarBytes(s));
    starsKept += k.kept;
  }
  CatalogueSet c;
  int dropped = -1;
  ASSERT_TRUE(DecodeBrightStarZone(c, starFile, 7, &dropped));
  EXPECT_EQ(c.stars.count, starsKept);
  EXPECT_EQ(dropped, 10 - starsKept);
  EXPECT_EQ(c.starZones[7].end, starsKept);
  EXPECT_NEAR(c.starZones[7].centreDeclination, 0, 1e-12);  // -90..90 of the kept stars

  const float nan = std::nanf("");
  struct DeepSkyCase {
    float raDeg, decDeg, magnitude, large, small, surface;
    bool kept;
  } objects[] = {
      {10, 20, 8, 10, 5, 13, true},       {10, 20, 79.9f, 0, 0, 79.9f, true},  // unknown magnitude
      {10, 20, -2, 3000, 3000, 13, true}, {10, 20, 30.5f, 10, 5, 13, false},
      {10, 20, 101, 10, 5, 13, false},    {nan, 20, 8, 10, 5, 13, false},
      {10, 20, nan, 10, 5, 13, false},    {10, 20, 8, -1, 5, 13, false},
      {10, 20, 8, 10, 1e30f, 13, false},  {10, 20, 8, 10, 5, nan, false},
      {360, 20, 8, 10, 5, 13, false},
  };
  Bytes deepFile;
  int objectsKept = 0;
  for (const DeepSkyCase& k : objects) {
    DeepSky o;
    o.raDeg = k.raDeg;
    o.decDeg = k.decDeg;
    o.magnitude = k.magnitude;
    o.largeArcmin = k.large;
    o.smallArcmin = k.small;
    o.surfaceBrightness = k.surface;
    Append(deepFile, DeepSkyBytes(o));
    objectsKept += k.kept;
  }
  ASSERT_TRUE(DecodeDeepSkyZone(c, deepFile, 3, &dropped));
  EXPECT_EQ(c.deepSky.count, objectsKept);
  EXPECT_EQ(dropped, 11 - objectsKept);
}

// Random bytes in a zone file: what is kept is on the sky and within the
// magnitudes of real stars.
TEST(ZoneCatalogues, RandomBytesKeepOnlyPossibleStars) {
  std::mt19937 random(20);
  Bytes file(52 * 2000);
  for (unsigned char& b : file) b = static_cast<unsigned char>(random());
  CatalogueSet c;
  int dropped = 0;
  ASSERT_TRUE(DecodeBrightStarZone(c, file, 1, &dropped));
  EXPECT_EQ(c.stars.count + dropped, 2000);
  EXPECT_GT(dropped, 1900);
  for (const StarRecord& s : c.stars.loaded()) {
    EXPECT_GE(s.magnitude, -2.0);
    EXPECT_LE(s.magnitude, 20.0);
    EXPECT_GE(s.rightAscension, 0.0);
    EXPECT_LT(s.rightAscension, 2 * std::numbers::pi);
    EXPECT_LE(std::abs(s.declination), std::numbers::pi / 2);
  }
}

}  // namespace
}  // namespace orbisto
