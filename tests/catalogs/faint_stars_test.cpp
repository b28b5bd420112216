/*
 * Checks the numbered zones that divide the sky for two star catalogues, and the code that turns
 * zone files into star records. The grid tests go both ways, from a zone number to its centre and
 * from a position to its zone. The decoding tests build records with the fixture helpers and
 * compare the fields or counts that come out; the loading tests write such bytes to a temporary
 * folder and read them back by zone number. Decoders and loaders append to arrays in the
 * CatalogueSet they are given, so a count carries over from one call to the next on the same set.
 */
#include "catalogs/faint_stars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "catalogs/catalogue_set.h"
#include "catalogs/file_read.h"
#include "catalogue_fixtures.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

using testing::Append;
using testing::Bytes;
using testing::TempFolder;

// Tables here are in degrees and the catalogue code works in radians: multiply on the way in,
// divide on the way out.
constexpr double kDeg = SkyState::degToRad;

// Both grids: every band's first and last zone with its centre declination,
// the numbering running north from the equator, then south.
TEST(FaintZoneGrids, BandsCoverTheZonesInOrder) {
  struct Band {
    double dec;
    // Both ends are inclusive, hence the + 1 when the zones are counted.
    int first, last;
  };
  // Bands 15 degrees high with 24, 22, 19, 15, 9 and 3 zones, fewer as the circles shrink towards
  // the pole. That makes 92 per hemisphere, so the south starts at 93.
  const Band sky2000[] = {{7.5, 1, 24},      {22.5, 25, 46},    {37.5, 47, 65},
                          {52.5, 66, 80},    {67.5, 81, 89},    {82.5, 90, 92},
                          {-7.5, 93, 116},   {-22.5, 117, 138}, {-37.5, 139, 157},
                          {-52.5, 158, 172}, {-67.5, 173, 181}, {-82.5, 182, 184}};
  // Bands 7.5 degrees high, from 48 zones at the equator down to 4 at the pole: 373 per
  // hemisphere, so the south starts at 374.
  const Band tycho2[] = {
      {3.75, 1, 48},      {11.25, 49, 95},    {18.75, 96, 141},   {26.25, 142, 185},
      {33.75, 186, 225},  {41.25, 226, 262},  {48.75, 263, 294},  {56.25, 295, 321},
      {63.75, 322, 343},  {71.25, 344, 359},  {78.75, 360, 369},  {86.25, 370, 373},
      {-3.75, 374, 421},  {-11.25, 422, 468}, {-18.75, 469, 514}, {-26.25, 515, 558},
      {-33.75, 559, 598}, {-41.25, 599, 635}, {-48.75, 636, 667}, {-56.25, 668, 694},
      {-63.75, 695, 716}, {-71.25, 717, 732}, {-78.75, 733, 742}, {-86.25, 743, 746}};
  struct GridCase {
    const ZoneGrid& grid;
    std::span<const Band> bands;
    int zones;
  } grids[] = {{Sky2000Grid(), sky2000, 184}, {Tycho2Grid(), tycho2, 746}};
  for (const GridCase& g : grids) {
    EXPECT_EQ(g.grid.zoneCount, g.zones);
    for (const Band& b : g.bands) {
      const int count = b.last - b.first + 1;
      for (int zone : {b.first, b.last}) {
        double ra, dec;
        ASSERT_TRUE(FaintZoneCentreOf(g.grid, zone, ra, dec)) << zone;
        EXPECT_NEAR(dec, b.dec * kDeg, 1e-12) << zone;
        // The zones of a band share the full circle equally and the centre lies half a width in:
        // zone 92, the last of 90 to 92, gives (2 + 0.5) / 3 * 360 = 300 degrees.
        const double expectedRa = ((zone - b.first) + 0.5) / count * 360.0;
        EXPECT_NEAR(ra / kDeg, expectedRa, 1e-9) << zone;
      }
    }
    double ra, dec;
    // Zones count from 1, so 0 and zoneCount + 1 are the nearest numbers that must be refused.
    EXPECT_FALSE(FaintZoneCentreOf(g.grid, 0, ra, dec));
    EXPECT_FALSE(FaintZoneCentreOf(g.grid, g.zones + 1, ra, dec));
  }
}

TEST(FaintZoneGrids, CentreTablesHoldTheNamedZones) {
  CatalogueSet c;
  InitFaintZoneCentres(c);
  struct Case {
    const FaintZoneCentre* table;
    int zone;
    double raDeg, decDeg;
  } cases[] = {
      {c.sky2000Zones, 1, 7.5, 7.5},     {c.sky2000Zones, 92, 300, 82.5},
      {c.sky2000Zones, 184, 300, -82.5}, {c.tycho2Zones, 370, 45, 86.25},
      {c.tycho2Zones, 746, 315, -86.25}, {c.tycho2Zones, 1, 3.75, 3.75},
  };
  for (const Case& k : cases) {
    // The tables are indexed by the zone number itself, not by the number less one.
    EXPECT_NEAR(k.table[k.zone].rightAscension / kDeg, k.raDeg, 1e-9) << k.zone;
    EXPECT_NEAR(k.table[k.zone].declination / kDeg, k.decDeg, 1e-9) << k.zone;
  }
}

TEST(FaintZoneGrids, FindZoneOfAPosition) {
  struct Case {
    const char* what;
    double raDeg, decDeg;
    int sky2000, tycho2;
  } cases[] = {
      {"Sirius", 101.2872, -16.7161, 123, 481},
      {"Vega", 279.2347, 38.7837, 61, 254},
      {"Polaris", 37.9461, 89.2641, 90, 370},
      {"Canopus", 95.9880, -52.6957, 161, 675},
      {"M31", 10.6847, 41.2687, 47, 227},
      {"just west of RA 0", 359.9, 1.0, 24, 48},
      {"negative RA", -0.1, 1.0, 24, 48},
      // On the equator the first bands north and south qualify at the same
      // distance: the lower number wins.
      {"equator", 3.75, 0.0, 1, 1},
      {"no band: beyond the pole", 0.0, 95.0, 1, 1},
  };
  for (const Case& k : cases) {
    // Sirius, worked by hand: declination -16.7 falls in the Sky2000 band starting at 117, whose
    // 22 zones are 16.36 degrees wide; 101.29 / 16.36 is 6.19, so the zone is 117 + 6 = 123. A
    // position in no band gives zone 1 rather than an error value.
    EXPECT_EQ(FindSky2000Zone(k.raDeg * kDeg, k.decDeg * kDeg), k.sky2000) << k.what;
    EXPECT_EQ(FindTycho2Zone(k.raDeg * kDeg, k.decDeg * kDeg), k.tycho2) << k.what;
  }
}

TEST(FaintStarZones, DecodeTycho2Words) {
  struct Case {
    // Word a goes with c, and b with d. The low twelve bits of c are the magnitude, its top four
    // bits extend a. For Sirius c = 4153 is 4096 + 57: (57 - 200) / 100 = -1.43, and (65536 +
    // 29004 - 100000) / 10 = -546.0.
    int a, b, c, d;
    double bt, vt, pmRa, pmDec;
  } cases[] = {
      {0x86A0, 0x86A0, 0x1000 + 0x2BC, 0x1000 + 0x2BC, 5.00, 5.00, 0.0, 0.0},
      {29004, 22233, 4153, 4152, -1.43, -1.44, -546.0, -1223.1},  // Sirius
      {0xFFFF, 0, 0xFFFF, 0x0000, (0xFFF - 200) / 100.0, -2.0, (15 * 65536 + 65535 - 100000) / 10.0,
       -10000.0},
  };
  for (const Case& k : cases) {
    CatalogueSet c;
    // Positions are integers in 1/5000000 degree: 506435775 / 5000000 = 101.287155. The last
    // argument picks the array, false for tycho2 and true for tycho2Faint.
    DecodeTycho2Zone(c, testing::Tycho2Bytes(506435775, -83580580, k.a, k.b, k.c, k.d), false);
    // The third row has a BT of 38.95 and must still be kept, so a BT that far out does not drop a
    // record.
    ASSERT_EQ(c.tycho2.count, 1);
    const Tycho2Record& s = c.tycho2[0];
    EXPECT_NEAR(s.magnitudeBT, k.bt, 1e-12);
    EXPECT_NEAR(s.magnitudeVT, k.vt, 1e-12);
    EXPECT_NEAR(s.pmRa, k.pmRa, 1e-9);
    EXPECT_NEAR(s.pmDec, k.pmDec, 1e-9);
    EXPECT_NEAR(s.rightAscension / kDeg, 101.287155, 1e-9);
    EXPECT_NEAR(s.declination / kDeg, -16.716116, 1e-9);
  }
}

// Records no star can have are left out and counted, in both catalogues; a
// zone with any is named once.
TEST(FaintStarZones, ImpossibleRecordsAreDroppedAndTheZoneNamed) {
  // The rows sit on the limits: right ascension from 0 up to but not including 360, declination
  // -90 to 90 and magnitude -2.00 to 20.00, both ends included.
  const struct {
    double raDeg, decDeg;
    int magnitudeHundredths;
    bool kept;
  } sky2000[] = {
      {0, 0, 468, true},   {359.99, -90, -200, true}, {10, 90, 2000, true}, {360, 0, 468, false},
      {-1, 0, 468, false}, {10, 91, 468, false},      {10, 0, 2001, false}, {10, 0, -201, false},
  };
  Bytes file;
  int kept = 0;
  for (const auto& k : sky2000) {
    Append(file, testing::Sky2000Bytes(k.raDeg, k.decDeg, k.magnitudeHundredths));
    kept += k.kept;
  }
  CatalogueSet c;
  int dropped = 0;
  DecodeSky2000Zone(c, file, &dropped);
  EXPECT_EQ(c.sky2000.count, kept);
  EXPECT_EQ(dropped, 8 - kept);

  // Tycho-2: positions in 1/5000000 degree, the visual magnitude in the low
  // twelve bits of the last word (hundredths plus 200).
  const struct {
    // 1800000000 is exactly 360 degrees and 450000000 is 90; a vtCode of 2200 is magnitude 20.00,
    // the faintest accepted.
    std::int32_t ra, dec;
    int vtCode;
    bool kept;
  } tycho[] = {
      {0, 0, 700, true},   {1799999999, 450000000, 2200, true}, {1800000000, 0, 700, false},
      {-1, 0, 700, false}, {0, -450000001, 700, false},         {0, 0, 2201, false},
  };
  Bytes tychoFile;
  kept = 0;
  for (const auto& k : tycho) {
    Append(tychoFile, testing::Tycho2Bytes(k.ra, k.dec, 0x86A0, 0x86A0, 700, k.vtCode));
    kept += k.kept;
  }
  DecodeTycho2Zone(c, tychoFile, true, &dropped);
  EXPECT_EQ(c.tycho2Faint.count, kept);
  // The decoder sets the counter instead of adding to it: it still held 5 from the Sky2000 records
  // and must now be 4.
  EXPECT_EQ(dropped, 6 - kept);

  TempFolder folder;
  const std::string path = folder.Write("tycho2-2/001.dat", tychoFile);
  CatalogueSet loaded;
  ASSERT_TRUE(LoadTycho2FaintZone(loaded, folder.path(), 1));
  EXPECT_EQ(loaded.tycho2Faint.count, kept);
  const std::string noted = TakeFileProblemsText();
  EXPECT_NE(noted.find(path + " holds 4 records that cannot be"), std::string::npos) << noted;
  loaded.tycho2Faint.count = 0;
  ASSERT_TRUE(LoadTycho2FaintZone(loaded, folder.path(), 1));  // loaded again as the view moves
  // Empty for two reasons: the first call took the text away, and a file already named is not
  // noted again.
  EXPECT_EQ(TakeFileProblemsText(), "");
}

TEST(FaintStarZones, DecodeSky2000Record) {
  CatalogueSet c;
  DecodeSky2000Zone(c, testing::Sky2000Bytes(83.82, -5.39, 468, 37128, 132346, -101234, "BD", 150));
  ASSERT_EQ(c.sky2000.count, 1);
  const Sky2000Record& s = c.sky2000[0];
  EXPECT_NEAR(s.rightAscension / kDeg, 83.82, 1e-12);
  EXPECT_NEAR(s.declination / kDeg, -5.39, 1e-12);
  EXPECT_DOUBLE_EQ(s.magnitude, 4.68);
  // The colour index and the spectral class are not among the arguments above; they come from the
  // fixture's defaults.
  EXPECT_EQ(s.colorIndex, 65);
  EXPECT_EQ(s.companionMagnitudeDifference, 150);
  // The class keeps its padding blank, so comparisons need all three characters.
  EXPECT_STREQ(s.spectralClass, "K0 ");
  EXPECT_STREQ(s.dmPrefix, "BD");
  EXPECT_EQ(s.dm, -101234);
  EXPECT_EQ(s.hd, 37128);
  EXPECT_EQ(s.sao, 132346);
}

// The three loaders append zone after zone into their own arrays, drop partial
// records, stop at the capacity and still succeed when the array is full.
TEST(FaintStarZones, LoadersAppendUpToCapacity) {
  TempFolder folder;
  Bytes sky, tycho;
  for (int i = 0; i < 3; ++i) Append(sky, testing::Sky2000Bytes(10 + i, 20, 900));
  // A tail shorter than a record; were it decoded, a load would add four stars instead of three.
  sky.resize(sky.size() + 39, 0);
  // Zero words decode to a VT of -2.00, the brightest accepted, so all four records are kept.
  for (int i = 0; i < 4; ++i) Append(tycho, testing::Tycho2Bytes(i, i, 0, 0, 0, 0));
  tycho.resize(tycho.size() + 19, 0);
  folder.Write("sky2000/005.dat", sky);
  folder.Write("tycho2-1/700.dat", tycho);
  folder.Write("tycho2-2/700.dat", tycho);

  CatalogueSet c;
  EXPECT_TRUE(LoadSky2000Zone(c, folder.path(), 5));
  EXPECT_TRUE(LoadSky2000Zone(c, folder.path(), 5));
  EXPECT_EQ(c.sky2000.count, 6);
  EXPECT_TRUE(LoadTycho2Zone(c, folder.path(), 700));
  EXPECT_TRUE(LoadTycho2FaintZone(c, folder.path(), 700));
  EXPECT_TRUE(LoadTycho2FaintZone(c, folder.path(), 700));
  EXPECT_EQ(c.tycho2.count, 4);
  EXPECT_EQ(c.tycho2Faint.count, 8);

  EXPECT_FALSE(LoadSky2000Zone(c, folder.path(), 6));  // missing
  // Zone 6 lies in the grid but has no file; 185, 0 and 747 lie outside their grids.
  EXPECT_FALSE(LoadSky2000Zone(c, folder.path(), 185));
  EXPECT_FALSE(LoadTycho2Zone(c, folder.path(), 0));
  EXPECT_FALSE(LoadTycho2FaintZone(c, folder.path(), 747));

  // Setting the count by hand stands for a nearly full array. One slot is left for three records,
  // so one is stored and the load still reports success.
  c.sky2000.count = kSky2000Capacity - 1;
  EXPECT_TRUE(LoadSky2000Zone(c, folder.path(), 5));
  EXPECT_EQ(c.sky2000.count, kSky2000Capacity);
  EXPECT_TRUE(LoadSky2000Zone(c, folder.path(), 5));
  EXPECT_EQ(c.sky2000.count, kSky2000Capacity);
  c.tycho2.count = kTycho2Capacity;
  EXPECT_TRUE(LoadTycho2Zone(c, folder.path(), 700));
  EXPECT_EQ(c.tycho2.count, kTycho2Capacity);
  // Two free slots for four records: the load stops halfway through the file, exactly at the
  // capacity.
  c.tycho2Faint.count = kTycho2FaintCapacity - 2;
  EXPECT_TRUE(LoadTycho2FaintZone(c, folder.path(), 700));
  EXPECT_EQ(c.tycho2Faint.count, kTycho2FaintCapacity);
}

}  // namespace
}  // namespace orbisto
