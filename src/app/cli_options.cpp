/*
 * Turns command-line words into an observation, and the observation into a sky state ready to
 * compute. Parsing fills ObservationOptions and flags certain values as given, so that later steps
 * can tell them from defaults. The caller resolves a named place once all options are read, before
 * loading, since the loading functions do not do it. ApplyObservation then copies the values in
 * the state's units, LoadObservedSky adds the theory and element lists, and ComputeObservedSky
 * runs the computation. The small parsers store a result only on success, so refused text leaves
 * its target unchanged.
 */
#include "app/cli_options.h"

#include <QGuiApplication>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "app/install_path.h"
#include "app/named_places.h"
#include "catalogs/element_files.h"
#include "catalogs/file_read.h"
#include "catalogs/user_folders.h"
#include "core/clock.h"
#include "core/numbers.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/string_table.h"

namespace orbisto {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of `minDigits` to `maxDigits` decimal digits at text[i], as a number;
// i moves past it.
bool Digits(std::string_view text, std::size_t& i, int minDigits, int maxDigits, int* out) {
  int n = 0, value = 0;
  while (i < text.size() && IsDigit(text[i]) && n < maxDigits) {
    value = value * 10 + (text[i++] - '0');
    ++n;
  }
  // A digit still waiting after maxDigits refuses the whole run: with 2 and 2, "123" fails instead
  // of giving 12 and leaving "3" to the next field.
  if (n < minDigits || (i < text.size() && IsDigit(text[i]))) return false;
  *out = value;
  return true;
}

// Moves i only on a match; the end of the text counts as a mismatch.
bool Expect(std::string_view text, std::size_t& i, char c) {
  if (i >= text.size() || text[i] != c) return false;
  ++i;
  return true;
}

}  // namespace

bool ParseReal(const std::string& text, double* out) {
  // Plain decimal notation, the same in every locale: an optional sign,
  // digits with a decimal point, an exponent; no white space, no
  // hexadecimal, no infinity or NaN.
  std::string_view t = text;
  // std::from_chars accepts a leading minus but no plus, so one plus is dropped first: "+2.5"
  // reads as 2.5.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty() || t.front() == '+' || t.find_first_of("xXpP") != std::string_view::npos)
    return false;
  double v = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end must be reached, or "12abc" would pass as 12. from_chars also reads "inf" and "nan",
  // which isfinite refuses; "1e999" comes back as a range error.
  if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// With a max of 50, "1" and "50" pass while "0", "51", "+5" and "5 " fail. A number too large for
// int is an error of from_chars.
bool ParsePositiveInt(const std::string& text, int max, int* out) {
  int v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || v < 1 || v > max)
    return false;
  *out = v;
  return true;
}

// The month must be 1 to 12, as it indexes the table. In C++ the remainder of a negative year is
// negative or zero, so the Julian branch shifts it into 0 to 3: -4 gives 0, a leap year, and -1
// gives 3, a common one. 1500 is leap, 1900 is not, 2000 is.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The Julian calendar's leap years before the Gregorian reform of 1582.
  const bool leap = year > 1582 ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
                                : ((year % 4) + 4) % 4 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ParseIsoLocalTime(const std::string& text, ObservationOptions& o) {
  // YYYY-MM-DDTHH:MM:SS with an optional fraction of a second; the year has
  // one to four digits and may be negative (astronomical numbering).
  const std::string_view t = text;
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (negative) ++i;
  int y, mo, d, h, mi, whole;
  // The chain stops at the first mismatch and returns, so the fields declared above are read only
  // after each has been set.
  if (!Digits(t, i, 1, 4, &y) || !Expect(t, i, '-') || !Digits(t, i, 2, 2, &mo) ||
      !Expect(t, i, '-') || !Digits(t, i, 2, 2, &d) || !Expect(t, i, 'T') ||
      !Digits(t, i, 2, 2, &h) || !Expect(t, i, ':') || !Digits(t, i, 2, 2, &mi) ||
      !Expect(t, i, ':') || !Digits(t, i, 2, 2, &whole))
    return false;
  double s = whole;
  if (i < t.size()) {
    if (t[i] != '.' || i + 1 >= t.size()) return false;
    double scale = 0.1;
    for (++i; i < t.size(); ++i, scale /= 10) {
      if (!IsDigit(t[i])) return false;
      // Each digit weighs a tenth of the one before: ".25" adds 2 x 0.1 and 5 x 0.01.
      s += (t[i] - '0') * scale;
    }
  }
  // The sign goes on before the date check because the leap-year rule needs the signed year:
  // "-4-02-29" is a valid date.
  if (negative) y = -y;
  // The month is tested before DaysInMonth uses it as an index. Testing the finished sum of
  // seconds also refuses a long run of nines that rounds up to 60.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || !(s < 60))
    return false;
  // The ten days the Gregorian reform left out.
  if (y == 1582 && mo == 10 && d > 4 && d < 15) return false;
  o.year = y;
  o.month = mo;
  o.day = d;
  o.hour = h;
  o.minute = mi;
  o.second = s;
  o.haveTime = true;
  return true;
}

int ParseObservationOption(const std::vector<std::string>& args, size_t& i, ObservationOptions& o,
                           std::string* error) {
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
  // The table is built at each call because its targets point into this call's options. Both
  // limits are allowed values. Longitude accepts either way of counting, so 350 and -10 both pass,
  // and it is stored as given.
  RealOption reals[] = {
      {"--utc-offset", &o.utcOffsetHours, -14, 14}, {"--lat", &o.latitudeDeg, -90, 90},
      {"--lon", &o.longitudeEastDeg, -180, 360},    {"--elevation", &o.elevation, -500, 10000},
      {"--pressure", &o.pressure, 0, 2000},         {"--temperature", &o.temperature, -100, 100},
  };
  const bool known = a == "--at" || a == "--data" || a == "--place";
  bool isReal = false;
  for (const RealOption& r : reals) isReal = isReal || a == r.name;
  // Nothing has been consumed yet, so the caller can still try the word as an option of its own.
  if (!known && !isReal) return 0;
  if (i + 1 >= args.size()) {
    *error = a + " needs a value";
    return -1;
  }
  // i is left on the value, the last word consumed; the caller still has to step past it.
  const std::string& v = args[++i];
  if (a == "--at") {
    if (!ParseIsoLocalTime(v, o)) {
      *error = "--at wants a date and time of the calendar, YYYY-MM-DDTHH:MM:SS, got '" + v + "'";
      return -1;
    }
    return 1;
  }
  // Only the name is kept: the list it belongs to depends on the data folder, which a later --data
  // may still set.
  if (a == "--place") {
    o.place = v;
    return 1;
  }
  if (a == "--data") {
    o.dataDir = v;
    *error = MissingDataFolder(v);
    return error->empty() ? 1 : -1;
  }
  for (const RealOption& r : reals) {
    if (a != r.name) continue;
    double x;
    if (!ParseReal(v, &x) || x < r.min || x > r.max) {
      *error = a + ": bad value '" + v + "'";
      return -1;
    }
    *r.target = x;
    // The target's address tells which option this was. Either coordinate alone counts as a
    // position, so --lat without --lon already conflicts with --place.
    if (r.target == &o.utcOffsetHours) o.haveUtcOffset = true;
    if (r.target == &o.latitudeDeg || r.target == &o.longitudeEastDeg) o.havePosition = true;
    if (r.target == &o.elevation) o.haveElevation = true;
  }
  return 1;
}

bool ResolveNamedPlace(ObservationOptions& o, std::string* error) {
  constexpr int kPlaceWithCoordinates = 60410, kUnknownPlace = 60411, kAmbiguousPlace = 60412,
                kNoPlaces = 60413;
  if (o.place.empty()) return true;
  if (o.havePosition) {
    *error = Str(kPlaceWithCoordinates);
    return false;
  }
  const std::vector<PlaceRecord> places = KnownPlaces(ResolveInstallPath(o.dataDir));
  if (places.empty()) {
    *error = StrFormat(kNoPlaces, o.place);
    return false;
  }
  const PlaceMatch m = MatchPlace(places, o.place);
  // A negative index means no single match; the candidates are then joined as "A, B" for the
  // message, for an ambiguous name as for an unknown one.
  if (m.index < 0) {
    std::string names;
    for (const std::string& n : m.candidates) names += (names.empty() ? "" : ", ") + n;
    *error = m.ambiguous ? StrFormat(kAmbiguousPlace, o.place, names)
                         : StrFormat(kUnknownPlace, o.place, names);
    return false;
  }
  const PlaceRecord& p = places[static_cast<std::size_t>(m.index)];
  o.place = PlaceNameText(p.name).toStdString();  // the list's own spelling, as UTF-8
  o.latitudeDeg = p.LatitudeDegrees();
  o.longitudeEastDeg = -p.LongitudeDegrees();  // the file counts west positive
  // A height given on the command line wins over the place's own.
  if (!o.haveElevation) o.elevation = p.altitude;
  return true;
}

// Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would count
// as below 0x20 and accented letters would turn into '?'.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

int CommandFailed(const std::string& message) {
  std::fprintf(stderr, "orbisto: %s\n", OneLine(message).c_str());
  return 1;
}

std::string MissingDataFolder(const std::string& dataDir) {
  constexpr int kNoDataFolder = 29003;
  std::error_code ec;
  // With the error code argument is_directory does not throw: a path that cannot be examined is
  // reported as missing.
  if (dataDir.empty() || std::filesystem::is_directory(dataDir, ec)) return {};
  return StrFormat(kNoDataFolder, dataDir.c_str());
}

void ApplyObservation(const ObservationOptions& o, SkyState& s) {
  // Read once, so that the offset and the clock below belong to the same instant, even around a
  // change to summer time.
  const std::int64_t now = ComputerUtcSeconds();
  if (o.haveUtcOffset) {
    s.timeZoneHours = o.utcOffsetHours;
  } else if (!o.haveTime) {
    // The clock of now: the machine's own offset from UT.
    s.timeZoneHours = ComputerUtcOffsetHours(now);
  } else {
    // A given time without an offset is taken as UT, so the same command line means the same
    // instant on machines in different time zones.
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
  // Comes last because the terms derived from the observer must follow the values just set.
  UpdateObserverTerms(s);
}

// The defaults are written out by hand: a change to the initial values in ObservationOptions, or
// to the choice of offset in ApplyObservation, has to be repeated here.
const char* ObservationOptionsHelp() {
  return "  --at YYYY-MM-DDTHH:MM:SS  local civil time (default: now)\n"
         "  --utc-offset HOURS        UT = local time - HOURS (default: the machine's offset\n"
         "                            with the clock of now, 0 with --at)\n"
         "  --lat DEG                 latitude, north positive (default 44.8333333)\n"
         "  --lon DEG                 longitude, EAST positive (default -0.5666667)\n"
         "  --place NAME              a place of the places list instead of --lat and --lon\n"
         "                            (its start will do when only one place has it; the\n"
         "                            place's height unless --elevation is given)\n"
         "  --elevation M             height above sea level in metres (default 0)\n"
         "  --pressure HPA            air pressure (default 1013)\n"
         "  --temperature C           air temperature (default 10)\n"
         "  --no-refraction           leave refraction out of altitudes\n"
         "  --data DIR                data folder (default: $ORBISTO_DATA, else the built one)\n";
}

// On failure the computation is skipped and *loaded stays untouched, though s already holds the
// observation.
bool ComputeObservedSky(const ObservationOptions& o, SkyState& s, SmallBodiesShown* loaded) {
  SmallBodiesShown lists;
  if (!LoadObservedSky(o, s, &lists)) return false;
  if (loaded) *loaded = lists;
  ComputeSkyState(s, lists);
  return true;
}

// Here loaded must not be null. The theory is loaded before the element lists, so a folder without
// it fails before they are read.
bool LoadObservedSky(const ObservationOptions& o, SkyState& s, SmallBodiesShown* loaded) {
  ApplyObservation(o, s);
  std::string error;
  const std::string installPath = ResolveInstallPath(o.dataDir);
  std::shared_ptr<PlanetaryTheory> lib = LoadPlanetaryTheory(installPath, &error);
  if (!lib) {
    std::fprintf(stderr, "orbisto: %s\n", StrFormat(300, error.c_str()).c_str());
    return false;
  }
  s.planetLibrary = lib;
  s.satelliteLibraryLoaded = true;
  SmallBodiesShown lists;
  lists.comets = LoadComets(s, installPath, UpdatedElementsFolder());
  lists.asteroids = LoadAsteroids(s, installPath, UpdatedElementsFolder());
  *loaded = lists;
  // Problems with single files are printed but do not fail the load; the flags in *loaded tell
  // which lists there are.
  for (const std::string& problem : TakeFileProblems())
    std::fprintf(stderr, "orbisto: %s\n", problem.c_str());
  return true;
}

std::unique_ptr<QGuiApplication> StartHeadlessGui() {
  if (QGuiApplication::instance()) return nullptr;
  // Set before the application is constructed, because Qt chooses its platform then. A platform
  // already named in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The application keeps references to these for its lifetime.
  static int argc = 1;
  static char name[] = "orbisto";
  static char* argv[] = {name, nullptr};
  auto app = std::make_unique<QGuiApplication>(argc, argv);
  // With a decimal comma in force, printf would write 2,5 for 2.5.
  std::setlocale(LC_NUMERIC, "C");  // Qt took the locale from the environment
  return app;
}

}  // namespace orbisto
