/*
 * Turns the day texts of an ephemeris search into an RTF document or an iCalendar file, and moves
 * them from universal time to a zone. Day texts are indexed from 1 and SpanDay gives the date of
 * an index. EventLines splits a text into events and LineTime reads an event's time; both the zone
 * shift and the calendar build on these two, so a change of the text format must be matched there.
 * The calendar marks its times as UTC and therefore needs the unshifted texts, whereas
 * BuildEphemerisDocument takes either kind and is told the zone.
 */
#include "objects/ephemeris_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
constexpr int kZoneTimeWarning = 60010;

// The first brace opens the document group, which stays open until BuildEphemerisDocument appends
// the closing one. Font 2 of this table is the one the styles below select.
constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;}";
// The \fs sizes are half-points, and EnlargeViewerFonts finds them by their text, so a size
// changed here needs its pair there. The blank at the end of a style ends its last control word;
// without it, following text could be read as part of that word.
constexpr const char* kTitleStyle = "\\f2\\fs23\\b\\ul\\i ";
// \plain ends the title's bold, underline and italic, which would otherwise run on through the
// document.
constexpr const char* kRuleStyle = "\\par\\par\\plain\\f2\\fs21 ";
constexpr const char* kRule = "_________________________________________";
constexpr const char* kHeadingStyle = "\\par\\plain\\f2\\fs22\\i ";
constexpr const char* kDayStyle = "\\par\\par\\plain\\f2\\fs17 ";
constexpr const char* kDayRuleStyle = "\\par\\plain\\f2\\fs21 ";

// The search resumes after the inserted text, so a replacement containing the pattern, such as
// "\n" to "\r\n", is not replaced again without end. `from` must not be empty.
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
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the break waits for the next byte
    // that starts one.
    if (width >= 74 && (c & 0xC0) != 0x80) {
      out += "\r\n ";
      // The blank that opens a continuation line counts towards its width.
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
  // Without period mode the request's day is ignored and the span is the whole month from the 1st.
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
  // The half keeps the instant clear of midnight, where rounding in the conversion could yield the
  // neighbouring date. Going through the day number also carries the span over month and year
  // ends: day 2 of a span starting on December 31 is January 1.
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

std::string BuildEphemerisDocument(const EphemerisRequest& request, const EphemerisDays& days,
                                   const std::string& zone) {
  const EphemerisSpan span = SpanOf(request);
  std::string r = kHeader;
  r += kTitleStyle + EphemerisTitle(request);
  r += zone.empty() ? Str(kUniversalTimeWarning) : StrFormat(kZoneTimeWarning, zone);
  r += kRuleStyle;
  r += kRule;
  // Entry 0 of dayTexts is skipped. The second condition ends the document early when there are
  // fewer texts than days in the span.
  for (int d = 1; d <= span.days && d < static_cast<int>(days.dayTexts.size()); ++d) {
    r += kHeadingStyle + DayHeading(span, d);
    r += kDayStyle + ReplaceAll(days.dayTexts[static_cast<size_t>(d)], "\r\n", "\\par ");
    r += kDayRuleStyle;
    r += kRule;
  }
  r += "}";
  // The conversion comes last so that titles, headings and events all match the code page declared
  // in the header.
  return ToCodePage1252(r);
}

// Accepts "21h05" or "21h05m30s" followed by a tab and gives the second of the day, 75900 or 75930
// here. The length excludes the tab: ShiftTexts keeps the tab behind the new time, while
// EphemerisCalendar skips it with length + 1. On false the outputs are not written.
bool LineTime(const std::string& line, int* secondOfDay, size_t* length) {
  int h = 0, m = 0, sec = 0;
  if (line.size() > 6 && line[2] == 'h' && line[5] == '\t' &&
      std::sscanf(line.c_str(), "%2dh%2d", &h, &m) == 2) {
    *length = 5;
  } else if (line.size() > 10 && line[2] == 'h' && line[5] == 'm' && line[8] == 's' &&
             line[9] == '\t' && std::sscanf(line.c_str(), "%2dh%2dm%2ds", &h, &m, &sec) == 3) {
    *length = 9;
  } else {
    return false;
  }
  *secondOfDay = (h * 60 + m) * 60 + sec;
  return true;
}

namespace {

// ShiftToZone on one form of the texts (to the minute or to the second).
std::vector<std::string> ShiftTexts(const EphemerisSpan& span, const std::vector<std::string>& ut,
                                    const std::function<int(double julianDayUT)>& offsetMinutes) {
  // The input here starts one day before the span, so that events of the previous UT day can move
  // into day 1. A further day after the span serves zones west of Greenwich in the same way. The
  // result is indexed by span day again, with entry 0 left empty.
  std::vector<std::string> out(static_cast<size_t>(span.days) + 1);
  const double first0h = CalendarToJulianDay(span.year, span.month, span.day, 0.0);
  // Timed lines of every searched day, by local second from the span's start.
  struct Timed {
    long second;
    std::string text;
  };
  std::vector<std::vector<Timed>> timed(static_cast<size_t>(span.days) + 1);
  const int searched = static_cast<int>(ut.size()) - 1;
  for (int u = 1; u <= searched; ++u) {
    const double day0h = first0h + (u - 2);  // UT day index u is span day u - 1
    const std::string& text = ut[static_cast<size_t>(u)];
    const int local = u - 1;
    for (const std::string& line : EventLines(text)) {
      int of = 0;
      size_t length = 0;
      const bool hasTime = LineTime(line, &of, &length);
      // Rows back to the document's form: the second row after its own break.
      std::string rows = ReplaceAll(line, "\n", "\r\n");
      if (hasTime) {
        // The offset is asked for at the event's own instant, so when it changes within the span,
        // each event moves by the one in force at that time.
        const double at = day0h + of / 86400.0;
        // An event at 23h30 on the day before the span, with an offset of 60 minutes, gives -86400
        // + 84600 + 3600 = 1800, which is 00h30 on day 1.
        const long second = static_cast<long>(local - 1) * 86400 + of + offsetMinutes(at) * 60L;
        // Integer division rounds towards zero, so without the test a small negative second would
        // land on day 1 instead of being dropped.
        const long day = second >= 0 ? second / 86400 + 1 : 0;
        if (day < 1 || day > span.days) continue;
        const long in = second % 86400;
        char time[16];
        if (length == 5)
          std::snprintf(time, sizeof time, "%02ldh%02ld", in / 3600, in / 60 % 60);
        else
          std::snprintf(time, sizeof time, "%02ldh%02ldm%02lds", in / 3600, in / 60 % 60, in % 60);
        timed[static_cast<size_t>(day)].push_back(
            {second, time + rows.substr(length) + "\r\n\r\n"});
      } else if (local >= 1 && local <= span.days) {
        const size_t rise = rows.find("rise : ");
        if (rise != std::string::npos) {
          // "HH:MM" or "HH:MM:SS" times of the rise, transit and set line, moved.
          const int offset = offsetMinutes(day0h + 0.5);
          for (size_t at = rows.find(" : "); at != std::string::npos;
               at = rows.find(" : ", at + 1)) {
            int hh = 0, mm = 0, ss = 0;
            const int fields = std::sscanf(rows.c_str() + at + 3, "%2d:%2d:%2d", &hh, &mm, &ss);
            if (fields < 2) continue;
            // The second modulo keeps the result in 0 to 1439: 00:20 moved by -60 minutes gives
            // -40, then 1400, which is 23:20. The time wraps round but the line stays under its
            // day.
            const int moved = ((hh * 60 + mm + offset) % 1440 + 1440) % 1440;
            char time[16];
            if (fields == 3)
              std::snprintf(time, sizeof time, "%02d:%02d:%02d", moved / 60, moved % 60, ss);
            else
              std::snprintf(time, sizeof time, "%02d:%02d", moved / 60, moved % 60);
            // The new time is as long as the one it replaces, so the rest of the line keeps its
            // columns.
            rows.replace(at + 3, fields == 3 ? 8 : 5, time);
          }
          out[static_cast<size_t>(local)] += rows + "\r\n";
        } else {
          out[static_cast<size_t>(local)] += rows + "\r\n\r\n";
        }
      }
    }
  }
  for (int d = 1; d <= span.days; ++d) {
    std::vector<Timed>& lines = timed[static_cast<size_t>(d)];
    // A stable sort keeps events of the same second in the order of the search.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Timed& a, const Timed& b) { return a.second < b.second; });
    std::string events;
    for (const Timed& l : lines) events += l.text;
    // Timed events come first, then the day's untimed and rise lines.
    out[static_cast<size_t>(d)] = events + out[static_cast<size_t>(d)];
  }
  return out;
}

}  // namespace

EphemerisDays ShiftToZone(const EphemerisSpan& span, const EphemerisDays& utDays,
                          const std::function<int(double julianDayUT)>& offsetMinutes) {
  EphemerisDays out;
  out.stopped = utDays.stopped;
  out.dayTexts = ShiftTexts(span, utDays.dayTexts, offsetMinutes);
  // Empty second texts must stay empty, because EphemerisCalendar compares the two sizes to decide
  // which form to use.
  if (!utDays.secondTexts.empty())
    out.secondTexts = ShiftTexts(span, utDays.secondTexts, offsetMinutes);
  return out;
}

// Blank rows only separate events and are dropped. A joined second row follows a bare "\n", which
// ShiftTexts turns back into the document's line break.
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

// Signs become letters: latitude -33.5 and east longitude -70.25 give "33.5000 S 70.2500 W".
std::string PlaceLabel(const std::string& name, double latitudeDeg, double eastLongitudeDeg) {
  if (!name.empty()) return name;
  char text[64];
  std::snprintf(text, sizeof text, "%.4f %s %.4f %s", std::fabs(latitudeDeg),
                latitudeDeg < 0 ? "S" : "N", std::fabs(eastLongitudeDeg),
                eastLongitudeDeg < 0 ? "W" : "E");
  return text;
}

namespace {

// 64-bit FNV-1a: a stable digest of the place and the event for its UID.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  // The unsigned type matters: a negative char would be sign-extended and alter the upper bits of
  // the digest.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

struct CalendarLine {
  std::string date;  // YYYYMMDD
  int second;        // of the day, -1 for an all-day line
  std::string text;  // without its time
};

// "Moon occults Mars (beginning)." -> "Moon occults Mars", for the pairing of
// an event's beginning and ending lines; empty for any other line.
std::string Opening(const std::string& text, const char* mark) {
  const size_t at = text.find(mark);
  // An empty result means "no such mark", so a line that consists of the mark alone must not pair
  // with anything.
  if (at == std::string::npos || at == 0) return {};
  return text.substr(0, at);
}

// Needs a timed line, since second = -1 would give no valid time. The closing Z declares UTC.
std::string Instant(const CalendarLine& l) {
  char out[32];
  std::snprintf(out, sizeof out, "%sT%02d%02d%02dZ", l.date.c_str(), l.second / 3600,
                l.second / 60 % 60, l.second % 60);
  return out;
}

}  // namespace

bool CalendarDate(const CalendarDay& c, char (&date)[16]) {
  // iCalendar dates (RFC 5545, DATE and DATE-TIME) have exactly four digits of
  // year: 0000 to 9999. Beyond, "%04d" would give a longer date every reader
  // misreads.
  if (c.year < 0 || c.year > 9999) return false;
  std::snprintf(date, sizeof date, "%04d%02d%02d", c.year, c.month, c.day);
  return true;
}

std::string EphemerisCalendar(const EphemerisRequest& request, const EphemerisDays& days,
                              const std::string& stamp, const std::string& place) {
  const EphemerisSpan span = SpanOf(request);
  std::vector<CalendarLine> lines;
  // The events to the second where the search gave them so.
  const std::vector<std::string>& texts =
      days.secondTexts.size() == days.dayTexts.size() ? days.secondTexts : days.dayTexts;
  for (int d = 1; d <= span.days && d < static_cast<int>(texts.size()); ++d) {
    const CalendarDay c = SpanDay(span, d);
    char date[16];
    if (!CalendarDate(c, date)) break;  // a day iCalendar cannot name
    for (const std::string& line : EventLines(texts[static_cast<size_t>(d)])) {
      int second = 0;
      size_t length = 0;
      if (LineTime(line, &second, &length))
        lines.push_back({date, second, line.substr(length + 1)});
      else if (line.find("\t     rise : ") == std::string::npos)
        lines.push_back({date, -1, line});  // rise, transit and set lines are no events
    }
  }

  std::string out =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orbisto//Ephemeris//"
      "EN\r\nCALSCALE:GREGORIAN\r\n";
  std::string name = EphemerisTitle(request);
  if (!place.empty()) name += " - " + place;
  out += Folded("X-WR-CALNAME:" + CalendarText(name));
  // Lines merged into an earlier event are marked here so that they do not become events of their
  // own.
  std::vector<bool> used(lines.size(), false);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (used[i]) continue;
    const CalendarLine& l = lines[i];
    std::string start, end, summary = l.text, description;
    if (l.second < 0) {
      start = "DTSTART;VALUE=DATE:" + l.date;
    } else {
      start = "DTSTART:" + Instant(l);
      // An occultation or eclipse: the beginning, then its ending line, with
      // the greatest eclipse between them as the summary.
      const std::string opening = Opening(l.text, " (beginning).");
      if (!opening.empty()) {
        size_t greatest = lines.size(), ending = lines.size();
        // The search runs forward from the beginning, across days if need be, and stops at the
        // first ending with the same opening. The first greatest-eclipse line met on the way is
        // remembered, but is merged only if an ending is found.
        for (size_t j = i + 1; j < lines.size() && ending == lines.size(); ++j) {
          if (lines[j].second < 0 || used[j]) continue;
          const bool moonEclipse = opening == "Moon eclipse" &&
                                   lines[j].text.find(" moon eclipse (") != std::string::npos;
          const bool sunEclipse = opening == "Solar eclipse" &&
                                  lines[j].text.find(" solar eclipse (") != std::string::npos;
          if ((moonEclipse || sunEclipse) && greatest == lines.size())
            greatest = j;
          else if (Opening(lines[j].text, " (ending).") == opening)
            ending = j;
        }
        // Without its ending (past the span) the beginning stays an instant.
        if (ending < lines.size()) {
          used[ending] = true;
          end = "DTEND:" + Instant(lines[ending]);
          // Drops the mark but keeps what follows it: "Moon occults Mars (beginning)." becomes
          // "Moon occults Mars."
          summary = opening + "." + l.text.substr(l.text.find(").") + 2);
          if (greatest < lines.size()) {
            used[greatest] = true;
            summary = lines[greatest].text;
            // In an instant such as 20300615T213000Z the hour and minute start at position 9,
            // giving "2130". This relies on the four-digit year that CalendarDate ensures.
            description = Instant(lines[greatest]).substr(9, 4) + " UT: " + lines[greatest].text;
          }
        }
      }
    }
    // The same place, start and summary give the same UID on every export, so a calendar program
    // can recognise an event it already has. The stamp and the end are left out of the digest, so
    // a new stamp does not change the identity.
    const std::uint64_t digest = Digest(place + '\n' + start + '\n' + summary);
    char uid[80];
    std::snprintf(uid, sizeof uid, "%s-%016llx@ephemeris.orbisto",
                  start.substr(start.find(':') + 1).c_str(),
                  static_cast<unsigned long long>(digest));
    out += "BEGIN:VEVENT\r\n";
    out += Folded(std::string("UID:") + uid);
    // The stamp is written as passed, so the caller must supply it already in iCalendar's UTC
    // form.
    out += "DTSTAMP:" + stamp + "\r\n";
    out += start + "\r\n";
    // An all-day event has no end line; by the iCalendar rules it then lasts its one day.
    if (!end.empty()) out += end + "\r\n";
    // Folding follows CalendarText so that the width is counted on the text actually written.
    out += Folded("SUMMARY:" + CalendarText(summary));
    if (!description.empty()) out += Folded("DESCRIPTION:" + CalendarText(description));
    if (!place.empty()) out += Folded("LOCATION:" + CalendarText(place));
    out += "END:VEVENT\r\n";
  }
  return out + "END:VCALENDAR\r\n";
}

std::string EnlargeViewerFonts(std::string rtf) {
  // The order matters, as the pairs are applied one after another: fs30 must grow to fs38 before
  // fs23 becomes fs30, or the title would be enlarged twice.
  const char* const pairs[][2] = {{"fs30", "fs38"}, {"fs23", "fs30"}, {"fs22", "fs27"},
                                  {"fs21", "fs27"}, {"fs17", "fs18"}, {"fs16", "fs20"}};
  for (const auto& p : pairs) rtf = ReplaceAll(std::move(rtf), p[0], p[1]);
  return rtf;
}

}  // namespace orbisto
