/*
 * Resolves the filled-in search fields to one object, then gives that object's place above the
 * horizon, its report and the number by which it is followed. SearchFields tries its searches in a
 * fixed order and keeps the first hit. What it returns is mostly a kind and an index into the
 * array that kind refers to, so the later calls need the same sky record and catalogues, with
 * their entries in the same order. ReportOfFound gets the altitude from FoundHorizontal before it
 * picks the report for the kind.
 */
#include "objects/find_object.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "catalogs/constellations.h"
#include "catalogs/faint_stars.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {

using units::kDegToRad;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string WithoutSpaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Lower case, without spaces: how comet and asteroid names are compared.
std::string Squeezed(std::string_view s) { return Lower(WithoutSpaces(s)); }

// A fixed-width record field may fill its array with no terminating zero, so the length is bounded
// by size. The view points into the record and must not outlive it.
std::string_view Field(const char* field, size_t size) {
  return std::string_view(field, strnlen(field, size));
}

// The constellation key of a chosen name: the abbreviation of the last
// constellation whose Latin or English name begins with the same ten
// characters (ignoring case), else the name itself; three characters.
std::string ConstellationKey(std::string_view chosen) {
  // A name shorter than ten characters is compared whole: "Sagitta" does not match "Sagittarius",
  // whose head is "sagittariu".
  const std::string head = Lower(chosen.substr(0, 10));
  std::string key(chosen);
  for (const ConstellationEntry& e : kConstellations) {
    if (Lower(std::string_view(e.latinName).substr(0, 10)) == head ||
        Lower(std::string_view(e.englishName).substr(0, 10)) == head)
      key = e.abbreviation;
  }
  // An abbreviation typed directly, such as "Ori", matches no full name and passes through here
  // unchanged.
  return key.substr(0, 3);
}

// The Greek key: the letter's first three characters, padded with spaces.
std::string GreekKey(std::string_view letter) {
  // "Alpha" becomes "Alp" and "Pi" becomes "Pi ". The padding makes short letters equal to a
  // catalogue field that is filled out to three characters with spaces.
  std::string key(letter.substr(0, 3));
  key.resize(3, ' ');
  return key;
}

FoundObject Found(FoundKind kind, int index, double ra, double dec) {
  FoundObject f;
  f.kind = kind;
  f.index = index;
  f.rightAscension = ra;
  f.declination = dec;
  return f;
}

FoundObject BrightStar(const CatalogueSet& c, int i) {
  return Found(FoundKind::kBrightStar, i, c.stars[i].rightAscension, c.stars[i].declination);
}

// The index is -1 because the star has no entry in the loaded catalogue; the result carries a copy
// of the whole record instead, from which the report is made.
FoundObject Sky2000Star(const Sky2000Record& star) {
  FoundObject f = Found(FoundKind::kSky2000Star, -1, star.rightAscension, star.declination);
  f.sky2000 = star;
  return f;
}

std::optional<FoundObject> WorkUnitSearch(const FindFields& f, const FindSources& src) {
  // The text may stand anywhere in the deep-sky field but must be in lower case, since this test
  // does not fold case as the other searches do.
  if (src.workUnit == nullptr || f.deepSkyName.find("seti") == std::string::npos)
    return std::nullopt;
  return Found(FoundKind::kWorkUnit, 0, src.workUnit->startRightAscension,
               src.workUnit->startDeclination);
}

std::optional<FoundObject> ConstellationSearch(const FindFields& f) {
  if (f.constellation.empty()) return std::nullopt;
  for (int i = 0; i < kConstellationCount; ++i) {
    const ConstellationEntry& e = kConstellations[i];
    // The label's right ascension is in hours: 6 h times 15 is 90 degrees, then converted to
    // radians like the declination.
    if (SameIgnoringCase(f.constellation, e.englishName))
      return Found(FoundKind::kConstellation, i, e.labelRightAscension * 15.0 * kDegToRad,
                   e.labelDeclination * kDegToRad);
  }
  return std::nullopt;
}

std::optional<FoundObject> StarNameSearch(const FindFields& f, const CatalogueSet& c) {
  if (f.starName.empty()) return std::nullopt;
  for (const StarProperName& p : kStarProperNames) {
    if (!SameIgnoringCase(f.starName, p.name)) continue;
    for (int i = 0; i < c.stars.count; ++i)
      if (c.stars[i].hr == p.hr) return BrightStar(c, i);
    // Once the proper name has matched, the search ends even if no loaded star has its HR number;
    // later names are not tried.
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<FoundObject> DeepSkySearch(const FindFields& f, const CatalogueSet& c) {
  if (f.deepSkyName.empty()) return std::nullopt;
  std::string query = Lower(f.deepSkyName);
  // Done after lowering the case and before the spaces go: "Messier 31" becomes "m 31", then
  // "m31". Each replacement shortens the text by six characters, so the loop ends.
  for (size_t at; (at = query.find("messier")) != std::string::npos;) query.replace(at, 7, "m");
  query = WithoutSpaces(query);
  for (int i = 0; i < c.deepSky.count; ++i) {
    const DeepSkyRecord& d = c.deepSky[i];
    if (Squeezed(Field(d.name, sizeof d.name)) == query ||
        Squeezed(Field(d.otherName, sizeof d.otherName)) == query)
      return Found(FoundKind::kDeepSky, i, d.rightAscension, d.declination);
  }
  return std::nullopt;
}

// Serves both comets and asteroids: any indexable container will do whose records have a name, a
// right ascension and a declination. The whole squeezed name must match, and the first of several
// equal names wins.
template <class Records>
std::optional<FoundObject> SmallBodySearch(const std::string& name, const Records& records,
                                           FoundKind kind) {
  if (name.empty()) return std::nullopt;
  const std::string query = Squeezed(name);
  for (size_t i = 0; i < records.size(); ++i) {
    if (Squeezed(records[i].name) == query)
      return Found(kind, static_cast<int>(i), records[i].rightAscension, records[i].declination);
  }
  return std::nullopt;
}

std::optional<FoundObject> GreekLetterSearch(const FindFields& f, const CatalogueSet& c) {
  if (f.greekLetter.empty()) return std::nullopt;
  // Both keys are lowered to match the lowered catalogue fields: "Alpha" with "Orion" is looked up
  // as "alp" and "ori" if the table abbreviates Orion as "Ori".
  const std::string greek = Lower(GreekKey(f.greekLetter));
  const std::string constellation = Lower(ConstellationKey(f.greekConstellation));
  for (int i = 0; i < c.stars.count; ++i) {
    const StarRecord& b = c.stars[i];
    if (Lower(Field(b.bayer, 3)) == greek && Lower(Field(b.constellation, 3)) == constellation)
      return BrightStar(c, i);
  }
  return std::nullopt;
}

std::optional<FoundObject> HdSearch(const FindFields& f, const FindSources& src) {
  if (f.hd == 0) return std::nullopt;
  // The catalogues must not be null here; SearchFields checks that before calling.
  const CatalogueSet& c = *src.stars.catalogues;
  for (int i = 0; i < c.stars.count; ++i)
    if (c.stars[i].hd == static_cast<std::int32_t>(f.hd)) return BrightStar(c, i);
  // The loaded stars are tried first because the sweep reads zone files from disk.
  if (!src.stars.useSky2000) return std::nullopt;
  if (auto star = SweepSky2000(src.stars.installPath, f.hd, false)) return Sky2000Star(*star);
  return std::nullopt;
}

std::optional<FoundObject> SaoSearch(const FindFields& f, const FindSources& src) {
  // Zero means that no number was given. Unlike the HD search, this one does not look through the
  // loaded stars.
  if (f.sao == 0 || !src.stars.useSky2000) return std::nullopt;
  if (auto star = SweepSky2000(src.stars.installPath, f.sao, true)) return Sky2000Star(*star);
  return std::nullopt;
}

std::optional<FoundObject> PlanetSearch(const FindFields& f, const SkyState& s) {
  if (f.planet.empty()) return std::nullopt;
  // The names and s.bodies share one numbering, so the index of the matching name is also that of
  // the body.
  for (int b = 0; b < kBodyCount; ++b) {
    if (SameIgnoringCase(f.planet, kPlanetNames[b]))
      return Found(FoundKind::kBody, b, s.bodies[b].rightAscension, s.bodies[b].declination);
  }
  return std::nullopt;
}

}  // namespace

// Reads the zones in order and stops at the first match, so a number that does not occur costs a
// read of every zone. The star is returned by value because the zone buffer ends with the call.
std::optional<Sky2000Record> SweepSky2000(const std::string& installPath, unsigned number,
                                          bool bySao) {
  std::vector<Sky2000Record> zone;
  const auto wanted = static_cast<std::int32_t>(number);
  for (int z = 1; z <= kSky2000ZoneCount; ++z) {
    if (!ReadSky2000ZoneApart(installPath, z, zone)) continue;  // an unreadable zone is skipped
    for (const Sky2000Record& star : zone)
      if ((bySao ? star.sao : star.hd) == wanted) return star;
  }
  return std::nullopt;
}

FoundObject SearchFields(const FindFields& f, const SkyState& s, const FindSources& src) {
  const CatalogueSet* c = src.stars.catalogues;
  std::optional<FoundObject> found;
  // The order decides when several fields are filled in: a constellation, for instance, wins over
  // a planet. Searches that need the catalogues are passed over when there are none.
  if (!found) found = WorkUnitSearch(f, src);
  if (!found) found = ConstellationSearch(f);
  if (!found && c) found = StarNameSearch(f, *c);
  if (!found && c) found = DeepSkySearch(f, *c);
  if (!found) found = SmallBodySearch(f.comet, s.comets, FoundKind::kComet);
  if (!found) found = SmallBodySearch(f.asteroid, s.asteroids, FoundKind::kAsteroid);
  if (!found && c) found = GreekLetterSearch(f, *c);
  if (!found && c) found = HdSearch(f, src);
  if (!found) found = SaoSearch(f, src);
  if (!found) found = PlanetSearch(f, s);
  return found.value_or(FoundObject{});
}

void FoundHorizontal(const SkyState& s, const FindSources& src, const FoundObject& found,
                     double& azimuth, double& altitude) {
  // Set first so that a result of kind kNone still leaves defined values, both zero.
  azimuth = altitude = 0;
  // A Sky2000 star's index of -1 turns into a huge value here, so i may be used only in the body,
  // comet and asteroid cases.
  const auto i = static_cast<size_t>(found.index);
  switch (found.kind) {
    case FoundKind::kBody:
      azimuth = s.bodies[i].azimuth;
      altitude = s.bodies[i].altitude;
      break;
    case FoundKind::kComet:
      azimuth = s.comets[i].azimuth;
      altitude = s.comets[i].altitude;
      break;
    case FoundKind::kAsteroid:
      azimuth = s.asteroids[i].azimuth;
      altitude = s.asteroids[i].altitude;
      break;
    case FoundKind::kWorkUnit:
      EquatorialToHorizontal(s, s.localSiderealTime, src.workUnit->startRightAscension,
                             src.workUnit->startDeclination, azimuth, altitude);
      break;
    case FoundKind::kNone:
      break;
    case FoundKind::kBrightStar:
      if (src.stars.catalogues != nullptr && found.index >= 0 &&
          found.index < src.stars.catalogues->stars.count) {
        // The star's place carried by its proper motion, as the chart has it.
        const StarRecord& r = src.stars.catalogues->stars[found.index];
        // A star with no proper motion in either coordinate takes its plain catalogue place
        // instead of the of-date fields.
        const bool moves = r.pmRa != 0 || r.pmDec != 0;
        CatalogueToHorizontal(s, moves ? r.rightAscensionOfDate : r.rightAscension,
                              moves ? r.declinationOfDate : r.declination, azimuth, altitude);
        break;
      }
      // Reached when the catalogues are absent or the index is outside them; the coordinates
      // stored at the time of the search are used instead.
      CatalogueToHorizontal(s, found.rightAscension, found.declination, azimuth, altitude);
      break;
    default:
      // Catalogue places, carried to the date as the chart carries them.
      CatalogueToHorizontal(s, found.rightAscension, found.declination, azimuth, altitude);
      break;
  }
}

std::optional<ObjectReport> ReportOfFound(SkyState& s, const FindSources& src,
                                          const FoundObject& found) {
  double azimuth, altitude;
  FoundHorizontal(s, src, found, azimuth, altitude);
  // An altitude of exactly zero does not count as below the horizon.
  const bool below = altitude < 0;
  switch (found.kind) {
    case FoundKind::kBrightStar:
      return ObjectReport{BrightStarReport(s, src.stars, found.index), kPictureStar, below};
    case FoundKind::kSky2000Star:
      return ObjectReport{Sky2000StarReport(s, src.stars, found.sky2000), kPictureStar, below};
    case FoundKind::kDeepSky:
      // Dereferences the catalogues unchecked: a deep-sky result comes only from a search that had
      // them, and they must still be supplied here.
      return ObjectReport{DeepSkyReport(s, *src.stars.catalogues, found.index), kPictureDeepSky,
                          below};
    case FoundKind::kComet:
      return ObjectReport{CometReport(s, found.index), kPictureComet, below};
    case FoundKind::kAsteroid:
      return ObjectReport{AsteroidReport(s, found.index), kPictureAsteroid, below};
    case FoundKind::kBody:
      return ObjectReport{BodyReport(s, found.index), BodyPicture(found.index), below};
    case FoundKind::kWorkUnit:
      return ObjectReport{WorkUnitReport(s, *src.workUnit), kPictureWorkUnit, below};
    case FoundKind::kConstellation:
    case FoundKind::kNone:
      break;
  }
  // A constellation has a place but no report, so it ends here just as an empty result does.
  return std::nullopt;
}

// Packs kind and index into one number: body 3 gives 3, comet 3 gives 13, asteroid 3 gives 1003.
// The ranges stay apart only while there are at most 10 bodies and 990 comets. Other kinds give
// -1.
int FollowedObjectNumber(const FoundObject& found) {
  switch (found.kind) {
    case FoundKind::kBody:
      return found.index;
    case FoundKind::kComet:
      return found.index + 10;
    case FoundKind::kAsteroid:
      return found.index + 1000;
    default:
      return -1;
  }
}

}  // namespace orbisto
