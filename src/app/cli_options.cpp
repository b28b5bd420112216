#include "app/cli_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/clock.h"
#include "core/numbers.h"
#include "core/sky_state.h"

namespace orbisto {

bool ParseReal(const std::string& text, double* out) {
  if (text.empty()) return false;
  double v = 0;
  if (ParseRealPrefix(text, v) != text.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ParseIsoLocalTime(const std::string& text, ObservationOptions& o) {
  int y, mo, d, h, mi;
  double s;
  char tail = 0;
  const ScopedCNumbers decimalPoint;
  const int n = std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf%c", &y, &mo, &d, &h, &mi, &s, &tail);
  if (n != 6) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s >= 60)
    return false;
  o.year = y;
  o.month = mo;
  o.day = d;
  o.hour = h;
  o.minute = mi;
  o.second = s;
  o.haveTime = true;
  return true;
}

int ParseObservationOption(const std::vector<std::string>& args, size_t& i,
                           ObservationOptions& o, std::string* error) {
  const std::string& a = args[i];
  if (a == "--no-refraction") {
    o.refraction = false;
    return 1;
  }
  struct RealOption {
    const char* name;
    double* target;
    double min, max;
  };
  RealOption reals[] = {
      {"--utc-offset", &o.utcOffsetHours, -14, 14},
      {"--lat", &o.latitudeDeg, -90, 90},
      {"--lon", &o.longitudeEastDeg, -180, 360},
      {"--elevation", &o.elevation, -500, 10000},
      {"--pressure", &o.pressure, 0, 2000},
      {"--temperature", &o.temperature, -100, 100},
  };
  const bool known = a == "--at" || a == "--data";
  bool isReal = false;
  for (const RealOption& r : reals) isReal = isReal || a == r.name;
  if (!known && !isReal) return 0;
  if (i + 1 >= args.size()) {
    *error = a + " needs a value";
    return -1;
  }
  const std::string& v = args[++i];
  if (a == "--at") {
    if (!ParseIsoLocalTime(v, o)) {
      *error = "--at wants YYYY-MM-DDTHH:MM:SS, got '" + v + "'";
      return -1;
    }
    return 1;
  }
  if (a == "--data") {
    o.dataDir = v;
    return 1;
  }
  for (const RealOption& r : reals) {
    if (a != r.name) continue;
    double x;
    if (!ParseReal(v, &x) || x < r.min || x > r.max) {
      *error = a + ": bad value '" + v + "'";
      return -1;
    }
    *r.target = x;
    if (r.target == &o.utcOffsetHours) o.haveUtcOffset = true;
  }
  return 1;
}

void ApplyObservation(const ObservationOptions& o, SkyState& s) {
  const std::int64_t now = ComputerUtcSeconds();
  if (o.haveUtcOffset) {
    s.timeZoneHours = o.utcOffsetHours;
  } else if (!o.haveTime) {
    // The clock of now: the machine's own offset from UT.
    s.timeZoneHours = ComputerUtcOffsetHours(now);
  } else {
    s.timeZoneHours = 0.0;
  }
  if (o.haveTime) {
    s.year = o.year;
    s.month = o.month;
    s.day = o.day;
    s.hour = o.hour;
    s.minute = o.minute;
    s.second = o.second;
  } else {
    SetClockFromUtc(s, now);  // the instant of now, in the offset just chosen
  }
  s.latitude = o.latitudeDeg * SkyState::degToRad;
  s.longitude = -o.longitudeEastDeg * SkyState::degToRad;  // internal: west positive
  s.observerAltitude = o.elevation;
  s.pressure = o.pressure;
  s.temperature = o.temperature;
  s.refractionOn = o.refraction;
  UpdateObserverTerms(s);
}

const char* ObservationOptionsHelp() {
  return "  --at YYYY-MM-DDTHH:MM:SS  local civil time (default: now)\n"
         "  --utc-offset HOURS        UT = local time - HOURS (default: the machine's offset\n"
         "                            with the clock of now, 0 with --at)\n"
         "  --lat DEG                 latitude, north positive (default 44.8333333)\n"
         "  --lon DEG                 longitude, EAST positive (default -0.5666667)\n"
         "  --elevation M             height above sea level in metres (default 0)\n"
         "  --pressure HPA            air pressure (default 1013)\n"
         "  --temperature C           air temperature (default 10)\n"
         "  --no-refraction           leave refraction out of altitudes\n"
         "  --data DIR                data folder (default: $ORBISTO_DATA, else the built one)\n";
}

}  // namespace orbisto
