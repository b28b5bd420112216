/*
 * Builds one rich-text document per object by appending numbered program texts and formatted
 * values to a single string. A report starts with a header, passes its string through the shared
 * blocks for date, place, position and rise, transit and set, then adds its own blocks and the end
 * text. The sky state must already be computed, because positions and magnitudes are read from its
 * records as they stand. Conversion to code page 1252 comes last, on the finished string. A search
 * by name resolves the name, finds the object and hands it on to have its report built.
 */
#include "objects/reports.h"

#include <cmath>
#include <cstdint>

#include "catalogs/generated/constellation_tables.h"
#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/satellites.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/text_escapes.h"
#include "core/units.h"
#include "objects/find_object.h"
#include "objects/formatting.h"
#include "objects/name_resolver.h"
#include "objects/report_blocks.h"
#include "objects/rise_set.h"

namespace orbisto {

namespace {

using units::kKmPerAu;
using units::kMillionKmPerAu;
using units::kPi;
using units::kRadToDeg;

// Texts of the reports.
enum : int {
  kNorth = 1011,
  kSouth = 1012,
  kEast = 1013,
  kWest = 1014,
  kAboutCometTitle = 3000,
  kDateLine = 3001,
  kJulianDayLine = 3002,
  kLocationLine = 3003,
  kLocalHeading = 3004,
  kRaLine = 3005,
  kDecLine = 3006,
  kAzimuthLine = 3007,
  kAltitudeLine = 3008,
  kRiseLine = 3009,
  kTransitLine = 3010,
  kSetLine = 3011,
  kEarthCometDistance = 3012,
  kMillionKm = 3013,
  kSunCometDistance = 3014,
  kPhysicalHeading = 3016,
  kMagnitudeLine = 3017,
  kPerihelionTime = 3018,
  kPerihelionDistance = 3019,
  kInclination = 3020,
  kEccentricity = 3021,
  kArgumentOfPerihelion = 3022,
  kAscendingNode = 3023,
  kEarthAsteroidDistance = 3024,
  kSunAsteroidDistance = 3025,
  kPhaseAngle = 3026,
  kAboutAsteroidTitle = 3027,
  kAboutBodyTitle = 3050,
  kGeocentricHeading = 3051,
  kGeocentricLongitude = 3052,
  kGeocentricLatitude = 3053,
  kEarthDistance = 3054,
  kKm = 3055,
  kHeliocentricHeading = 3056,
  kHeliocentricLongitude = 3057,
  kHeliocentricLatitude = 3058,
  kSunDistance = 3059,
  kIlluminationPercent = 3060,
  kElongation = 3061,
  kRealDiameter = 3062,
  kApparentDiameter = 3063,
  kPhaseLine = 3064,
  // First of eight consecutive phase texts, 3065 to 3072. MoonPhaseText adds 0 to 7 to it, so
  // their order must follow the Moon's cycle.
  kNewMoon = 3065,
  kMoonIllumination = 3073,
  kSatelliteBody = 3074,
  // The headings for Jupiter, Saturn and Uranus follow at 3076 to 3078; AppendSatellites reaches
  // them by adding 1 to 3.
  kSatellitesOfMarsHeading = 3075,
  kApparentCoordinates = 3100,
  kNameLine = 3102,
  kAboutNamed = 3121,
  kPresentation = 3158,
  kRecordingStart = 3200,
  kRecordingEnd = 3201,
  kAngleRange = 3202,
  kBaseFrequency = 3203,
  kHeaderSmall = 24000,
  kHeaderLarge = 24001,
  kRule = 24002,
  kBodyText = 24003,
  kEnd = 24004,
  kIlluminationFraction = 24005,
  kWorkUnitTitle = 24006,
  kWorkUnitRule = 24007,
  kWorkUnitAbout = 24008,
  kParagraph = 24009,
};

// Satellite blocks: for each satellite its heading, then the X, Y and
// magnitude texts (Mars's X text differs from the others').
constexpr int kMarsHeadings[] = {24010, 24014};
constexpr int kJupiterHeadings[] = {24015, 24017, 24018, 24019};
constexpr int kSaturnHeadings[] = {24020, 24021, 24022, 24023, 24024, 24025, 24026, 24027};
constexpr int kUranusHeadings[] = {24028, 24029, 24030, 24031, 24032};
constexpr int kMarsX = 24011, kOtherX = 24016, kYText = 24012, kSatelliteMagnitude = 24013;

double Deg(double radians) { return radians * kRadToDeg; }

const char* BodyName(int body) { return kPlanetNames[body]; }

}  // namespace

// FormatAngle takes degrees even for the hours form, so a right ascension of pi / 2 is passed as
// 90, not as 6.
std::string HoursForm(double radians) { return FormatAngle(Deg(radians), true, false); }
std::string DegreesForm(double radians) { return FormatAngle(Deg(radians), false, false); }

// Steps 2 to 5 of every report: date and time, Julian day, place and rule.
void AppendDatePlace(std::string& r, const SkyState& s) {
  // The clock time as an angle in degrees, 15 to the hour, as FormatTimeOfDay takes it: 18:30:00
  // gives 18.5 * 15 = 277.5.
  const double clock = (s.second / 3600.0 + s.minute / 60.0 + s.hour) * 15.0;
  r += StrFormat(kDateLine, MonthName(static_cast<int>(s.month)).c_str(), static_cast<int>(s.day),
                 static_cast<int>(s.year), FormatTimeOfDay(clock, false).c_str());
  r += StrFormat(kJulianDayLine, s.julianDay);
  // The sign is shown as a word, so fabs keeps it out of the number. Positive longitudes are west
  // here, and zero counts as north and west.
  r += StrFormat(kLocationLine, DegreesForm(std::fabs(s.latitude)).c_str(),
                 Str(s.latitude >= 0 ? kNorth : kSouth).c_str(),
                 DegreesForm(std::fabs(s.longitude)).c_str(),
                 Str(s.longitude >= 0 ? kWest : kEast).c_str());
  r += Str(kRule);
}

void AppendEquatorial(std::string& r, double ra, double dec) {
  r += Str(kRaLine) + HoursForm(ra);
  r += Str(kDecLine) + DegreesForm(dec);
}

// The local part of a report, without its heading: the apparent place and
// the horizontal one.
void AppendLocalPlace(std::string& r, double ra, double dec, double azimuth, double altitude) {
  AppendEquatorial(r, ra, dec);
  r += Str(kApparentCoordinates);
  r += Str(kAzimuthLine) + DegreesForm(azimuth);
  r += Str(kAltitudeLine) + DegreesForm(altitude);
}

// The rise, transit and set lines of the events that happen, none when the
// computation fails.
void AppendRiseTransitSet(std::string& r, const SkyState& s, bool ok,
                          const RiseTransitSetTimes& t) {
  // A fixed object that never rises or never sets gets no lines, not even its transit. The Moon's
  // search always returns true and leaves kNoEvent in each event it did not find.
  if (!ok) return;
  const int texts[3] = {kRiseLine, kTransitLine, kSetLine};
  const double times[3] = {t.rise, t.transit, t.set};
  for (int k = 0; k < 3; ++k) {
    // Test for kNoEvent before normalizing: -1 would wrap to 2 pi - 1, about 5.28 radians, and
    // print as a time near 20:11. The exact comparison works because an event that was not found
    // keeps the constant itself.
    if (times[k] == kNoEvent) continue;
    r += Str(texts[k]) + FormatTimeOfDay(Deg(NormalizeAngle(times[k])), !s.timesToSecond);
  }
}

int MoonPhaseText(double earthLongitude, double moonLongitude) {
  // Both longitudes must lie within the same turn, 0..2 pi, so that d stays between -2 and 2 and p
  // between -1 and 1.
  const double d = (earthLongitude - moonLongitude) / kPi;
  // Values of d a whole turn apart fold onto the same p: d = 0.5 and d = -1.5 both give 0.5, the
  // first quarter.
  const double p = d >= 0 ? 1.0 - d : -1.0 - d;
  // Each range leaves out its lower bound and takes in its upper one, so neighbours neither
  // overlap nor leave a gap: p = 0.1 is still new Moon. The four main phases span 0.2 each and the
  // phases between them 0.3.
  if (p > -0.1 && p <= 0.1) return kNewMoon;
  if (p > 0.1 && p <= 0.4) return kNewMoon + 1;
  if (p > 0.4 && p <= 0.6) return kNewMoon + 2;
  if (p > 0.6 && p <= 0.9) return kNewMoon + 3;
  // Full Moon sits where p jumps from 1 to -1, so its range is made of both ends and needs "or".
  if (p > 0.9 || p <= -0.9) return kNewMoon + 4;
  if (p > -0.9 && p <= -0.6) return kNewMoon + 5;
  if (p > -0.6 && p <= -0.4) return kNewMoon + 6;
  // What remains is p above -0.4 and up to -0.1, the last phase before new Moon.
  return kNewMoon + 7;
}

namespace {

void AppendSatellites(std::string& r, const SkyState& s, int body) {
  const int* headings = nullptr;
  // count must not exceed the length of the chosen headings array, since the loop below reads
  // headings[k - 1] up to it.
  int count = 0, heading = 0;
  switch (body) {
    case kMars:
      headings = kMarsHeadings;
      count = 2;
      heading = kSatellitesOfMarsHeading;
      break;
    case kJupiter:
      headings = kJupiterHeadings;
      count = 4;
      heading = kSatellitesOfMarsHeading + 1;
      break;
    case kSaturn:
      headings = kSaturnHeadings;
      count = 8;
      heading = kSatellitesOfMarsHeading + 2;
      break;
    case kUranus:
      headings = kUranusHeadings;
      count = 5;
      heading = kSatellitesOfMarsHeading + 3;
      break;
    default:
      // Bodies without satellite blocks add nothing, so BodyReport can call this for any body.
      return;
  }
  const int planet = body + 1;  // the satellite tables' planet number
  r += Str(heading);
  r += Str(kSatelliteBody);
  // k runs from 1 because the X and Y tables are indexed from 1, while the headings and the
  // magnitudes are indexed from 0.
  for (int k = 1; k <= count; ++k) {
    r += Str(headings[k - 1]);
    // Dividing by 3600 turns the table's value into the degrees FormatAngle takes: 36 becomes
    // 0.01.
    r += Str(body == kMars ? kMarsX : kOtherX) +
         FormatAngle(s.satelliteX[planet][k] / 3600.0, false, true);
    r += Str(kYText) + FormatAngle(s.satelliteY[planet][k] / 3600.0, false, true);
    r += StrFormat(kSatelliteMagnitude, s.satelliteMagnitude[planet][k - 1]);
  }
}

// A comet's or an asteroid's report, up to its element lines.
struct SmallBodyPlace {
  // A reference, not a copy: the record that owns the name must outlive this struct. The callers
  // build it as a temporary over a record of the sky state.
  const std::string& name;
  double ra, dec, azimuth, altitude;
};

void AppendSmallBodyFrame(std::string& r, SkyState& s, const SmallBodyPlace& b, int title) {
  // The name comes from a downloaded list: text, never markup.
  const std::string name = RtfEscaped(b.name);
  // The name appears twice, before and after the title text, and both must be the escaped copy.
  r += Str(kHeaderSmall) + name + Str(title) + name;
  AppendDatePlace(r, s);
  r += Str(kLocalHeading);
  AppendLocalPlace(r, b.ra, b.dec, b.azimuth, b.altitude);
  RiseTransitSetTimes t;
  // Comets and asteroids are held at their current right ascension and declination for the whole
  // day, with the same standard altitude as stars.
  const bool ok = FixedRiseTransitSet(s, b.ra, b.dec, kSinStandardAltitude, t);
  AppendRiseTransitSet(r, s, ok, t);
}

// The Earth and Sun distances, each also in millions of km.
void AppendDistances(std::string& r, text_format::Text<double> earthText, double distance,
                     text_format::Text<double> sunText, double sunDistance) {
  r += StrFormat(earthText, distance);
  // Distances arrive in astronomical units; the same kMillionKm text serves both conversions.
  r += StrFormat(kMillionKm, distance * kMillionKmPerAu);
  r += StrFormat(sunText, sunDistance);
  r += StrFormat(kMillionKm, sunDistance * kMillionKmPerAu);
}

void AppendElements(std::string& r, double perihelionTime, double perihelionDistance,
                    double inclination, double eccentricity, double argumentOfPerihelion,
                    double node) {
  r += StrFormat(kPerihelionTime, perihelionTime);
  r += StrFormat(kPerihelionDistance, perihelionDistance);
  // The inclination goes in as a plain number of degrees, while the argument of perihelion and the
  // node below go in as preformatted strings, so the arguments must keep matching their texts.
  r += StrFormat(kInclination, Deg(inclination));
  r += StrFormat(kEccentricity, eccentricity);
  r += StrFormat(kArgumentOfPerihelion, DegreesForm(argumentOfPerihelion).c_str());
  r += StrFormat(kAscendingNode, DegreesForm(node).c_str());
}

}  // namespace

// Decodes one UTF-8 sequence at a time and writes one byte for it. For example E2 82 AC decodes to
// 0x20AC, the first entry of kHigh, and becomes the byte 0x80.
std::string ToCodePage1252(const std::string& utf8) {
  // The characters of 0x80..0x9F in code page 1252.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    char32_t code = c;
    size_t length = 1;
    if (c >= 0xF0)
      length = 4, code = c & 0x07;
    else if (c >= 0xE0)
      length = 3, code = c & 0x0F;
    else if (c >= 0xC0)
      length = 2, code = c & 0x1F;
    else if (c >= 0x80)
      length = 0;  // a stray continuation byte
    // A stray continuation byte or a sequence cut off by the end of the string gives one '?' and
    // skips one byte. This check also keeps the loop below from reading past the end.
    if (length == 0 || i + length > utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    bool valid = true;
    for (size_t k = 1; k < length; ++k) {
      const auto n = static_cast<unsigned char>(utf8[i + k]);
      valid = valid && (n & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 * 64 + 0x29 =
      // 0xE9.
      code = (code << 6) | (n & 0x3F);
    }
    // After a bad sequence only its first byte is skipped, so a valid character that begins right
    // after it is still decoded.
    i += valid ? length : 1;
    if (!valid) {
      out += '?';
    } else if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      // Code page 1252 agrees with Unicode in these two ranges, so the code is the byte.
      out += static_cast<char>(code);
    } else {
      char mapped = '?';
      // Zero entries mark positions with no character. A code that matches no entry keeps the '?'.
      for (int k = 0; k < 32; ++k)
        if (kHigh[k] != 0 && kHigh[k] == code) mapped = static_cast<char>(0x80 + k);
      out += mapped;
    }
  }
  return out;
}

ReportPicture BodyPicture(int body) {
  return body == kMoon ? kPictureMoon : body == kSun ? kPictureSun : kPicturePlanet;
}

std::string BodyReport(SkyState& s, int body) {
  // body indexes s.bodies here and kPlanetNames through BodyName with no range check, so it must
  // be in 0..9. The reference stays good through the Moon's search, which leaves the bodies alone.
  const BodyState& b = s.bodies[body];
  const std::string name = BodyName(body);
  const bool sunOrMoon = body == kSun || body == kMoon;
  std::string r = Str(kHeaderLarge) + name + Str(kAboutBodyTitle) + name;
  AppendDatePlace(r, s);
  r += Str(kLocalHeading);
  AppendLocalPlace(r, b.rightAscension, b.declination, b.azimuth, b.altitude);
  RiseTransitSetTimes t;
  // The two flags choose the method: the stepping search for the Moon, the closed formula with its
  // own altitude for the Sun. The Moon's search needs planetLibrary to be loaded, and it restores
  // the clock and Earth's longitude before the phase lines below use them.
  const bool ok =
      RiseTransitSet(s, b.rightAscension, b.declination, body == kMoon, body == kSun, t);
  AppendRiseTransitSet(r, s, ok, t);

  // Geocentric. The Sun's record holds the Earth's heliocentric longitude
  // and latitude; seen from the Earth the Sun stands opposite.
  double longitude = b.eclipticLongitude, latitude = b.eclipticLatitude;
  if (body == kSun) {
    // An Earth longitude of 100 degrees, for example, puts the Sun at 280.
    longitude = NormalizeAngle(longitude + kPi);
    latitude = -latitude;
  }
  r += Str(kGeocentricHeading);
  AppendEquatorial(r, b.geoRightAscension, b.geoDeclination);
  r += Str(kGeocentricLongitude) + DegreesForm(longitude);
  r += Str(kGeocentricLatitude) + DegreesForm(latitude);
  r += StrFormat(kEarthDistance, name.c_str(), b.distance);
  // The Moon is near enough for plain kilometres: 0.00257 au is about 384,000 km.
  if (body == kMoon)
    r += StrFormat(kKm, b.distance * kKmPerAu);
  else
    r += StrFormat(kMillionKm, b.distance * kMillionKmPerAu);

  if (!sunOrMoon) {
    r += Str(kHeliocentricHeading);
    r += Str(kHeliocentricLongitude) + DegreesForm(b.helioLongitude);
    r += Str(kHeliocentricLatitude) + DegreesForm(b.helioLatitude);
    r += StrFormat(kSunDistance, name.c_str(), b.sunDistance);
    r += StrFormat(kMillionKm, b.sunDistance * kMillionKmPerAu);
  }

  r += Str(kPhysicalHeading) + Str(kBodyText);
  // The Moon's illumination is given in its phase block further down instead.
  if (!sunOrMoon) {
    r += StrFormat(kMagnitudeLine, b.magnitude);
    r += StrFormat(kIlluminationPercent, b.illumination * 100.0);
    r += StrFormat(kPhaseAngle, Deg(b.phaseAngle));
    r += StrFormat(kElongation, Deg(b.elongation));
  }
  r += StrFormat(kRealDiameter, b.diameterKm);
  r += StrFormat(kApparentDiameter, FormatAngle(Deg(b.apparentDiameter), false, true).c_str());

  if (body == kMoon) {
    r += Str(kPhaseLine);
    r += StrFormat(kIlluminationFraction, b.illumination);
    // Taken from the theory for the state's Julian day, so that it belongs to the same instant as
    // s.earthLongitude.
    const double moonLongitude = s.planetLibrary->Tarvune(s.julianDay, kMoon, kLongitude);
    r += Str(MoonPhaseText(s.earthLongitude, moonLongitude));
    r += StrFormat(kMoonIllumination, b.illumination * 100.0);
  }
  if (s.satelliteLibraryLoaded) AppendSatellites(r, s, body);
  r += Str(kEnd);
  // Convert once, at the very end: a second pass would read the bytes above 0x7F as broken UTF-8
  // and turn them into '?'.
  return ToCodePage1252(r);
}

std::string CometReport(SkyState& s, int index) {
  // index must be a valid position in the loaded list; it is not checked here.
  const CometRecord& c = s.comets[static_cast<size_t>(index)];
  std::string r;
  AppendSmallBodyFrame(r, s, {c.name, c.rightAscension, c.declination, c.azimuth, c.altitude},
                       kAboutCometTitle);
  AppendDistances(r, kEarthCometDistance, c.distance, kSunCometDistance, c.sunDistance);
  r += Str(kPhysicalHeading);
  r += StrFormat(kMagnitudeLine, c.magnitude);
  AppendElements(r, c.perihelionTime, c.perihelionDistance, c.inclination, c.eccentricity,
                 c.argumentOfPerihelion, c.ascendingNode);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::string AsteroidReport(SkyState& s, int index) {
  const AsteroidRecord& a = s.asteroids[static_cast<size_t>(index)];
  std::string r;
  AppendSmallBodyFrame(r, s, {a.name, a.rightAscension, a.declination, a.azimuth, a.altitude},
                       kAboutAsteroidTitle);
  AppendDistances(r, kEarthAsteroidDistance, a.distance, kSunAsteroidDistance, a.sunDistance);
  r += StrFormat(kPhaseAngle, Deg(a.phaseAngle));
  r += Str(kPhysicalHeading);
  // With a semi-major axis of 2.5 and an eccentricity of 0.2, the perihelion line shows 2.5 * 0.8
  // = 2.0.
  r += StrFormat(kMagnitudeLine, a.magnitude);
  // An asteroid's elements are given at an epoch by its semi-major axis: the
  // "T" line shows the epoch, the perihelion line a (1 - e).
  AppendElements(r, a.epoch, a.semiMajorAxis * (1.0 - a.eccentricity), a.inclination,
                 a.eccentricity, a.argumentOfPerihelion, a.ascendingNode);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::string WorkUnitReport(SkyState& s, const WorkUnit& unit) {
  std::string r = Str(kHeaderLarge) + Str(kWorkUnitTitle) + Str(kWorkUnitRule);
  r += StrFormat(kAboutNamed, Str(kWorkUnitAbout).c_str());
  AppendDatePlace(r, s);
  double azimuth, altitude;
  EquatorialToHorizontal(s, s.localSiderealTime, unit.startRightAscension, unit.startDeclination,
                         azimuth, altitude);
  // The same lines as AppendLocalPlace writes, but without the kApparentCoordinates text.
  AppendEquatorial(r, unit.startRightAscension, unit.startDeclination);
  r += Str(kAzimuthLine) + DegreesForm(azimuth);
  r += Str(kAltitudeLine) + DegreesForm(altitude);
  RiseTransitSetTimes t;
  const bool ok = FixedRiseTransitSet(s, unit.startRightAscension, unit.startDeclination,
                                      kSinStandardAltitude, t);
  AppendRiseTransitSet(r, s, ok, t);
  r += Str(kParagraph);
  r += Str(kPresentation);
  r += Str(kParagraph);
  // The unit's name is escaped so that a brace or backslash in it cannot break the document's
  // markup.
  r += StrFormat(kNameLine, RtfEscaped(unit.name).c_str());
  r += Str(kRecordingStart);
  AppendEquatorial(r, unit.startRightAscension, unit.startDeclination);
  r += Str(kRecordingEnd);
  AppendEquatorial(r, unit.endRightAscension, unit.endDeclination);
  r += StrFormat(kAngleRange, unit.angleRange);
  r += StrFormat(kBaseFrequency, unit.baseFrequency);
  r += Str(kEnd);
  return ToCodePage1252(r);
}

std::optional<ObjectReport> ReportByName(SkyState& s, const FindSources& src, std::string_view name,
                                         bool* constellation) {
  const FoundObject found = SearchFields(ResolveName(name, s, src), s, src);
  // Written on every call, false included, so the caller can tell a constellation from an unknown
  // name when no report comes back. A null pointer is allowed.
  if (constellation) *constellation = found.kind == FoundKind::kConstellation;
  return ReportOfFound(s, src, found);
}

}  // namespace orbisto
