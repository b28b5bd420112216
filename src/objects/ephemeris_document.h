// The ephemeris as a document: the request of the Ephemeris dialog or the
// command line, its title, the rich-text (RTF, code page 1252) document built
// from the day texts of the search, the event lines of a day, and the
// iCalendar form of the events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/ephemeris_search.h"

namespace orbisto {

struct EphemerisRequest {
  int year = 2000, month = 1, day = 1;  // the month's (day ignored) or the period's first day
  int lengthDays = 1;                   // period length, 1..50
  bool periodMode = false;
  bool riseSetLines = false;
};

// The place as the calendar file names it: its name when there is one, else
// its coordinates, "48.8566 N 2.3522 E" (degrees, four decimals).
std::string PlaceLabel(const std::string& name, double latitudeDeg, double eastLongitudeDeg);

inline constexpr int kMaxPeriodDays = 50;

// The span searched: the whole month from its 1st, or the period.
EphemerisSpan SpanOf(const EphemerisRequest& request);

// "march 2024 ephemeris" for a month, "Ephemeris" for a period (UTF-8).
std::string EphemerisTitle(const EphemerisRequest& request);

struct CalendarDay {
  int year, month, day;
};
// The date of day index d (1 = the first day) of a span.
CalendarDay SpanDay(const EphemerisSpan& span, int d);

// The day heading as the document writes it, "Sat\tjanuary  1, 2000".
std::string DayHeading(const EphemerisSpan& span, int d);

// The complete document (code page 1252) of a finished search. With a zone
// (its name or UT offset as the user gave it) the warning says the times are
// in that zone instead of UT.
std::string BuildEphemerisDocument(const EphemerisRequest& request, const EphemerisDays& days,
                                   const std::string& zone = {});

// The days of `span` in a time zone, from a search in UT of the span with a
// day more on either side (`utDays`, its day index 1 the day before the
// span): each timed line moved by the zone's offset at its instant (minutes
// to add to UT, for a UT Julian day) to its local day and time, in order of
// time; the fixed calendar's lines stay on their dates, and the times of the
// rise, transit and set lines are moved by the offset at the day's noon.
EphemerisDays ShiftToZone(const EphemerisSpan& span, const EphemerisDays& utDays,
                          const std::function<int(double julianDayUT)>& offsetMinutes);

// The time that opens an event line, "HHhMM" or "HHhMMmSSs" before a tab:
// its second of the day and the length of the time; false for a line
// without one.
bool LineTime(const std::string& line, int* secondOfDay, size_t* length);

// The lines of a day's text as the document shows them, without their line
// ends; a line written on two rows keeps a "\n" between them.
std::vector<std::string> EventLines(const std::string& dayText);

// The day as an iCalendar date, YYYYMMDD; false for a year outside 0..9999,
// which the format's four digits cannot hold.
bool CalendarDate(const CalendarDay& c, char (&date)[16]);

// The events as an iCalendar file (RFC 5545, CRLF lines): each timed line an
// event at its UT second (from the texts to the second when the days have
// them, else at the minute), each fixed-calendar line an all-day event; the rise
// and set lines are not events, and a day CalendarDate cannot write has none. An occultation or an
// eclipse is one event from its beginning to its ending line (the greatest eclipse in its
// description). The place (PlaceLabel; none when empty) is in the
// calendar's name and each event's LOCATION, and each UID is made of the place, the event's start
// and its text, so that two places' files never share one and a new search of the same place and
// span gives the same. `stamp` is the creation time, UTC, "YYYYMMDDTHHMMSSZ".
std::string EphemerisCalendar(const EphemerisRequest& request, const EphemerisDays& days,
                              const std::string& stamp, const std::string& place = {});

// The viewer's copy of the document with its font sizes enlarged for a
// screen of 96 dots per inch.
std::string EnlargeViewerFonts(std::string rtf);

}  // namespace orbisto
