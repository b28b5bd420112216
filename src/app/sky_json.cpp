#include "app/sky_json.h"

#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "core/satellites.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

const char* const kBodyNames[kBodyCount] = {"Mercury", "Venus",  "Sun",     "Mars",  "Jupiter",
                                            "Saturn",  "Uranus", "Neptune", "Pluto", "Moon"};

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
  std::string Take() { return std::move(out_); }

 private:
  void Separator() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void String(const std::string& v) {
    out_ += '"';
    for (unsigned char c : v) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else {
        out_ += static_cast<char>(c);
      }
    }
    out_ += '"';
  }
  std::string out_;
  bool first_ = true;
};

// The computed place of a comet or an asteroid.
template <typename Record>
void SmallBodyFields(JsonWriter& w, const Record& r) {
  w.Field("name", r.name);
  w.Field("rightAscension", r.rightAscension);
  w.Field("declination", r.declination);
  w.Field("azimuth", r.azimuth);
  w.Field("altitude", r.altitude);
  w.Field("distance", r.distance);
  w.Field("sunDistance", r.sunDistance);
  w.Field("magnitude", r.magnitude);
}

}  // namespace

std::string SkyStateToJson(const SkyState& s) {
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
        w.Field("magnitude", s.satelliteMagnitude[planet][k - 1]);
        w.Close('}');
      }
      w.Close(']');
    }
    w.Close('}');
  }
  if (s.options.showComets) {
    w.Key("comets");
    w.Open('[');
    for (const CometRecord& c : s.comets) {
      w.Open('{');
      SmallBodyFields(w, c);
      w.Close('}');
    }
    w.Close(']');
  }
  if (s.options.showAsteroids) {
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
