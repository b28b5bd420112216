/*
 * Builds the reports of stars and deep-sky objects as RTF text. A star report first looks for the
 * same star in the other catalogues, then appends its blocks to one string: start with date and
 * place, place of date, names, physical data. The matches come first because they supply the
 * proper name and, for some stars, the proper motions that the place of date needs. The sky
 * state's time is refreshed before any position is computed, since the apparent frame and the
 * sidereal time are taken from that shared state. Fields that are blank or zero mostly drop their
 * line, and the finished string is converted to code page 1252 as the last step.
 */
#include "objects/star_reports.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "catalogs/constellations.h"
#include "catalogs/faint_stars.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/text_escapes.h"
#include "core/units.h"
#include "objects/formatting.h"
#include "objects/report_blocks.h"
#include "objects/reports.h"
#include "objects/rise_set.h"

namespace orbisto {

namespace {

using units::kPi;
using units::kRadToDeg;

// Texts of the star and deep-sky reports.
enum : int {
  kLocalHeading = 3004,
  kPhysicalHeading = 3016,
  kMagnitudeLine = 3017,
  kApparentCoordinates = 3100,
  kNamesHeading = 3101,
  kNameLine = 3102,
  kBayerLine = 3103,
  kFlamsteedLine = 3104,
  kHrLine = 3105,
  kHdLine = 3106,
  kSaoLine = 3107,
  kDmLine = 3108,
  kConstellationLine = 3109,
  kJ2000Note = 3110,
  kPmRaLine = 3111,
  kPmDecLine = 3112,
  kBscMagnitude = 3113,
  kVtLine = 3114,
  kBtLine = 3115,
  kColorIndexLine = 3116,
  kSpectralLine = 3117,
  kDoubleStar = 3118,
  kSecondMagnitude = 3119,
  kSky2000Magnitude = 3120,
  kAboutNamed = 3121,
  // First of eight consecutive texts, 3150 to 3157: DeepSkyTypeText adds the position of the type
  // code in its table to this number, so the block must stay unbroken and in the table's order.
  kGalaxy = 3150,
  kPresentation = 3158,
  kOtherNameLine = 3159,
  kTypeLine = 3160,
  kLargeSize = 3161,
  kSmallSize = 3162,
  kInformationHeading = 3163,
  kClassLine = 3164,
  kDescriptionLine = 3165,
  kSurfaceBrightness = 3166,
  kPositionAngle = 3167,
  kHeaderLarge = 24001,
  kAzimuthLine = 3007,
  kAltitudeLine = 3008,
  kEnd = 24004,
  kDeepSkyRule = 24007,
  kParagraph = 24009,
  kStarRule = 24300,
  kPairWide = 24301,
  kNumberPairWide = 24302,
  kNumber = 24303,
  kTwoDecimals = 24304,
  kPair = 24305,
  kNumberPair = 24306,
  kHeaderPlain = 24307,
  kPartTwoRule = 24308,
  kDescriptionBreak = 24309,
};

constexpr double kBrightStarLimit = 6.5;  // faintest magnitude of the bright-star catalogue

// The first three characters of a fixed field, or fewer when it is shorter.
std::string_view FirstThree(const char* field) {
  // strnlen stops after three characters, so a field without a terminator is not overrun. The view
  // points into the record itself and is valid only as long as the record is.
  return std::string_view(field, strnlen(field, 3));
}

// An empty field counts as blank too, because the search then also finds no other character.
bool Blank(std::string_view field) {
  return field.find_first_not_of(' ') == std::string_view::npos;
}

// An abbreviation missing from the constellation table is shown as it stands, so a line built on
// it still names something.
std::string LatinName(const char* abbreviation) {
  const ConstellationEntry* e = FindConstellation(FirstThree(abbreviation));
  return e ? e->latinName : std::string(FirstThree(abbreviation));
}

// The Greek letter's name for a Bayer field ("Alp1" -> "Alpha"), else its
// first three characters as they are.
std::string BayerText(const char* bayer) {
  // A negative index means that the field is no Greek letter; index 0 is a valid letter, hence the
  // test with >= below.
  const int letter = GreekLetterIndex(FirstThree(bayer));
  return letter >= 0 ? std::string(GreekLetterName(letter)) : std::string(FirstThree(bayer));
}

// The nearest record within kSameStarDistance, -1 when none.
template <class Records>
int NearestWithin(const Records& records, double ra, double dec) {
  int best = -1;
  // The limit serves as the first best distance, and the <= below lets in a record lying exactly
  // on it. 0.0001 radians is about 20.6 arc seconds.
  double bestDistance = kSameStarDistance;
  for (size_t i = 0; i < records.size(); ++i) {
    const double d = MatchDistance(ra, dec, records[i].rightAscension, records[i].declination);
    if (d <= bestDistance) {
      // Strictly nearer replaces; the first of equal distances stays.
      if (best >= 0 && d == bestDistance) continue;
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

void MatchInSky2000(const StarSources& src, double ra, double dec, StarMatches& m) {
  if (!src.useSky2000) return;
  std::vector<Sky2000Record> zone;
  // Only the zone that holds the place is read. On each early return m keeps its defaults, so an
  // unreadable zone looks the same to the report as a star without a match.
  if (!ReadSky2000ZoneApart(src.installPath, FindSky2000Zone(ra, dec), zone)) return;
  const int k = NearestWithin(zone, ra, dec);
  if (k < 0) return;
  m.hasSky2000 = true;
  // The record is copied because the zone it comes from is local and gone after the return.
  m.sky2000 = zone[static_cast<size_t>(k)];
}

void MatchInTycho2(const StarSources& src, double ra, double dec, StarMatches& m) {
  if (!src.useTycho2) return;
  std::vector<Tycho2Record> zone;
  if (!ReadTycho2ZoneApart(src.installPath, FindTycho2Zone(ra, dec), zone)) return;
  const int k = NearestWithin(zone, ra, dec);
  if (k < 0) return;
  m.hasTycho2 = true;
  m.tycho2 = zone[static_cast<size_t>(k)];
}

// Stars fainter than the catalogue's limit are not searched for, which spares the scan and keeps a
// faint neighbour from taking a bright star's name. Without loaded catalogues m.brightStar stays
// at -1.
void MatchInBrightStars(const StarSources& src, double ra, double dec, double magnitude,
                        StarMatches& m) {
  if (magnitude > kBrightStarLimit || src.catalogues == nullptr) return;
  // The position found in loaded() is later used as an index into stars itself, so both must
  // number the records alike.
  m.brightStar = NearestWithin(src.catalogues->stars.loaded(), ra, dec);
}

// ---- the blocks of the star reports ------------------------------------------------

// The apparent place of date of a J2000 catalogue place, with proper motions
// (mas/yr) when they are known, and the local block built on it.
void AppendPlaceOfDate(std::string& r, SkyState& s, double ra, double dec, const double* pmRa,
                       const double* pmDec) {
  // The frame must be current before the next call uses it. ra and dec are this function's own
  // copies: the conversion turns them into the place of date for all the lines below, while the
  // caller keeps its J2000 values for the physical block.
  UpdateApparentFrame(s);
  CatalogueToApparent(s, ra, dec, pmRa, pmDec);
  double azimuth, altitude;
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, azimuth, altitude);
  r += Str(kLocalHeading);
  AppendLocalPlace(r, ra, dec, azimuth, altitude);
  RiseTransitSetTimes t;
  // The result is handed on together with the times, so the appending function can tell whether
  // they hold.
  const bool ok = FixedRiseTransitSet(s, ra, dec, kSinStandardAltitude, t);
  AppendRiseTransitSet(r, s, ok, t);
}

// The time of the observation refreshed from its clock, and the report's
// start: the proper name (when there is one) on its own line, the rule, the
// date and the place.
std::string StarReportStart(SkyState& s, std::string_view properName) {
  // Comes before AppendDatePlace and before the caller's place of date, so that the printed date
  // and the positions belong to the same moment.
  RefreshTimeState(s);
  std::string r = Str(kHeaderLarge);
  if (!properName.empty()) r += std::string(properName) + Str(kParagraph);
  r += Str(kStarRule);
  AppendDatePlace(r, s);
  return r;
}

// A match of 0 or more is set only when the catalogues are present, so src.catalogues needs no
// test here. The pointer refers to the loaded array and is not owned by the caller.
const StarRecord* BrightMatch(const StarSources& src, const StarMatches& m) {
  return m.brightStar >= 0 ? &src.catalogues->stars[m.brightStar] : nullptr;
}

// The name is found through the star's HR number; no match gives an empty view, which the callers
// treat as a star without a proper name.
std::string_view ProperNameOfMatch(const StarSources& src, int brightStar) {
  if (brightStar < 0 || src.catalogues == nullptr) return {};
  return ProperNameOf(src.catalogues->stars[brightStar].hr);
}

void AppendProperName(std::string& r, std::string_view name) {
  // A view need not end in a terminator, so it is copied to a string first; the temporary lives
  // until the whole statement is done.
  if (!name.empty()) r += StrFormat(kNameLine, std::string(name).c_str());
}

// The format is the caller's choice: the bright star's own report passes kPairWide, the shared
// lines of the other reports kPair. AppendFlamsteed follows the same scheme.
void AppendBayer(std::string& r, const StarRecord& b,
                 text_format::Text<const char*, const char*> format) {
  if (Blank(FirstThree(b.bayer))) return;
  r += Str(kBayerLine) +
       StrFormat(format, BayerText(b.bayer).c_str(), LatinName(b.constellation).c_str());
}

void AppendFlamsteed(std::string& r, const StarRecord& b,
                     text_format::Text<int, const char*> format) {
  // Zero stands for a star without a Flamsteed number.
  if (b.flamsteed == 0) return;
  r += Str(kFlamsteedLine) +
       StrFormat(format, static_cast<int>(b.flamsteed), LatinName(b.constellation).c_str());
}

// Zero stands for a missing number and drops the whole line, label included.
void AppendNumber(std::string& r, int text, int value) {
  if (value != 0) r += Str(text) + StrFormat(kNumber, value);
}

void AppendConstellation(std::string& r, const StarRecord& b) {
  if (!Blank(FirstThree(b.constellation)))
    r += Str(kConstellationLine) + ConstellationText(b.constellation);
}

void AppendSaoAndDm(std::string& r, const Sky2000Record& k) {
  AppendNumber(r, kSaoLine, k.sao);
  // No label is added here, since DmDesignation formats the complete line.
  if (k.dm != 0) r += DmDesignation(k.dmPrefix, k.dm);
}

// The lines of the bright-star record a Sky2000 or Tycho-2 report shows:
// HR number, Bayer letter, Flamsteed number, constellation.
void AppendBrightStarLines(std::string& r, const StarRecord& b) {
  AppendNumber(r, kHrLine, b.hr);
  AppendBayer(r, b, kPair);
  AppendFlamsteed(r, b, kNumberPair);
  AppendConstellation(r, b);
}

// Opens the physical block, so it goes before the magnitudes and the spectral class. It expects
// the catalogue place, not the place of date.
void AppendJ2000(std::string& r, double ra, double dec) {
  r += Str(kPhysicalHeading);
  AppendEquatorial(r, ra, dec);
  r += Str(kJ2000Note);
}

void AppendProperMotions(std::string& r, const Tycho2Record& t) {
  r += StrFormat(kPmRaLine, t.pmRa);
  r += StrFormat(kPmDecLine, t.pmDec);
}

void AppendTychoMagnitudes(std::string& r, const Tycho2Record& t) {
  r += StrFormat(kVtLine, t.magnitudeVT);
  r += StrFormat(kBtLine, t.magnitudeBT);
}

void AppendColourIndex(std::string& r, int hundredths) {
  // The index is stored as whole hundredths: 65 is shown as 0.65. Dividing by 100.0 rather than
  // 100 keeps the fraction.
  r += Str(kColorIndexLine) + StrFormat(kTwoDecimals, hundredths / 100.0);
}

// The record holds the companion's difference from the primary in hundredths of a magnitude: 150
// with a primary of 2.0 gives 3.50. A difference of 0 is taken as no companion and writes nothing.
void AppendDouble(std::string& r, const Sky2000Record& k, double primaryMagnitude) {
  if (k.companionMagnitudeDifference == 0) return;
  r += Str(kDoubleStar) + Str(kSecondMagnitude) +
       StrFormat(kTwoDecimals, k.companionMagnitudeDifference / 100.0 + primaryMagnitude);
}

// A text field of a record, trailing blanks removed, with the characters RTF
// reserves escaped.
std::string FixedField(const char* field, size_t size) {
  // A field that fills its whole size has no terminator, hence the bounded length. Blanks are
  // trimmed before escaping, so only the record's own text is shortened.
  std::string_view text(field, strnlen(field, size));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return RtfEscaped(text);
}

}  // namespace

double MatchDistance(double ra1, double dec1, double ra2, double dec2) {
  double dRa = NormalizeAngle(ra1 - ra2);
  // The difference is in 0..2pi, so two places on either side of 0h can come out almost a full
  // turn apart: 2pi - 0.00002 against 0.00001 gives 2pi - 0.00003, folded to 0.00003.
  if (dRa > kPi) dRa = 2.0 * kPi - dRa;
  const double dDec = dec1 - dec2;
  return std::sqrt(dRa * dRa + dDec * dDec);
}

StarMatches MatchBrightStar(const StarSources& src, int index) {
  StarMatches m;
  // The star is its own bright-star match. The index must be valid and src.catalogues set, as
  // neither is tested.
  m.brightStar = index;
  const StarRecord& b = src.catalogues->stars[index];
  MatchInSky2000(src, b.rightAscension, b.declination, m);
  MatchInTycho2(src, b.rightAscension, b.declination, m);
  return m;
}

StarMatches MatchSky2000Star(const StarSources& src, const Sky2000Record& star) {
  StarMatches m;
  // hasSky2000 stays false in this result, because the caller already holds that record.
  MatchInBrightStars(src, star.rightAscension, star.declination, star.magnitude, m);
  MatchInTycho2(src, star.rightAscension, star.declination, m);
  return m;
}

StarMatches MatchTycho2Star(const StarSources& src, const Tycho2Record& star) {
  StarMatches m;
  // VT stands in for the visual magnitude in the test against the bright-star limit.
  MatchInBrightStars(src, star.rightAscension, star.declination, star.magnitudeVT, m);
  MatchInSky2000(src, star.rightAscension, star.declination, m);
  return m;
}

std::string DmDesignation(const char* prefix, int dm) {
  const int v = std::abs(dm);
  // For -1201234 the zone is 1201234 / 100000 = 12 and the number the remainder 1234. The sign is
  // passed as a character of its own because a zone of 0 could not carry it: -501 gives '-', 0 and
  // 501.
  return StrFormat(kDmLine, FixedField(prefix, 2).c_str(), dm >= 0 ? '+' : '-', v / 100000,
                   v % 100000);
}

std::string DeepSkyTypeText(const char* typeCode) {
  // The order is that of the texts from kGalaxy on: "Neb" at position 3 gives text 3153. The
  // leading blanks belong to the codes and take part in the comparison.
  static constexpr const char* kCodes[] = {" Gx", " Oc", " Pl", "Neb", "C+N", "Unk", " Gb", " Nb"};
  const std::string code(typeCode, strnlen(typeCode, 3));
  for (int k = 0; k < 8; ++k)
    if (SameIgnoringCase(code, kCodes[k])) return Str(kGalaxy + k);
  return code;
}

std::string ConstellationText(const char* abbreviation) {
  const ConstellationEntry* e = FindConstellation(FirstThree(abbreviation));
  if (e == nullptr) return std::string(FirstThree(abbreviation));
  return std::string(e->englishName) + " (" + e->latinName + ")";
}

std::string BrightStarReport(SkyState& s, const StarSources& src, int index) {
  const StarRecord& b = src.catalogues->stars[index];
  // Needed before the place of date, which uses the proper motions of the Tycho-2 match.
  const StarMatches m = MatchBrightStar(src, index);
  const std::string_view name = ProperNameOf(b.hr);
  std::string r = StarReportStart(s, name);
  // Null pointers tell the conversion that no proper motion is known. The others point into m,
  // which outlives the call.
  AppendPlaceOfDate(r, s, b.rightAscension, b.declination, m.hasTycho2 ? &m.tycho2.pmRa : nullptr,
                    m.hasTycho2 ? &m.tycho2.pmDec : nullptr);

  r += Str(kNamesHeading);
  AppendProperName(r, name);
  AppendBayer(r, b, kPairWide);
  AppendFlamsteed(r, b, kNumberPairWide);
  AppendNumber(r, kHrLine, b.hr);
  AppendNumber(r, kHdLine, b.hd);
  // The bright-star lines hold no SAO or DM number, so both depend on a Sky2000 match.
  if (m.hasSky2000) AppendSaoAndDm(r, m.sky2000);
  AppendConstellation(r, b);

  AppendJ2000(r, b.rightAscension, b.declination);
  if (m.hasTycho2) AppendProperMotions(r, m.tycho2);
  r += Str(kBscMagnitude) + StrFormat(kTwoDecimals, b.magnitude);
  if (m.hasTycho2) AppendTychoMagnitudes(r, m.tycho2);
  AppendColourIndex(r, b.colorIndex);
  r += Str(kSpectralLine) + FixedField(b.spectralClass, sizeof b.spectralClass);
  // The difference comes from Sky2000 but is added to the magnitude printed above, the bright-star
  // catalogue's.
  if (m.hasSky2000) AppendDouble(r, m.sky2000, b.magnitude);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::string Sky2000StarReport(SkyState& s, const StarSources& src, const Sky2000Record& star) {
  const StarMatches m = MatchSky2000Star(src, star);
  // Null without a bright-star match; every use below has to allow for that.
  const StarRecord* b = BrightMatch(src, m);
  const std::string_view name = ProperNameOfMatch(src, m.brightStar);
  std::string r = StarReportStart(s, name);
  AppendPlaceOfDate(r, s, star.rightAscension, star.declination,
                    m.hasTycho2 ? &m.tycho2.pmRa : nullptr,
                    m.hasTycho2 ? &m.tycho2.pmDec : nullptr);

  r += Str(kNamesHeading);
  AppendProperName(r, name);
  AppendNumber(r, kHdLine, star.hd);
  AppendSaoAndDm(r, star);
  if (b) AppendBrightStarLines(r, *b);

  AppendJ2000(r, star.rightAscension, star.declination);
  if (m.hasTycho2) AppendProperMotions(r, m.tycho2);
  r += StrFormat(kSky2000Magnitude, star.magnitude);
  AppendColourIndex(r, star.colorIndex);
  // The bright-star catalogue's spectral class takes precedence over the star's own Sky2000 one.
  r += Str(kSpectralLine) + (b ? FixedField(b->spectralClass, sizeof b->spectralClass)
                               : FixedField(star.spectralClass, sizeof star.spectralClass));
  // Without a bright-star match the companion's magnitude is counted from the
  // star's own Sky2000 magnitude.
  AppendDouble(r, star, b ? b->magnitude : star.magnitude);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::string TychoStarReport(SkyState& s, const StarSources& src, const Tycho2Record& star) {
  const StarMatches m = MatchTycho2Star(src, star);
  const StarRecord* b = BrightMatch(src, m);
  const std::string_view name = ProperNameOfMatch(src, m.brightStar);
  std::string r = StarReportStart(s, name);
  // The proper motions are the star's own, so unlike in the other two star reports they need no
  // match.
  AppendPlaceOfDate(r, s, star.rightAscension, star.declination, &star.pmRa, &star.pmDec);

  r += Str(kNamesHeading);
  AppendProperName(r, name);
  // The HD, SAO and DM numbers come from Sky2000 alone; without that match their lines are missing
  // even when a bright star was found.
  if (m.hasSky2000) {
    AppendNumber(r, kHdLine, m.sky2000.hd);
    AppendSaoAndDm(r, m.sky2000);
  }
  if (b) AppendBrightStarLines(r, *b);

  AppendJ2000(r, star.rightAscension, star.declination);
  AppendProperMotions(r, star);
  r += Str(kParagraph);
  AppendTychoMagnitudes(r, star);
  if (m.hasSky2000) AppendColourIndex(r, m.sky2000.colorIndex);
  // The spectral class is taken from the bright star, else from Sky2000; with neither match the
  // line is left out.
  if (b) {
    r += Str(kSpectralLine) + FixedField(b->spectralClass, sizeof b->spectralClass);
  } else if (m.hasSky2000) {
    r += Str(kSpectralLine) + FixedField(m.sky2000.spectralClass, sizeof m.sky2000.spectralClass);
  }
  // The primary's magnitude follows the same preference: the bright star's if matched, else that
  // of the Sky2000 record.
  if (m.hasSky2000) AppendDouble(r, m.sky2000, b ? b->magnitude : m.sky2000.magnitude);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::string TychoPartTwoReport(SkyState& s, const Tycho2Record& star) {
  // This report has no names block and looks for no matches, so it does without StarReportStart
  // and must refresh the time itself.
  RefreshTimeState(s);
  std::string r = Str(kHeaderPlain) + Str(kPartTwoRule);
  AppendDatePlace(r, s);
  AppendPlaceOfDate(r, s, star.rightAscension, star.declination, &star.pmRa, &star.pmDec);
  AppendJ2000(r, star.rightAscension, star.declination);
  AppendProperMotions(r, star);
  r += Str(kParagraph);
  AppendTychoMagnitudes(r, star);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::string DeepSkyReport(SkyState& s, const CatalogueSet& c, int index) {
  const DeepSkyRecord& d = c.deepSky[index];
  RefreshTimeState(s);
  const std::string name = FixedField(d.name, sizeof d.name);
  const std::string otherName = FixedField(d.otherName, sizeof d.otherName);
  const std::string type = DeepSkyTypeText(d.typeCode);
  // The description's first clause on its own line.
  std::string description = FixedField(d.description, sizeof d.description);
  const size_t semicolon = description.find(';');
  // The break goes in after escaping, so its own text is not escaped. In "Bright; large" the
  // semicolon is at 6 and the break lands at 7; without a semicolon it precedes the whole
  // description.
  description.insert(semicolon == std::string::npos ? 0 : semicolon + 1, Str(kDescriptionBreak));
  // Values from 79 up count as unknown and drop the magnitude line in both blocks. The surface
  // brightness is tested against the same bound.
  const bool magnitudeKnown = d.magnitude < 79;
  // Both sizes are stored in radians; the formatted texts are kept because the presentation and
  // the information block each print them.
  const std::string large = FormatAngle(d.largeSize * kRadToDeg, false, true);
  const std::string small = FormatAngle(d.smallSize * kRadToDeg, false, true);

  std::string r = Str(kHeaderLarge) + name + Str(kDeepSkyRule);
  r += StrFormat(kAboutNamed, name.c_str());
  AppendDatePlace(r, s);

  r += Str(kPresentation) + Str(kParagraph);
  r += StrFormat(kNameLine, name.c_str());
  r += Str(kOtherNameLine) + otherName;
  r += Str(kTypeLine) + type;
  if (magnitudeKnown) r += StrFormat(kMagnitudeLine, d.magnitude);
  r += StrFormat(kLargeSize, large.c_str());
  r += StrFormat(kSmallSize, small.c_str());

  // No proper motions are given for deep-sky objects. The function works on copies, so the
  // record's J2000 place is still there for the information block.
  AppendPlaceOfDate(r, s, d.rightAscension, d.declination, nullptr, nullptr);

  r += Str(kInformationHeading) + Str(kParagraph);
  r += StrFormat(kNameLine, name.c_str());
  r += Str(kOtherNameLine) + otherName;
  r += Str(kTypeLine) + type;
  r += Str(kConstellationLine) + ConstellationText(d.constellation);
  r += StrFormat(kClassLine, FixedField(d.objectClass, sizeof d.objectClass).c_str());
  r += StrFormat(kDescriptionLine, description.c_str());
  AppendEquatorial(r, d.rightAscension, d.declination);
  r += Str(kJ2000Note);
  if (magnitudeKnown) r += StrFormat(kMagnitudeLine, d.magnitude);
  if (d.surfaceBrightness < 79) r += StrFormat(kSurfaceBrightness, d.surfaceBrightness);
  r += StrFormat(kLargeSize, large.c_str());
  r += StrFormat(kSmallSize, small.c_str());
  // A stored 255 means that there is no position angle to show.
  if (d.positionAngle != 255) r += StrFormat(kPositionAngle, static_cast<int>(d.positionAngle));
  r += Str(kEnd);
  return ToCodePage1252(r);
}

}  // namespace orbisto
