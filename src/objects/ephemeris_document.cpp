#include "objects/ephemeris_document.h"

#include <cstdio>

#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/text_escapes.h"
#include "objects/formatting.h"
#include "objects/reports.h"

namespace orbisto {

namespace {

constexpr int kMonthTitle = 2028;
constexpr int kMonthTitleAlternate = 2029;  // April, August, October
constexpr int kPeriodTitle = 2030;
constexpr int kUniversalTimeWarning = 2031;
constexpr int kDayHeading = 2106;

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;}";
constexpr const char* kTitleStyle = "\\f2\\fs23\\b\\ul\\i ";
constexpr const char* kRuleStyle = "\\par\\par\\plain\\f2\\fs21 ";
constexpr const char* kRule = "_________________________________________";
constexpr const char* kHeadingStyle = "\\par\\plain\\f2\\fs22\\i ";
constexpr const char* kDayStyle = "\\par\\par\\plain\\f2\\fs17 ";
constexpr const char* kDayRuleStyle = "\\par\\plain\\f2\\fs21 ";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Content lines longer than 75 octets are folded (CRLF and a blank), never
// inside a UTF-8 sequence.
std::string Folded(const std::string& line) {
  std::string out;
  size_t width = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (width >= 74 && (c & 0xC0) != 0x80) {
      out += "\r\n ";
      width = 1;
    }
    out += line[i];
    ++width;
  }
  return out + "\r\n";
}

}  // namespace

EphemerisSpan SpanOf(const EphemerisRequest& r) {
  EphemerisSpan span;
  span.year = r.year;
  span.month = r.month;
  span.day = r.periodMode ? r.day : 1;
  span.days = r.periodMode ? r.lengthDays : EphemerisMonthLength(r.year, r.month);
  span.riseSetLines = r.riseSetLines;
  return span;
}

std::string EphemerisTitle(const EphemerisRequest& r) {
  if (r.periodMode) return Str(kPeriodTitle);
  const bool alternate = r.month == 4 || r.month == 8 || r.month == 10;
  const std::string month = MonthName(r.month);
  const double year = r.year;
  return alternate ? StrFormat(kMonthTitleAlternate, month, year)
                   : StrFormat(kMonthTitle, month, year);
}

CalendarDay SpanDay(const EphemerisSpan& span, int d) {
  const double jd = CalendarToJulianDay(span.year, span.month, span.day, 0.5) + (d - 1);
  const CalendarDateTime c = JulianDayToCalendar(jd, 0.0);
  return {c.year, c.month, c.day};
}

std::string DayHeading(const EphemerisSpan& span, int d) {
  const CalendarDay c = SpanDay(span, d);
  const double at0h = CalendarToJulianDay(c.year, c.month, c.day, 0.0);
  const std::string weekday = WeekdayName(WeekdayIndex(at0h)).substr(0, 3);
  return StrFormat(kDayHeading, weekday.c_str(), MonthName(c.month).c_str(), c.day, c.year);
}

std::string BuildEphemerisDocument(const EphemerisRequest& request, const EphemerisDays& days) {
  const EphemerisSpan span = SpanOf(request);
  std::string r = kHeader;
  r += kTitleStyle + EphemerisTitle(request);
  r += Str(kUniversalTimeWarning);
  r += kRuleStyle;
  r += kRule;
  for (int d = 1; d <= span.days && d < static_cast<int>(days.dayTexts.size()); ++d) {
    r += kHeadingStyle + DayHeading(span, d);
    r += kDayStyle + ReplaceAll(days.dayTexts[static_cast<size_t>(d)], "\r\n", "\\par ");
    r += kDayRuleStyle;
    r += kRule;
  }
  r += "}";
  return ToCodePage1252(r);
}

std::vector<std::string> EventLines(const std::string& dayText) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < dayText.size()) {
    size_t end = dayText.find("\r\n", at);
    if (end == std::string::npos) end = dayText.size();
    const std::string row = dayText.substr(at, end - at);
    at = end + 2;
    if (row.empty()) continue;
    // A second row (the distance of the Earth, "Impossible to see it") is
    // indented by a tab and belongs to the line above.
    if (row[0] == '\t' && !lines.empty())
      lines.back() += "\n" + row;
    else
      lines.push_back(row);
  }
  return lines;
}

bool CalendarDate(const CalendarDay& c, char (&date)[16]) {
  // iCalendar dates (RFC 5545, DATE and DATE-TIME) have exactly four digits of
  // year: 0000 to 9999. Beyond, "%04d" would give a longer date every reader
  // misreads.
  if (c.year < 0 || c.year > 9999) return false;
  std::snprintf(date, sizeof date, "%04d%02d%02d", c.year, c.month, c.day);
  return true;
}

std::string EphemerisCalendar(const EphemerisRequest& request, const EphemerisDays& days,
                              const std::string& stamp) {
  const EphemerisSpan span = SpanOf(request);
  std::string out =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orbisto//Ephemeris//"
      "EN\r\nCALSCALE:GREGORIAN\r\n";
  out += Folded("X-WR-CALNAME:" + CalendarText(EphemerisTitle(request)));
  for (int d = 1; d <= span.days && d < static_cast<int>(days.dayTexts.size()); ++d) {
    const CalendarDay c = SpanDay(span, d);
    int n = 0;
    for (const std::string& line : EventLines(days.dayTexts[static_cast<size_t>(d)])) {
      ++n;
      int h = 0, m = 0;
      char date[16], uid[48];
      if (!CalendarDate(c, date)) break;  // a day iCalendar cannot name
      std::snprintf(uid, sizeof uid, "%s-%02d@ephemeris.orbisto", date, n);
      std::string start, summary;
      if (line.size() > 6 && line[2] == 'h' && line[5] == '\t' &&
          std::sscanf(line.c_str(), "%2dh%2d", &h, &m) == 2) {
        char time[32];
        std::snprintf(time, sizeof time, "DTSTART:%sT%02d%02d00Z", date, h, m);
        start = time;
        summary = line.substr(6);
      } else if (line.find("\t     rise : ") != std::string::npos) {
        continue;  // rise, transit and set: not an event
      } else {
        start = std::string("DTSTART;VALUE=DATE:") + date;
        summary = line;
      }
      out += "BEGIN:VEVENT\r\n";
      out += Folded(std::string("UID:") + uid);
      out += "DTSTAMP:" + stamp + "\r\n";
      out += start + "\r\n";
      out += Folded("SUMMARY:" + CalendarText(summary));
      out += "END:VEVENT\r\n";
    }
  }
  return out + "END:VCALENDAR\r\n";
}

std::string EnlargeViewerFonts(std::string rtf) {
  const char* const pairs[][2] = {{"fs30", "fs38"}, {"fs23", "fs30"}, {"fs22", "fs27"},
                                  {"fs21", "fs27"}, {"fs17", "fs18"}, {"fs16", "fs20"}};
  for (const auto& p : pairs) rtf = ReplaceAll(std::move(rtf), p[0], p[1]);
  return rtf;
}

}  // namespace orbisto
