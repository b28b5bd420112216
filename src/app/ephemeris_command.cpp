/*
 * Turns the command's arguments into one request, searches the sky for it and writes the outputs
 * that were asked for. Options are read and checked before anything is computed, so refused input
 * costs no search and leaves no file behind. The dates come from the request and the place from
 * the observation options. One search feeds two sets of texts: days stays in UT for the calendar
 * file, while shown, moved to the zone when one is given, goes into the document, the plain text
 * and the JSON.
 */
#include "app/ephemeris_command.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/cli_options.h"
#include "app/document_files.h"
#include "app/sky_json.h"
#include "catalogs/output_file.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "objects/ephemeris_document.h"
#include "objects/ephemeris_search.h"
#include "render/rtf_document.h"

namespace orbisto {

namespace {

// Ids in the string table. Both texts are formats: the first takes the path, the second the year
// in which the period ends.
constexpr int kCannotWrite = 24051;
constexpr int kCalendarYears = 60700;

// Returns the status for refused input, so a check can end the command with return Fail(...). The
// message may quote an argument as typed, hence OneLine: the help promises a single line on
// standard error.
int Fail(const std::string& message) {
  std::fprintf(stderr, "orbisto: %s\n", OneLine(message).c_str());
  return 2;
}

// The result is a printf format whose one %s takes PlaceOptionsHelp(), so a literal percent sign
// added here must be doubled. The limit of 50 days is typed out here and in the message for
// --days, while the check itself uses kMaxPeriodDays; they have to change together.
const char* EphemerisHelp() {
  return "usage: orbisto ephemeris (--month YYYY-MM | --from YYYY-MM-DD [--days N]) [--rise-set]\n"
         "                         [--seconds] [--rtf FILE] [--pdf FILE] [--ics FILE] [--json]\n"
         "                         [options]\n"
         "Searches the events of a month or of a period of 1 to 50 days (Moon phases,\n"
         "approaches, conjunctions, oppositions, occultations, eclipses, equinoxes,\n"
         "elongations, meteor showers), all times in UT, for the place of the options.\n"
         "  --month YYYY-MM        the whole month\n"
         "  --from YYYY-MM-DD      the first day of a period\n"
         "  --days N               the period's length, 1 to 50 (default 1)\n"
         "  --rise-set             add each body's rise, transit and set (UT)\n"
         "  --seconds              times to the second, 12h34m56s and 12:34:56 (default: to the\n"
         "                         nearest minute); the calendar file and --json always carry\n"
         "                         seconds\n"
         "  --rtf FILE             write the RTF document (code page 1252)\n"
         "  --pdf FILE             write the document as PDF (letter pages, 1 inch margins)\n"
         "  --ics FILE             write the events as an iCalendar file (UTC times)\n"
         "  --json                 print {\"title\", \"days\": [{\"date\", \"lines\"}]}\n"
         "  --zone ZONE            the document's times in a UT offset (+02:00, -5, +05:45) or\n"
         "                         an IANA time zone (Europe/Paris) instead of UT; the calendar\n"
         "                         file stays in UTC\n"
         "With no output option the document's text is printed.\n"
         "Exit status: 0 done, 2 input refused (one line on standard error), 1 failure (output not "
         "written, data missing).\n\n%s";
}

// "YYYY-MM" or "YYYY-MM-DD" with a real date (years 1..9999).
bool ParseDate(const std::string& text, bool withDay, EphemerisRequest& r) {
  // d starts at 1 so that a month without a day passes the range check and is stored as the first
  // of the month.
  int y = 0, m = 0, d = 1, used = 0;
  const int fields = withDay ? std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used)
                             : std::sscanf(text.c_str(), "%4d-%2d%n", &y, &m, &used);
  // %n is not counted in sscanf's result, so a full match gives 3 or 2. used must reach the end of
  // the text, which refuses "2024-05x": 7 characters read out of 8.
  if (fields != (withDay ? 3 : 2) || used != static_cast<int>(text.size())) return false;
  // The widths in the format are only upper limits: "2024-5" matches it to the end, and is refused
  // here for having 6 characters instead of 7.
  if (text.size() != (withDay ? 10u : 7u)) return false;
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  // The request is written only once every check has passed, so a refused date leaves it as it
  // was.
  r.year = y, r.month = m, r.day = d;
  return true;
}

// Days count from 1 both in SpanDay and in dayTexts, whose entry 0 is not read here. The lines
// come from dayTexts alone, so the caller chooses their precision by what it puts there.
std::string Json(const EphemerisRequest& request, const EphemerisDays& days) {
  const EphemerisSpan span = SpanOf(request);
  std::string out = "{\"title\": " + JsonQuoted(EphemerisTitle(request)) + ", \"days\": [";
  for (int d = 1; d <= span.days; ++d) {
    const CalendarDay c = SpanDay(span, d);
    char date[16];
    // A period from 9999-12-31 may run on to 10000-02-18, which takes 11 characters; the buffer
    // has room for that.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.year, c.month, c.day);
    out += d > 1 ? ",\n  " : "\n  ";
    out += "{\"date\": \"" + std::string(date) + "\", \"lines\": [";
    bool first = true;
    for (const std::string& line : EventLines(days.dayTexts[static_cast<size_t>(d)])) {
      out += (first ? "" : ", ") + JsonQuoted(line);
      first = false;
    }
    out += "]}";
  }
  return out + "\n]}\n";
}

// The observation options this command takes: the clock options are left
// out, the span says when (the command refuses them).
std::string PlaceOptionsHelp() {
  // Copies the shared help line by line. Only a line that begins with an option changes skipping,
  // so the continuation lines of an option are kept or dropped together with it.
  std::string help;
  const std::string all = ObservationOptionsHelp();
  bool skipping = false;
  for (std::size_t at = 0; at < all.size();) {
    // Without a final newline find gives npos; min turns that into the end of the text, and the
    // loop stops after this line.
    const std::size_t end = std::min(all.find('\n', at), all.size());
    const std::string line = all.substr(at, end - at + 1);
    const bool option = line.rfind("  --", 0) == 0;
    // The space after each name keeps a longer option that merely begins with the same letters
    // from being dropped.
    if (option) skipping = line.rfind("  --at ", 0) == 0 || line.rfind("  --utc-offset ", 0) == 0;
    if (!skipping) help += line;
    at = end + 1;
  }
  return help;
}

// The document's time zone: a fixed offset from UT or an IANA zone.
struct Zone {
  // This, not the offset, tells whether a zone was given: "+0" is labelled "UT+00:00" and takes
  // the zone's path through the command.
  std::string label;  // empty: UT
  int fixedMinutes = 0;
  std::optional<QTimeZone> iana;
  // Takes the instant because an IANA zone's offset can differ between two days of one span, as
  // when summer time begins.
  int OffsetMinutes(double julianDayUT) const {
    if (!iana) return fixedMinutes;
    // 2440587.5 is the Julian date of 1970-01-01 00:00 UT, so 2440588.0 gives 43200000 ms, noon of
    // that day.
    const auto ms = static_cast<qint64>(std::llround((julianDayUT - 2440587.5) * 86400000.0));
    return iana->offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)) / 60;
  }
};

// "+02:00", "-5", "+05:45" (at most 14 hours), or an IANA name.
bool ParseZone(const std::string& text, Zone& zone) {
  int hours = 0, minutes = 0, used = 0;
  // A leading sign selects the fixed offset; any other text is looked up as a zone name.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    const bool withMinutes =
        std::sscanf(text.c_str() + 1, "%2d:%2d%n", &hours, &minutes, &used) == 2;
    // For "-5" the first scan stops after the hours and leaves used at 0; this second one sets it
    // to 1.
    if (!withMinutes && std::sscanf(text.c_str() + 1, "%2d%n", &hours, &used) != 1) return false;
    // The 1 added is the sign, which the scans skip: "+05:45" gives 5 + 1 = 6, its whole length.
    // "+5:" gives 2 out of 3 and is refused.
    if (used + 1 != static_cast<int>(text.size()) || hours > 14 || minutes > 59) return false;
    // The sign applies to the sum, so "-05:30" is -330 minutes and not -5 hours plus 30 minutes.
    zone.fixedMinutes = (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    char label[32];
    std::snprintf(label, sizeof label, "UT%c%02d:%02d", text[0], hours % 100, minutes % 100);
    zone.label = label;
    return true;
  }
  const QTimeZone iana(QByteArray::fromStdString(text));
  if (!iana.isValid()) return false;
  zone.iana = iana;
  zone.label = text;
  return true;
}

}  // namespace

int EphemerisCommand(const std::vector<std::string>& args) {
  ObservationOptions o;
  EphemerisRequest request;
  Zone zone;
  std::string rtfPath, pdfPath, icsPath;
  bool haveMonth = false, haveFrom = false, haveDays = false, json = false, seconds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    // A reference to the element, so it still names the option after ++i has moved on to the
    // value, as the messages below need.
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::printf(EphemerisHelp(), PlaceOptionsHelp().c_str());
      return 0;
    }
    if (a == "--rise-set") {
      request.riseSetLines = true;
      continue;
    }
    if (a == "--json") {
      json = true;
      continue;
    }
    if (a == "--seconds") {
      seconds = true;
      continue;
    }
    const bool valued = a == "--month" || a == "--from" || a == "--days" || a == "--rtf" ||
                        a == "--pdf" || a == "--ics" || a == "--zone";
    if (valued) {
      if (i + 1 >= args.size()) return Fail("option '" + a + "' needs a value");
      const std::string& v = args[++i];
      if (a == "--month") {
        if (haveMonth || haveFrom) return Fail("give one of --month and --from, once");
        if (!ParseDate(v, false, request)) return Fail("bad month '" + v + "' (YYYY-MM)");
        haveMonth = true;
      } else if (a == "--from") {
        if (haveMonth || haveFrom) return Fail("give one of --month and --from, once");
        if (!ParseDate(v, true, request)) return Fail("bad date '" + v + "' (YYYY-MM-DD)");
        haveFrom = true;
      } else if (a == "--days") {
        if (!ParsePositiveInt(v, kMaxPeriodDays, &request.lengthDays))
          return Fail("bad number of days '" + v + "' (1 to 50)");
        haveDays = true;
      } else if (a == "--zone") {
        if (!ParseZone(v, zone)) return Fail("bad zone '" + v + "' (+HH:MM or an IANA name)");
      } else {
        // Output paths are examined while the options are read, so an unsuitable one is refused
        // before the search rather than after it.
        if (!OutputPathProblem(v).empty()) return Fail(a + ": " + OutputPathProblem(v));
        (a == "--rtf" ? rtfPath : a == "--pdf" ? pdfPath : icsPath) = v;
      }
      continue;
    }
    // The clock options have no meaning here: the span says when.
    if (a == "--at" || a == "--utc-offset")
      return Fail("option '" + a + "' does not apply to ephemeris");
    std::string error;
    // A negative result is a refusal explained in error; 0 means that the option is not one of the
    // observation options either.
    const int r = ParseObservationOption(args, i, o, &error);
    if (r < 0) return Fail(error);
    if (r == 0) return Fail("unknown option '" + a + "' (see orbisto ephemeris --help)");
  }
  // These checks wait until the loop has ended because the options may come in any order: --days
  // may stand before its --from.
  if (!haveMonth && !haveFrom) return Fail("ephemeris needs --month YYYY-MM or --from YYYY-MM-DD");
  if (haveDays && !haveFrom) return Fail("--days goes with --from");
  if (std::string error; !ResolveNamedPlace(o, &error)) return Fail(error);
  request.periodMode = haveFrom;
  // A period that ends after 9999 has days no iCalendar date can name.
  if (const EphemerisSpan span = SpanOf(request); !icsPath.empty()) {
    const int lastYear = SpanDay(span, span.days).year;
    if (lastYear > 9999) return Fail(StrFormat(kCalendarYears, lastYear));
  }

  auto s = std::make_unique<SkyState>();
  if (!ComputeObservedSky(o, *s)) return 1;
  const EphemerisSpan span = SpanOf(request);
  EphemerisDays days, shown;
  if (zone.label.empty()) {
    days = SearchEphemerisEvents(*s, span);
    shown = days;
  } else {
    // A day more on either side: the zone moves lines across midnight.
    const CalendarDay before = SpanDay(span, 0);
    const EphemerisDays wide = SearchEphemerisEvents(
        *s, {before.year, before.month, before.day, span.days + 2, span.riseSetLines});
    // In wide, entry 1 is the added day before and entry 2 the span's first day. Dropping one
    // entry at the front brings that first day to index 1, where readers expect it; dropping one
    // at the back removes the added day after. These texts stay in UT for the calendar file.
    days.dayTexts.assign(wide.dayTexts.begin() + 1, wide.dayTexts.end() - 1);
    days.secondTexts.assign(wide.secondTexts.begin() + 1, wide.secondTexts.end() - 1);
    shown = ShiftToZone(span, wide, [&zone](double jd) { return zone.OffsetMinutes(jd); });
  }
  // The texts to the second: the JSON lines always, the document when asked.
  EphemerisDays exact = shown;
  // Json and the document builder take a day's lines from dayTexts, so putting the texts to the
  // second there is enough to give them seconds.
  exact.dayTexts = shown.secondTexts;
  const std::string rtf = BuildEphemerisDocument(request, seconds ? exact : shown, zone.label);

  // Fonts for the PDF need a GUI application; it must live until the outputs are done.
  const std::unique_ptr<QGuiApplication> app = StartHeadlessGui();
  // Files are written in the order RTF, PDF, calendar. The first failure ends the command, and
  // files already written stay.
  if (!rtfPath.empty() && !WriteFileAtomically(rtfPath, rtf))
    return CommandFailed(StrFormat(kCannotWrite, rtfPath.c_str()));
  if (!pdfPath.empty() && !WriteRtfAsPdf(pdfPath, rtf, EphemerisTitle(request)))
    return CommandFailed(StrFormat(kCannotWrite, pdfPath.c_str()));
  if (!icsPath.empty()) {
    // The quoted T and Z are literal letters: noon UTC on 1 May 2024 becomes 20240501T120000Z.
    const std::string stamp = QDateTime::currentDateTimeUtc()
                                  .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
                                  .toStdString();
    if (!WriteFileAtomically(
            icsPath, EphemerisCalendar(request, days, stamp,
                                       PlaceLabel(o.place, o.latitudeDeg, o.longitudeEastDeg))))
      return CommandFailed(StrFormat(kCannotWrite, icsPath.c_str()));
  }
  // JSON is printed even when files were written too; the plain text only when no output option
  // was given.
  if (json) {
    std::fputs(Json(request, exact).c_str(), stdout);
  } else if (rtfPath.empty() && pdfPath.empty() && icsPath.empty()) {
    const QByteArray text = RtfToPlainText(rtf).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

}  // namespace orbisto
