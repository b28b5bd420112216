/*
 * Turns one sky state into a single line of JSON text. SkyStateToJson walks the state in a fixed
 * order and hands each key and value to JsonWriter, which places the commas and appends to one
 * string. Keys and text values pass through JsonQuoted, which relies on Utf8SequenceLength to
 * decide what can be copied as it stands. Satellites, comets and asteroids are optional sections,
 * whose keys are left out altogether when not wanted or not available.
 */
#include "app/sky_json.h"

#include <cmath>
#include <cstdio>

#include "catalogs/element_files.h"
#include "core/numbers.h"
#include "core/satellites.h"
#include "core/sky_state.h"

namespace orbisto {

std::string JsonQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // A whole, shortest-form UTF-8 sequence of a code point that is no
      // surrogate is copied; any other byte becomes U+FFFD.
      const std::size_t n = Utf8SequenceLength(utf8.substr(i));
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        // Skips one byte only, so that what follows a broken sequence is still examined: E2 82
        // before a quote gives two U+FFFD and then the escaped quote.
        ++i;
      } else {
        out.append(utf8.substr(i, n));
        i += n;
      }
    }
  }
  out += '"';
  return out;
}

// Decodes the code point as it checks the bytes: for E2 82 AC, c goes from 0x02 to 0x82 to 0x20AC,
// which is above the three-byte minimum 0x800, so the result is 3.
std::size_t Utf8SequenceLength(std::string_view s) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  unsigned lowest;
  unsigned c;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, lowest = 0x80, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, lowest = 0x800, c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, lowest = 0x10000, c = b0 & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads n bytes; a sequence cut off by the end of the text
  // gives 0.
  if (s.size() < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // The lead byte alone does not settle these cases: E0 80 80 decodes to 0, below 0x800, and F4 90
  // 80 80 to 0x110000, beyond the last code point.
  if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

namespace {

// In the order of SkyState::bodies, which is indexed from 0; the planet numbers of the satellite
// tables are one higher.
const char* const kBodyNames[kBodyCount] = {"Mercury", "Venus",  "Sun",     "Mars",  "Jupiter",
                                            "Saturn",  "Uranus", "Neptune", "Pluto", "Moon"};

// Needs no stack for nesting, because first_ only says whether the next item goes without a comma.
// Open and Key set it; writing an item or closing a container clears it, so a following sibling
// gets its comma. The caller must pair Open with Close and give each key one value.
class JsonWriter {
 public:
  void Open(char c) {
    Separator();
    out_ += c;
    first_ = true;
  }
  void Close(char c) {
    out_ += c;
    first_ = false;
  }
  void Key(const char* k) {
    Separator();
    String(k);
    out_ += ':';
    first_ = true;  // the value follows without a comma
  }
  void Number(double v) {
    Separator();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(v)) {
      out_ += "null";
    } else {
      out_ += FormatReal(v, 17);
    }
  }
  void Text(const std::string& v) {
    Separator();
    String(v);
  }
  void Field(const char* k, double v) {
    Key(k);
    Number(v);
  }
  void Field(const char* k, const std::string& v) {
    Key(k);
    Text(v);
  }
  // Moves the text out, so it is the last call on a writer.
  std::string Take() { return std::move(out_); }

 private:
  void Separator() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void String(const std::string& v) { out_ += JsonQuoted(v); }
  std::string out_;
  bool first_ = true;
};

// The computed place of a comet or an asteroid.
template <typename Record>
void SmallBodyFields(JsonWriter& w, const Record& r) {
  w.Field("name", SingleByteNameToUtf8(r.name));  // the element files' single-byte text
  w.Field("rightAscension", r.rightAscension);
  w.Field("declination", r.declination);
  w.Field("azimuth", r.azimuth);
  w.Field("altitude", r.altitude);
  w.Field("distance", r.distance);
  w.Field("sunDistance", r.sunDistance);
  w.Field("magnitude", r.magnitude);
}

}  // namespace

std::string SkyStateToJson(const SkyState& s, SmallBodiesShown lists) {
  JsonWriter w;
  w.Open('{');
  w.Field("julianDay", s.julianDay);
  w.Field("dayFraction", s.dayFraction);
  w.Field("localSiderealTime", s.localSiderealTime);
  w.Field("obliquity", s.obliquity);
  w.Field("nutationLongitude", s.nutationLongitude);
  w.Field("nutationObliquity", s.nutationObliquity);
  w.Field("earthLongitude", s.earthLongitude);
  w.Key("bodies");
  w.Open('[');
  for (int i = 0; i < kBodyCount; ++i) {
    const BodyState& b = s.bodies[i];
    w.Open('{');
    w.Field("name", kBodyNames[i]);
    w.Field("azimuth", b.azimuth);
    w.Field("altitude", b.altitude);
    w.Field("eclipticLongitude", b.eclipticLongitude);
    w.Field("eclipticLatitude", b.eclipticLatitude);
    w.Field("distance", b.distance);
    w.Field("sunDistance", b.sunDistance);
    w.Field("diameterKm", b.diameterKm);
    w.Field("apparentDiameter", b.apparentDiameter);
    w.Field("rightAscension", b.rightAscension);
    w.Field("declination", b.declination);
    w.Field("magnitude", b.magnitude);
    w.Field("phaseAngle", b.phaseAngle);
    w.Field("illumination", b.illumination);
    w.Field("helioLongitude", b.helioLongitude);
    w.Field("helioLatitude", b.helioLatitude);
    w.Field("geoRightAscension", b.geoRightAscension);
    w.Field("geoDeclination", b.geoDeclination);
    w.Field("elongation", b.elongation);
    w.Close('}');
  }
  w.Close(']');
  if (s.satelliteLibraryLoaded) {
    // Offsets in arcseconds east and north of the planet's centre.
    w.Key("satellites");
    w.Open('{');
    for (int planet = kSatellitesOfMars; planet <= kSatellitesOfUranus; ++planet) {
      w.Key(kBodyNames[planet - 1]);
      w.Open('[');
      for (int k = 1; k <= SatelliteCount(planet); ++k) {
        w.Open('{');
        w.Field("name", SatelliteName(planet, k));
        w.Field("x", s.satelliteX[planet][k]);
        w.Field("y", s.satelliteY[planet][k]);
        // The magnitudes are indexed from 0, the offsets from 1.
        w.Field("magnitude", s.satelliteMagnitude[planet][k - 1]);
        w.Close('}');
      }
      w.Close(']');
    }
    w.Close('}');
  }
  // The caller's choice alone decides: a wanted list without records is written as an empty array.
  if (lists.comets) {
    w.Key("comets");
    w.Open('[');
    for (const CometRecord& c : s.comets) {
      w.Open('{');
      SmallBodyFields(w, c);
      w.Close('}');
    }
    w.Close(']');
  }
  if (lists.asteroids) {
    w.Key("asteroids");
    w.Open('[');
    for (const AsteroidRecord& a : s.asteroids) {
      w.Open('{');
      SmallBodyFields(w, a);
      w.Field("phaseAngle", a.phaseAngle);
      w.Close('}');
    }
    w.Close(']');
  }
  w.Close('}');
  return w.Take() + "\n";
}

}  // namespace orbisto
