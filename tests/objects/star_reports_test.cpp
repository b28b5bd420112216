// Star and deep-sky reports: the cross-matching between the four star
// catalogues on the data folder (Sirius's numbers, proper motions and
// magnitudes equal to the records), the lines that need a match, the position
// of date, and the deep-sky blocks (M 31's dimensions and type, the lines an
// unknown value leaves out).
#include "objects/star_reports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogs/faint_stars.h"
#include "core/string_table.h"
#include "objects/formatting.h"
#include "objects/rise_set.h"
#include "real_sky.h"

namespace orbisto {
namespace {

// Plain substring search, so a hit says nothing about position. Checks that care put the leading
// "\\par    " of the line into the text; checks for absence use the bare label, which then must
// not occur anywhere in the report.
bool Has(const std::string& report, const std::string& text) {
  return report.find(text) != std::string::npos;
}

using test::BrightStarByHr;
using test::DeepSkyByName;

// The catalogue records of a star, read straight from the zone files.
Sky2000Record Sky2000ByHd(int hd, double ra, double dec) {
  std::vector<Sky2000Record> zone;
  // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
  // in a function that returns a record.
  EXPECT_TRUE(ReadSky2000ZoneApart(test::DataFolder(), FindSky2000Zone(ra, dec), zone));
  for (const Sky2000Record& k : zone)
    if (k.hd == hd) return k;
  // The failure is recorded, but the caller still gets a default record and runs on.
  ADD_FAILURE() << "HD " << hd << " not in its Sky2000 zone";
  return {};
}

Tycho2Record Tycho2Nearest(double ra, double dec) {
  std::vector<Tycho2Record> zone;
  EXPECT_TRUE(ReadTycho2ZoneApart(test::DataFolder(), FindTycho2Zone(ra, dec), zone));
  Tycho2Record best;
  // The search starts at 1 radian, so a record farther off than that is not taken and an empty
  // zone gives the default record. Of equal distances the first one read is kept.
  double bestDistance = 1;
  for (const Tycho2Record& t : zone) {
    const double d = MatchDistance(ra, dec, t.rightAscension, t.declination);
    // The comma keeps both assignments under the one if; the record and its distance must change
    // together.
    if (d < bestDistance) best = t, bestDistance = d;
  }
  return best;
}

std::string Format(const char* format, double v) {
  // The format must hold exactly one conversion for a double. Text longer than 159 characters
  // would be cut, not overflow the buffer.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

TEST(StarReports, SiriusShowsTheOtherCataloguesRecords) {
  ORBISTO_REAL_SKY(s);
  const int sirius = BrightStarByHr(catalogues, 2491);
  ASSERT_GE(sirius, 0);
  const StarRecord& b = catalogues.stars[sirius];
  const Sky2000Record k = Sky2000ByHd(48915, b.rightAscension, b.declination);
  const Tycho2Record t = Tycho2Nearest(b.rightAscension, b.declination);
  // A number of 0 would turn the SAO check below into a search for the text of a missing value.
  ASSERT_NE(k.sao, 0);
  const StarSources src = test::RealSources(catalogues).stars;
  // Taken before the report is made, to be compared with the count after it.
  const size_t sky2000Loaded = static_cast<size_t>(catalogues.sky2000.count);

  const std::string r = BrightStarReport(s, src, sirius);
  // rfind with position 0 can only match at the very start, so a result of 0 means that the report
  // begins with this text.
  EXPECT_EQ(r.rfind(Str(24001) + "SIRIUS\\par" + Str(24300), 0), 0u);
  EXPECT_TRUE(Has(r, "\\par    Name : SIRIUS"));
  EXPECT_TRUE(Has(r, "\\par    Bayer's letter : Alpha   Canis Major"));
  EXPECT_TRUE(Has(r, "\\par    Flamsteed number : 9   Canis Major"));
  EXPECT_TRUE(Has(r, "\\par    Bright Star Catalogue number : 2491"));
  EXPECT_TRUE(Has(r, "\\par    Henry Draper catalogue number : 48915"));
  EXPECT_TRUE(Has(r, "\\par    SAO catalogue number : " + std::to_string(k.sao)));
  EXPECT_TRUE(Has(r, "\\par    Constellation : Big Dog (Canis Major)"));
  // Our Sky2000 files carry no Durchmusterung numbers: the line needs one.
  EXPECT_EQ(k.dm, 0);
  EXPECT_FALSE(Has(r, "DM catalogue number"));
  // The expected motions and magnitudes are formatted from the record read above, so the test
  // follows the data files and shows that the report takes these values from Tycho-2.
  EXPECT_TRUE(Has(
      r,
      Format("\\par\\par    Proper motion RA (J2000) :\\par    %4.1f milli-arcsec/year", t.pmRa)));
  EXPECT_TRUE(
      Has(r, Format("\\par\\par    Proper motion Dec (J2000) :\\par    %4.1f milli-arcsec/year",
                    t.pmDec)));
  EXPECT_TRUE(Has(r, Format("\\par    VT Magnitude (Tycho) : %5.2f", t.magnitudeVT)));
  EXPECT_TRUE(Has(r, Format("\\par    BT Magnitude (Tycho) : %5.2f\\par", t.magnitudeBT)));
  EXPECT_TRUE(Has(r, "\\par\\par    Magnitude (BSC5) : -1.46"));
  EXPECT_TRUE(Has(r, "\\par    Spectral class : A1V+DA"));
  // The ending is 4 + 4 + 1 = 9 characters long.
  EXPECT_EQ(r.substr(r.size() - 9), "\\par\\par}");
  // The zones were read apart: the chart's selection is as the drawing left it.
  EXPECT_EQ(static_cast<size_t>(catalogues.sky2000.count), sky2000Loaded);
}

TEST(StarReports, WithoutTycho2NoProperMotionAndNoMovedPosition) {
  ORBISTO_REAL_SKY(s);
  const int sirius = BrightStarByHr(catalogues, 2491);
  // A copy that is not const, so that the two switches can be turned off between the two reports
  // while the star and the sky stay the same.
  StarSources src = test::RealSources(catalogues).stars;
  const std::string with = BrightStarReport(s, src, sirius);
  src.useTycho2 = false;
  src.useSky2000 = false;
  const std::string without = BrightStarReport(s, src, sirius);
  EXPECT_FALSE(Has(without, "Proper motion"));
  EXPECT_FALSE(Has(without, "VT Magnitude"));
  EXPECT_FALSE(Has(without, "SAO catalogue number"));
  // 26 years of Sirius's 1.3"/yr: the apparent declinations differ by about 32".
  const auto dec = [](const std::string& r) {
    // Cuts the declination line out of a report, up to the next "\\par". The second search starts
    // 4 characters on, to pass the line's own "\\par". The line must be there: substr throws when
    // the first search finds nothing.
    const size_t at = r.find("\\par    Dec  =  ");
    return r.substr(at, r.find("\\par", at + 4) - at);
  };
  EXPECT_NE(dec(with), dec(without));
  // skyfield 1.45 with DE405 gives the apparent place of date of the same
  // J2000 place and motions (no parallax) as 6 h 46 m 19.453 s,
  // -16 deg 45' 10.4" (python3-ephem 4.1.4: 19.44 s, 10.3").
  EXPECT_TRUE(Has(with, "\\f2\\fs18    RA  =   6 h  46 m  19.5 s"));
  EXPECT_TRUE(Has(with, "- 16 \xB0  45 '  10.4 ''"));
}

TEST(StarReports, FaintCataloguesFindTheBrightStar) {
  ORBISTO_REAL_SKY(s);
  const StarSources src = test::RealSources(catalogues).stars;
  const StarRecord& b = catalogues.stars[BrightStarByHr(catalogues, 2491)];
  const Sky2000Record k = Sky2000ByHd(48915, b.rightAscension, b.declination);
  const Tycho2Record t = Tycho2Nearest(b.rightAscension, b.declination);

  const std::string sky2000 = Sky2000StarReport(s, src, k);
  EXPECT_EQ(sky2000.rfind(Str(24001) + "SIRIUS\\par", 0), 0u);
  EXPECT_TRUE(Has(sky2000, "\\par    Bright Star Catalogue number : 2491"));
  // Two blanks follow the letter here, where the bright star's own report has three.
  EXPECT_TRUE(Has(sky2000, "\\par    Bayer's letter : Alpha  Canis Major"));
  EXPECT_TRUE(Has(sky2000, Format("\\par\\par    Magnitude (Sky2000): %5.2f", k.magnitude)));
  EXPECT_TRUE(Has(sky2000, "Proper motion RA"));
  // The star is matched to the bright stars, yet the magnitude shown is Sky2000's own.
  EXPECT_FALSE(Has(sky2000, "Magnitude (BSC5)"));

  const std::string tycho = TychoStarReport(s, src, t);
  EXPECT_TRUE(Has(tycho, "\\par    Name : SIRIUS"));
  EXPECT_TRUE(Has(tycho, "\\par    Henry Draper catalogue number : 48915"));
  EXPECT_TRUE(Has(tycho, "\\par    SAO catalogue number : " + std::to_string(k.sao)));
  EXPECT_TRUE(Has(tycho, "\\par    Spectral class : A1V+DA"));

  // A Sky2000 star fainter than 6.5 is never matched to the bright stars.
  std::vector<Sky2000Record> zone;
  ASSERT_TRUE(ReadSky2000ZoneApart(test::DataFolder(), 1, zone));
  const Sky2000Record* faint = nullptr;
  // There is no break, so the last star that qualifies is kept. The pointer leads into zone, which
  // must not change while faint is used. Magnitude 8 keeps well clear of the limit of 6.5.
  for (const Sky2000Record& z : zone)
    if (z.magnitude > 8 && z.hd != 0) faint = &z;
  ASSERT_NE(faint, nullptr);
  EXPECT_EQ(MatchSky2000Star(src, *faint).brightStar, -1);
  const std::string faintReport = Sky2000StarReport(s, src, *faint);
  EXPECT_FALSE(Has(faintReport, "Name :"));
  EXPECT_FALSE(Has(faintReport, "Bayer's letter"));
  // With no name found, the title is followed at once by the next block.
  EXPECT_EQ(faintReport.rfind(Str(24001) + Str(24300), 0), 0u);

  // Tycho-2 part 2: no catalogue block, its own motions and magnitudes.
  const std::string partTwo = TychoPartTwoReport(s, t);
  // The same Sirius record as above, but this report is given no star sources, so it has nothing
  // to match against.
  EXPECT_EQ(partTwo.rfind(Str(24307) + Str(24308), 0), 0u);
  EXPECT_FALSE(Has(partTwo, "Name and catalogue numbers"));
  EXPECT_TRUE(Has(partTwo, Format("\\par    VT Magnitude (Tycho) : %5.2f", t.magnitudeVT)));
}

TEST(StarReports, MatchingMeasuresAcrossZeroHours) {
  // The plain difference would be almost a full turn; across zero hours it is 0.00002 + 0.00003 =
  // 0.00005.
  EXPECT_NEAR(MatchDistance(0.00002, 0.1, 2 * units::kPi - 0.00003, 0.1), 0.00005, 1e-12);
  EXPECT_NEAR(MatchDistance(1.0, 0.5, 1.0, 0.5 + kSameStarDistance), kSameStarDistance, 1e-15);
  // No cos dec factor: near the pole a difference in right ascension counts whole.
  EXPECT_NEAR(MatchDistance(1.0, 1.5, 1.0002, 1.5), 0.0002, 1e-12);
  // The number packs the declination zone and the star as zone * 100000 + star, with the zone's
  // sign: -1201234 is zone -12, star 1234, and 5000012 is zone +50, star 12, padded to four
  // digits.
  EXPECT_EQ(DmDesignation("BD", -1201234), "\\par    DM catalogue number : BD-12 1234 ");
  EXPECT_EQ(DmDesignation("CD", 5000012), "\\par    DM catalogue number : CD+50 0012 ");
}

TEST(DeepSkyReports, AndromedaGalaxy) {
  ORBISTO_REAL_SKY(s);
  const int m31 = DeepSkyByName(catalogues, "NGC 224");
  ASSERT_GE(m31, 0);
  const DeepSkyRecord& d = catalogues.deepSky[m31];
  const std::string r = DeepSkyReport(s, catalogues, m31);
  // The record's sizes are in radians. These texts come from the formatter itself, so they check
  // which field is shown; the fixed text further down checks the value.
  const std::string large = FormatAngle(d.largeSize * units::kRadToDeg, false, true);
  const std::string small = FormatAngle(d.smallSize * units::kRadToDeg, false, true);
  EXPECT_EQ(r.rfind(Str(24001) + "NGC 224" + Str(24007) + "\\par  About NGC 224", 0), 0u);
  EXPECT_TRUE(Has(r, "\\par    Other name : M 31\\par    Object type : Galaxy"));
  EXPECT_TRUE(Has(r, "\\par\\par    Large dimension : " + ToCodePage1252(large)));
  EXPECT_TRUE(Has(r, "\\par    Small dimension : " + ToCodePage1252(small)));
  // The blank after \xB0 also ends the hex escape, which would otherwise take in a following hex
  // digit.
  EXPECT_TRUE(Has(r, "\\par\\par    Large dimension :   3 \xB0   9 '  6.0 ''"));
  EXPECT_TRUE(Has(r, "\\par    Constellation : Andromeda (Andromeda)"));
  EXPECT_TRUE(
      Has(r, "\\par\\par    Description :\\par    Andromeda Galaxy;\\par    Andromeda Nebula"));
  EXPECT_TRUE(Has(r, "\\par\\par    Class : SA(s)b\\par"));
  EXPECT_TRUE(Has(r, "\\par    Position angle : " + std::to_string(d.positionAngle) + " \xB0"));
  EXPECT_TRUE(Has(r, Format("\\plain\\par\\par\\f2\\fs18    Magnitude  = %3.1f", d.magnitude)));
}

// One made-up object in a catalogue of its own.
struct DeepSkyFixture {
  std::unique_ptr<CatalogueSet> c = std::make_unique<CatalogueSet>();
  // A reference into the catalogue, so c must be declared before it: members are initialised in
  // the order of declaration. The object has index 0.
  DeepSkyRecord& d = c->deepSky.Append();
  DeepSkyFixture() {
    std::strcpy(d.name, "Test 1");
    std::strcpy(d.typeCode, " Gx");
    std::strcpy(d.constellation, "Ori");
    // Holds no ';', which the last check of the test below depends on.
    std::strcpy(d.description, "no clause here");
    d.rightAscension = 1.5f;
    d.declination = 0.1f;
    d.magnitude = 9.5f;
    d.surfaceBrightness = 13.0f;
  }
};

TEST(DeepSkyReports, UnknownValuesLeaveTheirLinesOut) {
  SkyState s;
  SetClockFields(s, {2026, 1, 15, 22, 0, 0});
  UpdateObserverTerms(s);
  struct Case {
    // The first four fields go into the record; the rest are what the report must show.
    const char* typeCode;
    float magnitude, surface;
    int positionAngle;
    const char* type;
    bool magnitudeLine, surfaceLine, angleLine;
  };
  // The rows sit on the limits: magnitude 78.9 is shown and 79.0 is not, and a position angle of
  // 255 is unknown while 0 is a real angle. For the type, letter case does not matter but the
  // blank's place does: " gx" is a galaxy, "gx " is printed as it stands, like the unknown "Xyz".
  const Case cases[] = {
      {" Gx", 9.5f, 13.0f, 30, "Galaxy", true, true, true},
      {" gx", 79.0f, 79.0f, 255, "Galaxy", false, false, false},
      {"gx ", 78.9f, 80.0f, 0, "gx ", true, false, true},
      {"C+N", 5.0f, 12.0f, 255, "Nebula + stars", true, true, false},
      {"Xyz", 5.0f, 12.0f, 255, "Xyz", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeCode);
    DeepSkyFixture f;
    // Three letters and the closing zero, so each code in the table must be exactly three
    // characters long.
    std::memcpy(f.d.typeCode, c.typeCode, 4);
    f.d.magnitude = c.magnitude;
    f.d.surfaceBrightness = c.surface;
    f.d.positionAngle = static_cast<std::uint8_t>(c.positionAngle);
    const std::string r = DeepSkyReport(s, *f.c, 0);
    EXPECT_TRUE(Has(r, std::string("\\par    Object type : ") + c.type +
                           "\\par    Constellation : Hunter (Orion)"));
    // Comparing with the flag checks both ways: the line must be there when expected and missing
    // when not.
    EXPECT_EQ(Has(r, "Magnitude  ="), c.magnitudeLine);
    EXPECT_EQ(Has(r, "Surface brightness"), c.surfaceLine);
    EXPECT_EQ(Has(r, "Position angle"), c.angleLine);
    // Without a ';' the break goes before the whole description.
    EXPECT_TRUE(Has(r, "Description :\\par    \\par   no clause here"));
  }
}

}  // namespace
}  // namespace orbisto
