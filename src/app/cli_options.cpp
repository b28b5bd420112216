#include "app/cli_options.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/install_path.h"
#include "catalogs/element_files.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/string_table.h"

namespace orbisto {

bool ParseReal(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ParseIsoLocalTime(const std::string& text, ObservationOptions& o) {
  int y, mo, d, h, mi;
  double s;
  char tail = 0;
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
  if (o.haveTime) {
    s.year = o.year;
    s.month = o.month;
    s.day = o.day;
    s.hour = o.hour;
    s.minute = o.minute;
    s.second = o.second;
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    s.year = local.tm_year + 1900;
    s.month = local.tm_mon + 1;
    s.day = local.tm_mday;
    s.hour = local.tm_hour;
    s.minute = local.tm_min;
    s.second = local.tm_sec;
  }
  if (o.haveUtcOffset) {
    s.timeZoneHours = o.utcOffsetHours;
  } else if (!o.haveTime) {
    // The clock of now: the machine's own offset from UT.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    s.timeZoneHours = local.tm_gmtoff / 3600.0;
  } else {
    s.timeZoneHours = 0.0;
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

bool ComputeObservedSky(const ObservationOptions& o, SkyState& s) {
  ApplyObservation(o, s);
  std::string error;
  const std::string installPath = ResolveInstallPath(o.dataDir);
  std::shared_ptr<PlanetaryTheory> lib = LoadPlanetaryTheory(installPath, &error);
  if (!lib) {
    std::fprintf(stderr, "orbisto: %s (%s)\n", Str(300).c_str(), error.c_str());
    return false;
  }
  s.planetLibrary = lib;
  s.satelliteLibraryLoaded = true;
  s.options.showComets = LoadComets(s, installPath);
  s.options.showAsteroids = LoadAsteroids(s, installPath);
  ComputeSkyState(s);
  return true;
}

std::unique_ptr<QGuiApplication> StartHeadlessGui() {
  if (QGuiApplication::instance()) return nullptr;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The application keeps references to these for its lifetime.
  static int argc = 1;
  static char name[] = "orbisto";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace orbisto
