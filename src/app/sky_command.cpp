/*
 * Computes the sky for one instant, or for an evenly stepped series of them, and prints JSON or
 * CSV on standard output. The options are read and checked against each other first; then the
 * theory and element lists are loaded once into a base state, and a named object is looked up once
 * in the first instant's sky. Each instant starts from a copy of that base, gets its own clock
 * time, and is computed and printed as one line. Only the whole sky of a single instant, without
 * CSV, takes a shorter path of its own.
 */
#include "app/sky_command.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/cli_options.h"
#include "app/install_path.h"
#include "app/sky_json.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/zone_catalogues.h"
#include "core/coordinates.h"
#include "core/numbers.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "objects/find_object.h"
#include "objects/name_resolver.h"

namespace orbisto {

namespace {

constexpr int kUnknownObject = 24050;
constexpr int kSeriesTogether = 60420, kBadStep = 60421, kToBeforeFrom = 60422,
              kTooManyInstants = 60423, kUnknownField = 60424, kFieldsWithCsv = 60425,
              kFieldNeedsObject = 60426, kAtWithSeries = 60427, kGregorianOnly = 60428;
// Every civil day counts the same here and no leap second enters, so a step of 1d keeps the clock
// time.
constexpr std::int64_t kSecondsPerDay = 86400;

// The message may quote what was typed; OneLine keeps it to the single line the help promises.
int Fail(const std::string& message) {
  std::fprintf(stderr, "orbisto: %s\n", OneLine(message).c_str());
  return 2;
}

const char* SkyHelp() {
  return "usage: orbisto sky [--from T --to T --step D] [--object NAME] [--csv [--fields F,...]]\n"
         "                   [options]\n"
         "Computes the sky state of one observation and prints it as one JSON object:\n"
         "julianDay, dayFraction, localSiderealTime, obliquity, nutationLongitude,\n"
         "nutationObliquity, earthLongitude, the ten bodies (radians, AU), the\n"
         "satellites of Mars, Jupiter, Saturn and Uranus (arcseconds east and north of\n"
         "the planet) and, when the data folder holds element lists, the comets and\n"
         "asteroids.\n"
         "Exit status: 0 done, 2 input refused (one line on standard error), 1 failure (output not "
         "written, data missing).\n\n"
         "Many instants in one run, one JSON object a line (JSON Lines), \"time\" first:\n"
         "  --from YYYY-MM-DDTHH:MM:SS  the first instant, local civil time (Gregorian)\n"
         "  --to YYYY-MM-DDTHH:MM:SS    the last instant at the latest\n"
         "  --step D                  30s, 10m, 2h, 1d: whole seconds, minutes, hours,\n"
         "                            days (at most 100000 instants a run)\n"
         "One object (every name Find knows: Moon, Jupiter, M 42, Betelgeuse, a comet):\n"
         "  --object NAME             print only its place: {\"time\", \"julianDay\", \"name\",\n"
         "                            \"azimuth\", \"altitude\", \"rightAscension\",\n"
         "                            \"declination\" (radians, of date), \"distance\" (AU),\n"
         "                            \"magnitude\"; null where the object has none)\n"
         "Tables:\n"
         "  --csv                     comma-separated values with a heading line\n"
         "  --fields F,...            the columns (default: time,julianDay,\n"
         "                            localSiderealTime; with --object time,azimuth,\n"
         "                            altitude,rightAscension,declination); the fields:\n"
         "                            time, julianDay, localSiderealTime and, with\n"
         "                            --object, name, azimuth, altitude, rightAscension,\n"
         "                            declination, distance, magnitude\n\n"
         "Observation:\n%s";
}

// ---- the local civil calendar, in seconds ----------------------------------

// Days from 1970-01-01 of a date of the Gregorian calendar (H. Hinnant's
// days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // January and February count to the year before, so a year begins in March and the leap day
  // falls at its end.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // gives era -1 and year 399 of that era, not era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // The days before each month, counted from March: March gives 0, April 155 / 5 = 31, May 308 / 5
  // = 61.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, also for days before 1970.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes out the leap days so that 365 divides evenly. On the last day of an era, 146096 - 100 +
  // 4 - 1 = 145999, which still gives year 399; without the last term it would give 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Reads the month just set, so it must stay after it: January and February go back to the
  // calendar year they belong to.
  y = static_cast<int>(era * 400 + yoe + (m <= 2));
}

// An instant of the local clock: whole seconds from 1970 and the fraction.
struct LocalInstant {
  // Negative before 1970; the fraction is added on top and stays at least 0 and below 1.
  std::int64_t seconds = 0;
  double fraction = 0;
};

// Reads only the date and clock fields. The offset from UTC plays no part, so two instants are
// compared as clock readings.
LocalInstant InstantOf(const ObservationOptions& o) {
  const double whole = std::floor(o.second);
  return {DaysFromCivil(o.year, o.month, o.day) * kSecondsPerDay + o.hour * 3600 + o.minute * 60 +
              static_cast<std::int64_t>(whole),
          o.second - whole};
}

// The clock fields of an instant, as --at would give them.
void SetInstant(ObservationOptions& o, std::int64_t seconds, double fraction) {
  std::int64_t days = seconds / kSecondsPerDay, ofDay = seconds % kSecondsPerDay;
  // Before 1970 the remainder is negative and is moved into the day before: -1 becomes day -1 and
  // 86399, that is 1969-12-31T23:59:59.
  if (ofDay < 0) ofDay += kSecondsPerDay, days -= 1;
  CivilFromDays(days, o.year, o.month, o.day);
  o.hour = static_cast<int>(ofDay / 3600);
  o.minute = static_cast<int>(ofDay / 60 % 60);
  o.second = static_cast<double>(ofDay % 60) + fraction;
  // Marks the time as given, so SkyCommand does not replace it with the clock of now.
  o.haveTime = true;
}

std::string TimeText(const ObservationOptions& o) {
  char text[48];
  const double whole = std::floor(o.second);
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", o.year, o.month, o.day, o.hour,
                o.minute, static_cast<int>(whole));
  std::string out = text;
  if (o.second > whole) {
    // The fraction as typed, to the microsecond, without trailing zeros.
    std::snprintf(text, sizeof text, "%.6f", o.second - whole);
    std::string f = text + 1;  // ".xxxxxx"
    while (f.size() > 2 && f.back() == '0') f.pop_back();
    out += f;
  }
  return out;
}

// ---- one object and the table's fields ------------------------------------

struct ObjectPlace {
  // Angles are in radians. Catalogue objects keep the NaN of distance and magnitude, which JSON
  // shows as null and CSV as an empty cell.
  double azimuth = 0, altitude = 0, rightAscension = 0, declination = 0;
  double distance = NAN, magnitude = NAN;  // NaN: the object has none
};

ObjectPlace PlaceOf(const SkyState& s, const FindSources& src, const FoundObject& found) {
  ObjectPlace p;
  FoundHorizontal(s, src, found, p.azimuth, p.altitude);
  // Used only by the three solar-system cases, each with its own list; the default case never
  // reads it.
  const auto i = static_cast<std::size_t>(found.index);
  // Generic, so it serves bodies, comets and asteroids alike as long as they share these four
  // member names.
  auto solarSystem = [&p](const auto& b) {
    p.rightAscension = b.rightAscension, p.declination = b.declination;
    p.distance = b.distance, p.magnitude = b.magnitude;
  };
  switch (found.kind) {
    case FoundKind::kBody:
      solarSystem(s.bodies[i]);
      break;
    case FoundKind::kComet:
      solarSystem(s.comets[i]);
      break;
    case FoundKind::kAsteroid:
      solarSystem(s.asteroids[i]);
      break;
    default:
      // A catalogue place (J2000) carried to its apparent place of date
      // (precession, nutation, aberration), as the chart carries it.
      p.rightAscension = found.rightAscension, p.declination = found.declination;
      J2000ToApparent(s, p.rightAscension, p.declination);
      break;
  }
  return p;
}

// These two lists decide which names --fields accepts and which the error message offers. A name
// added here also needs its branch in Line, or its column stays empty.
const char* const kInstantFields[] = {"time", "julianDay", "localSiderealTime"};
const char* const kObjectFields[] = {"name",        "azimuth",  "altitude", "rightAscension",
                                     "declination", "distance", "magnitude"};

std::string FieldList() {
  std::string out;
  for (const char* f : kInstantFields) out += (out.empty() ? "" : ", ") + std::string(f);
  for (const char* f : kObjectFields) out += ", " + std::string(f);
  return out;
}

std::string Number(double v) { return std::isfinite(v) ? FormatReal(v, 17) : std::string(); }

// The CSV cell of a text: quoted when it holds a comma, a quote or a line end.
std::string CsvText(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  // A quote inside the text is doubled: M "42" becomes "M ""42""".
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Of from and to, only the date and clock are used; the place and all other settings come from the
// ObservationOptions read beside them.
struct SeriesOptions {
  bool haveFrom = false, haveTo = false, haveStep = false;
  ObservationOptions from, to;
  std::int64_t stepSeconds = 0;
  std::string object;
  bool haveObject = false, csv = false, haveFields = false;
  std::vector<std::string> fields;
};

// Writes objectField only when the name is known. Names must match exactly, capitals included.
bool KnownField(const std::string& f, bool* objectField) {
  for (const char* k : kInstantFields)
    if (f == k) return *objectField = false, true;
  for (const char* k : kObjectFields)
    if (f == k) return *objectField = true, true;
  return false;
}

// Empty parts are kept: "time," gives "time" and an empty name, which KnownField then refuses
// instead of the stray comma passing unnoticed.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    out.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// One line of output for a computed instant.
std::string Line(const SeriesOptions& opt, const ObservationOptions& at, const SkyState& s,
                 SmallBodiesShown lists, const FindSources* src, const FoundObject* found,
                 const std::string& objectName) {
  const std::string time = TimeText(at);
  std::optional<ObjectPlace> place;
  // The sources must be there whenever an object is; SkyCommand sets both together.
  if (found) place = PlaceOf(s, *src, *found);
  if (opt.csv) {
    std::string out;
    // Columns come in the order asked for, and a field named twice is printed twice.
    for (std::size_t k = 0; k < opt.fields.size(); ++k) {
      const std::string& f = opt.fields[k];
      if (k) out += ',';
      if (f == "time") out += time;
      if (f == "julianDay") out += Number(s.julianDay);
      if (f == "localSiderealTime") out += Number(s.localSiderealTime);
      if (f == "name") out += CsvText(objectName);
      // The place is read unchecked from here on: ParseSkyOptions refuses object fields without
      // --object, so it is set whenever one of them is asked for.
      if (f == "azimuth") out += Number(place->azimuth);
      if (f == "altitude") out += Number(place->altitude);
      if (f == "rightAscension") out += Number(place->rightAscension);
      if (f == "declination") out += Number(place->declination);
      if (f == "distance") out += Number(place->distance);
      if (f == "magnitude") out += Number(place->magnitude);
    }
    return out + "\n";
  }
  const std::string head = "{\"time\":" + JsonQuoted(time) + ",";
  // The head has already opened the object, so the first character of the state's JSON, its own
  // opening brace, is dropped.
  if (!place) return head + SkyStateToJson(s, lists).substr(1);
  // JSON has no NaN or infinity, so such values are written as null. The comma comes with each
  // field, as the text before it ends without one.
  auto field = [](const char* key, double v) {
    return std::string(",\"") + key + "\":" + (std::isfinite(v) ? FormatReal(v, 17) : "null");
  };
  return head + "\"julianDay\":" + FormatReal(s.julianDay, 17) +
         ",\"name\":" + JsonQuoted(objectName) + field("azimuth", place->azimuth) +
         field("altitude", place->altitude) + field("rightAscension", place->rightAscension) +
         field("declination", place->declination) + field("distance", place->distance) +
         field("magnitude", place->magnitude) + "}\n";
}

// Reads the options; 0 when all were understood, else the exit status.
int ParseSkyOptions(const std::vector<std::string>& args, ObservationOptions& o, SeriesOptions& opt,
                    bool* help) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help ends the reading at once: arguments after it and the checks below are skipped, but an
    // error before it has already been reported.
    if (a == "--help" || a == "-h") {
      *help = true;
      return 0;
    }
    if (a == "--csv") {
      opt.csv = true;
      continue;
    }
    const bool valued =
        a == "--from" || a == "--to" || a == "--step" || a == "--object" || a == "--fields";
    if (valued) {
      if (i + 1 >= args.size()) return Fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--from" || a == "--to") {
        ObservationOptions& t = a == "--from" ? opt.from : opt.to;
        if (!ParseIsoLocalTime(v, t))
          return Fail(a + " wants a date and time of the calendar, YYYY-MM-DDTHH:MM:SS, got '" + v +
                      "'");
        // The Gregorian calendar began during 1582, so 1583 is its first full year, and the day
        // arithmetic above knows no other calendar.
        if (t.year < 1583) return Fail(Str(kGregorianOnly));
        (a == "--from" ? opt.haveFrom : opt.haveTo) = true;
      } else if (a == "--step") {
        if (!ParseStepSeconds(v, &opt.stepSeconds)) return Fail(StrFormat(kBadStep, v));
        opt.haveStep = true;
      } else if (a == "--object") {
        opt.object = v;
        opt.haveObject = true;
      } else {
        // Only split here; the names are checked after the loop, because --object may still
        // follow.
        opt.fields = SplitFields(v);
        opt.haveFields = true;
      }
      continue;
    }
    std::string error;
    const int r = ParseObservationOption(args, i, o, &error);
    if (r < 0) return Fail(error);
    if (r == 0) return Fail("unknown option '" + a + "' (see orbisto sky --help)");
  }
  const bool series = opt.haveFrom || opt.haveTo || opt.haveStep;
  // Any one of the three asks for a series, and all three are needed. Past this point haveFrom
  // alone tells whether there is one.
  if (series && !(opt.haveFrom && opt.haveTo && opt.haveStep)) return Fail(Str(kSeriesTogether));
  // The series' own times were read into opt.from and opt.to, so a time in o was given separately
  // and would compete with them.
  if (series && o.haveTime) return Fail(Str(kAtWithSeries));
  if (opt.haveFields && !opt.csv) return Fail(Str(kFieldsWithCsv));
  // The default columns are filled in before the check below, so they pass through it like typed
  // ones.
  if (opt.csv && !opt.haveFields) {
    opt.fields = opt.haveObject
                     ? std::vector<std::string>{"time", "azimuth", "altitude", "rightAscension",
                                                "declination"}
                     : std::vector<std::string>{"time", "julianDay", "localSiderealTime"};
  }
  for (const std::string& f : opt.fields) {
    bool objectField = false;
    if (!KnownField(f, &objectField)) return Fail(StrFormat(kUnknownField, f, FieldList()));
    if (objectField && !opt.haveObject) return Fail(StrFormat(kFieldNeedsObject, f));
  }
  if (std::string error; !ResolveNamedPlace(o, &error)) return Fail(error);
  return 0;
}

}  // namespace

bool ParseStepSeconds(const std::string& text, std::int64_t* seconds) {
  // The shortest step is one digit and its unit.
  if (text.size() < 2) return false;
  const char unit = text.back();
  const std::int64_t scale = unit == 's'   ? 1
                             : unit == 'm' ? 60
                             : unit == 'h' ? 3600
                             : unit == 'd' ? kSecondsPerDay
                                           : 0;
  if (!scale) return false;
  std::int64_t n = 0;
  const char* begin = text.data();
  // Leaves out the unit letter, so the number must fill everything before it: 1.5h stops at the
  // point and is refused.
  const char* end = text.data() + text.size() - 1;
  const auto [stop, error] = std::from_chars(begin, end, n);
  // At most 366 days in any unit, for hours 366 * 86400 / 3600 = 8784. The product below therefore
  // cannot overflow, and seconds stays untouched on a refusal.
  if (error != std::errc() || stop != end || n < 1 || n > 366 * kSecondsPerDay / scale)
    return false;
  *seconds = n * scale;
  return true;
}

int SkyCommand(const std::vector<std::string>& args) {
  ObservationOptions o;
  SeriesOptions opt;
  bool help = false;
  // Status 0 also comes back for --help, hence the separate test that follows.
  if (const int status = ParseSkyOptions(args, o, opt, &help); status != 0) return status;
  if (help) {
    std::printf(SkyHelp(), ObservationOptionsHelp());
    return 0;
  }
  const bool series = opt.haveFrom;

  // The instants: --at's (or now's) alone, or those of the series.
  LocalInstant first;
  std::int64_t count = 1;
  if (series) {
    first = InstantOf(opt.from);
    const LocalInstant last = InstantOf(opt.to);
    const double span =
        static_cast<double>(last.seconds - first.seconds) + (last.fraction - first.fraction);
    if (span < 0) return Fail(Str(kToBeforeFrom));
    // Both ends count: from 00:00 to 01:00 by 25m, 3600 / 1500 = 2.4 gives 2 + 1 = 3 instants, the
    // last at 00:50. Equal ends give one.
    count = static_cast<std::int64_t>(std::floor(span / static_cast<double>(opt.stepSeconds))) + 1;
    if (count > kMaxSeriesInstants)
      return Fail(StrFormat(kTooManyInstants, static_cast<long long>(count), kMaxSeriesInstants));
    // The base state and the object's lookup use the start of the series, and the time now counts
    // as given.
    SetInstant(o, first.seconds, first.fraction);
  }

  // Everything but the computation, once: the theory, the element lists.
  auto base = std::make_unique<SkyState>();
  SmallBodiesShown lists;
  if (!LoadObservedSky(o, *base, &lists)) return 1;
  if (!o.haveTime) {
    // The clock of now, as ApplyObservation read it: the instant the line names.
    o.year = base->year, o.month = base->month, o.day = base->day;
    o.hour = static_cast<int>(base->hour), o.minute = static_cast<int>(base->minute);
    o.second = base->second;
    // The zone is fixed along with the time, so applying these options again in the loop gives the
    // same instant and does not read a later clock.
    o.utcOffsetHours = base->timeZoneHours, o.haveUtcOffset = true, o.haveTime = true;
  }

  // The object, found once in the first instant's sky: its kind and index
  // stay the same from one instant to the next.
  std::unique_ptr<CatalogueSet> catalogues;
  std::optional<FindSources> src;
  FoundObject found;
  const DisplayOptions defaults;  // both faint catalogues in use
  const std::string installPath = ResolveInstallPath(o.dataDir);
  if (opt.haveObject) {
    catalogues = std::make_unique<CatalogueSet>();
    LoadBrightStarCatalogue(*catalogues, installPath);
    LoadDeepSkyCatalogue(*catalogues, installPath);
    src = FindSources{{catalogues.get(), installPath, defaults.useSky2000, defaults.useTycho2},
                      nullptr};
    // Looked up in a copy, because the base must stay as loaded for the loop. All lists are
    // computed here, since the kind of object is not known yet.
    auto probe = std::make_unique<SkyState>(*base);
    ComputeSkyState(*probe, lists);
    found = SearchFields(ResolveName(opt.object, *probe, *src), *probe, *src);
    if (found.kind == FoundKind::kNone) return Fail(StrFormat(kUnknownObject, opt.object));
  }

  if (!opt.haveObject && !series && !opt.csv) {
    // One instant of the whole sky: the one JSON object.
    ComputeSkyState(*base, lists);
    std::fputs(SkyStateToJson(*base, lists).c_str(), stdout);
    return 0;
  }
  // Printed after the last check that can refuse the command, so refused input leaves standard
  // output empty.
  if (opt.csv) {
    std::string heading;
    for (const std::string& f : opt.fields) heading += (heading.empty() ? "" : ",") + f;
    std::fputs((heading + "\n").c_str(), stdout);
  }
  // One object needs only its own kind of small body computed (none for a
  // body or a catalogue object): the other lists cannot move it. A table of
  // the instant's own fields needs none.
  SmallBodiesShown computed = lists;
  if (opt.haveObject) {
    // A list that was not loaded stays off even when the kind matches.
    computed = {found.kind == FoundKind::kComet && lists.comets,
                found.kind == FoundKind::kAsteroid && lists.asteroids};
  } else if (opt.csv) {
    computed = {};
  }
  ObservationOptions at = o;
  for (std::int64_t k = 0; k < count; ++k) {
    // Counted from the first instant each time and in whole seconds, so no rounding builds up; the
    // fraction is the same in every line.
    if (series) SetInstant(at, first.seconds + k * opt.stepSeconds, first.fraction);
    // Each instant from the same loaded state, as a run of its own would start.
    auto s = std::make_unique<SkyState>(*base);
    // The time and place must be in the state before it is computed.
    ApplyObservation(at, *s);
    ComputeSkyState(*s, computed);
    // Gets the loaded lists, not the reduced ones; Line uses them only for the whole sky in JSON,
    // where the two are equal.
    const std::string line = Line(opt, at, *s, lists, src ? &*src : nullptr,
                                  opt.haveObject ? &found : nullptr, opt.object);
    std::fputs(line.c_str(), stdout);
  }
  return 0;
}

}  // namespace orbisto
