// The ephemeris document: titles, day headings, sections, the viewer's font
// sizes, the event lines of a day and the iCalendar form.
#include "objects/ephemeris_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisto {
namespace {

// Resuming at at + 1 rather than past the match also counts overlapping occurrences: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

EphemerisDays Days(int n, const std::string& each = {}) {
  EphemerisDays d;
  // The day texts are indexed from 1, so n days need n + 1 slots. The text given goes into slot 0
  // as well, which lets a test notice if that slot were ever written out.
  d.dayTexts.assign(static_cast<size_t>(n) + 1, each);
  return d;
}

TEST(EphemerisDocument, TitlesAndHeadings) {
  // The request opens with year, month, day and number of days. When the first flag is false the
  // title names the month; when it is true the title is the plain word, whatever the date.
  struct Case {
    EphemerisRequest request;
    const char* title;
  };
  const Case cases[] = {
      {{2024, 3, 1, 1, false, false}, "march 2024 ephemeris"},
      {{2024, 4, 1, 1, false, false}, "april 2024 ephemeris"},
      {{1999, 12, 1, 1, false, false}, "december 1999 ephemeris"},
      {{2024, 3, 9, 7, true, false}, "Ephemeris"},
  };
  for (const Case& c : cases) EXPECT_EQ(EphemerisTitle(c.request), c.title);
  const EphemerisSpan y2000{2000, 1, 1, 3};
  // The day index counts from 1, so index 1 is the span's own first day. The day of the month is
  // padded to two columns, hence the two blanks before a single digit.
  EXPECT_EQ(DayHeading(y2000, 1), "Sat\tjanuary  1, 2000\r\n\r\n");
  EXPECT_EQ(DayHeading(y2000, 3), "Mon\tjanuary  3, 2000\r\n\r\n");
  // Index 2 from February 28 must land on the leap day, and the next case must carry into the
  // following month and year.
  EXPECT_EQ(DayHeading({2024, 2, 28, 3}, 2), "Thu\tfebruary 29, 2024\r\n\r\n");
  EXPECT_EQ(DayHeading({2024, 12, 31, 2}, 2), "Wed\tjanuary  1, 2025\r\n\r\n");
}

TEST(EphemerisDocument, OneSectionPerDay) {
  struct Case {
    EphemerisRequest request;
    int sections;
  };
  const Case cases[] = {
      {{2024, 3, 9, 1, true, false}, 1},    {{2024, 3, 9, 50, true, false}, 50},
      {{2024, 2, 1, 1, false, false}, 29},  {{2023, 2, 1, 1, false, false}, 28},
      {{2024, 12, 1, 1, false, false}, 31},
  };
  // With the first flag false the day count of 1 is ignored and the whole month is written, 29
  // sections for February 2024. With it true the count rules, even across months.
  for (const Case& c : cases) {
    const std::string rtf =
        BuildEphemerisDocument(c.request, Days(SpanOf(c.request).days, "01h02\tNew Moon.\r\n\r\n"));
    EXPECT_EQ(Count(rtf, "\\par\\plain\\f2\\fs22\\i "), c.sections);
    // Slot 0 holds this line too, so a count equal to the sections also shows that slot 0 is left
    // out. Each CR LF pair becomes one \par.
    EXPECT_EQ(Count(rtf, "01h02\tNew Moon.\\par \\par "), c.sections);
    // rfind with position 0 can match only at the very start, so this is a "begins with" check.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl", 0), 0u);
    EXPECT_EQ(rtf.back(), '}');
  }
  // The degree sign in code page 1252.
  EphemerisDays days =
      Days(1, "17h46\tMercury at greatest Eastern elongation (18.6\xc2\xb0).\r\n\r\n");
  EXPECT_NE(BuildEphemerisDocument({2024, 3, 24, 1, true, false}, days).find("(18.6\xb0)"),
            std::string::npos);
}

TEST(EphemerisDocument, ViewerFontsEnlargedInOrder) {
  // A size already enlarged must not be enlarged again: 23 becomes 30 and stays there, although an
  // original 30 becomes 38.
  EXPECT_EQ(EnlargeViewerFonts("\\fs30 \\fs23 \\fs22 \\fs21 \\fs17 \\fs16 \\fs18"),
            "\\fs38 \\fs30 \\fs27 \\fs27 \\fs18 \\fs20 \\fs18");
}

TEST(EphemerisDocument, EventLinesKeepTheirSecondRows) {
  // Timed events end with a blank line, rise and set lines with a single line break. A row
  // starting with a tab belongs to the line above it.
  const std::string day =
      "07h02\tFull Moon.\r\n\r\n"
      "07h40\tFull moon eclipse (0.123\xc2\xb0).\r\n\t(Impossible to see it !)\r\n\r\n"
      "12h00\tThe Earth is the nearest of the Sun\r\n\t (  147100000 km).\r\n\r\n"
      "01h10\tMoon occults Mars (beginning).\r\n\r\n"
      "Maximum of Geminides meteor shower.\r\n\r\n"
      "Mars\t     rise : 05:39    transit : 10:28    set : 15:16\r\n"
      "Sun\t     rise : 06:39    transit : 12:14    set : 17:50\r\n";
  // Second rows stay joined to their event by a bare \n with the tab kept, and the closing breaks
  // are dropped.
  const std::vector<std::string> expected = {
      "07h02\tFull Moon.",
      "07h40\tFull moon eclipse (0.123\xc2\xb0).\n\t(Impossible to see it !)",
      "12h00\tThe Earth is the nearest of the Sun\n\t (  147100000 km).",
      "01h10\tMoon occults Mars (beginning).",
      "Maximum of Geminides meteor shower.",
      "Mars\t     rise : 05:39    transit : 10:28    set : 15:16",
      "Sun\t     rise : 06:39    transit : 12:14    set : 17:50",
  };
  EXPECT_EQ(EventLines(day), expected);
  EXPECT_TRUE(EventLines("").empty());
}

TEST(EphemerisDocument, CalendarEvents) {
  EphemerisDays days = Days(2);
  days.dayTexts[1] =
      "23h59\tVenus passes 0.3 degrees from Saturn, low; really.\r\n\r\n"
      "Mars\t     rise : 05:39    transit : 10:28    set : 15:16\r\n";
  days.dayTexts[2] = "00h00\tNew Moon.\r\n\r\nMaximum of Geminides meteor shower.\r\n\r\n";
  const std::string ics =
      EphemerisCalendar({2024, 12, 13, 2, true, true}, days, "20261215T082400Z");
  EXPECT_EQ(ics.rfind("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n", 0), 0u);
  EXPECT_EQ(Count(ics, "BEGIN:VEVENT"), 3);  // rise and set lines are no events
  EXPECT_NE(ics.find("DTSTART:20241213T235900Z\r\n"), std::string::npos);
  EXPECT_NE(ics.find("DTSTART:20241214T000000Z\r\n"), std::string::npos);
  // A line without a time becomes an all-day event, written as a date value on the day of its
  // slot.
  EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20241214\r\n"), std::string::npos);
  // iCalendar text values need a backslash before commas and semicolons.
  EXPECT_NE(ics.find("SUMMARY:Venus passes 0.3 degrees from Saturn\\, low\\; really.\r\n"),
            std::string::npos);
  EXPECT_EQ(ics.substr(ics.size() - 15), "END:VCALENDAR\r\n");
  // No content line longer than 75 octets.
  size_t start = 0;
  // The length leaves out the CR LF itself, as the 75 octet limit does.
  for (size_t end = ics.find("\r\n"); end != std::string::npos;
       start = end + 2, end = ics.find("\r\n", start))
    EXPECT_LE(end - start, 75u);
}

// Times to the second: the line's time read in both forms, the calendar
// file taking its instants from the texts to the second, and a time zone
// moving those texts across midnight with their seconds kept.
TEST(EphemerisDocument, TimesToTheSecond) {
  // The second counts from midnight: 23 * 3600 + 59 * 60 = 86340, plus 41 gives 86381. The length
  // covers the time's characters up to the tab. Times later in a line do not count, and a
  // one-digit minute is refused.
  const struct {
    const char* line;
    bool timed;
    int second;
    size_t length;
  } lines[] = {
      {"23h59\tNew Moon.", true, 86340, 5},
      {"23h59m41s\tNew Moon.", true, 86381, 9},
      {"00h00m07s\tMoon eclipse (beginning).", true, 7, 9},
      {"Mars\t     rise : 05:39:12    transit : 10:28:00    set : 15:16:59", false, 0, 0},
      {"Maximum of Geminides meteor shower.", false, 0, 0},
      {"12h3\tbroken", false, 0, 0},
  };
  for (const auto& c : lines) {
    int second = -1;
    size_t length = 0;
    EXPECT_EQ(LineTime(c.line, &second, &length), c.timed) << c.line;
    // For a refused line only the return value is checked, not the two outputs.
    if (!c.timed) continue;
    EXPECT_EQ(second, c.second) << c.line;
    EXPECT_EQ(length, c.length) << c.line;
  }

  EphemerisDays days = Days(2);
  days.dayTexts[1] = "23h59\tNew Moon.\r\n\r\n";
  days.secondTexts = Days(2).dayTexts;
  days.secondTexts[1] =
      "23h59m41s\tNew Moon.\r\n\r\n"
      "Mars\t     rise : 05:39:12    transit : 10:28:00    set : 15:16:59\r\n";
  const std::string ics =
      EphemerisCalendar({2024, 12, 13, 2, true, true}, days, "20261215T082400Z");
  // The minute text alone would give 235900, so the 41 seconds can only come from secondTexts.
  EXPECT_NE(ics.find("DTSTART:20241213T235941Z\r\n"), std::string::npos);

  // One hour east: the New Moon passes midnight, the rise line moves within its day.
  EphemerisDays wide = Days(4);
  // The wide span has one more day on each side of the two wanted, so events can move in from a
  // neighbouring day. Slot 2 here is the first wanted day, slot 1 of the result.
  wide.secondTexts = wide.dayTexts;
  wide.dayTexts[2] = days.dayTexts[1];
  wide.secondTexts[2] = days.secondTexts[1];
  // The function returns the zone's offset in minutes. 23h59 plus 60 becomes 00h59 of the next
  // day, so the New Moon ends up in slot 2.
  const EphemerisDays local = ShiftToZone({2024, 12, 13, 2}, wide, [](double) { return 60; });
  EXPECT_EQ(local.dayTexts[2], "00h59\tNew Moon.\r\n\r\n");
  EXPECT_EQ(local.secondTexts[1],
            "Mars\t     rise : 06:39:12    transit : 11:28:00    set : 16:16:59\r\n");
  EXPECT_EQ(local.secondTexts[2], "00h59m41s\tNew Moon.\r\n\r\n");
}

// The values of one property in a calendar, in order.
std::vector<std::string> Values(const std::string& ics, const std::string& name) {
  std::vector<std::string> out;
  // The leading line break ties the name to the start of a line, and the colon excludes properties
  // with parameters, such as DTSTART;VALUE=DATE. A folded value is returned only up to its fold.
  for (size_t at = ics.find("\r\n" + name + ":"); at != std::string::npos;
       at = ics.find("\r\n" + name + ":", at + 1)) {
    // Skips the two characters of the line break, the name and the colon.
    const size_t start = at + 3 + name.size();
    out.push_back(ics.substr(start, ics.find("\r\n", start) - start));
  }
  return out;
}

// Two places imported together share no UID, a new search of the same place
// gives the same ones; an occultation or an eclipse is one event from its
// beginning to its ending, across midnight too; the place names the calendar
// and each event's location.
TEST(EphemerisDocument, CalendarEventsOfPlacesAndSpans) {
  EphemerisDays days = Days(2);
  days.dayTexts[1] =
      "09h40\tMoon occults Neptune (beginning).\r\n\r\n"
      "09h47\tMoon occults Neptune (ending).\r\n\r\n"
      "17h29\tSolar eclipse (beginning).\r\n\r\n"
      "18h25\tPartial solar eclipse (magnitude 0.975).\r\n\r\n"
      "19h16\tSolar eclipse (ending).\r\n\r\n"
      "23h10\tMoon eclipse (beginning).\r\n\t(Impossible to see it !)\r\n\r\n";
  days.dayTexts[2] =
      "00h00\tNew Moon.\r\n\r\n"
      "01h12\tPenumbral moon eclipse (umbral magnitude -0.128, penumbral magnitude "
      "0.983).\r\n\r\n"
      "03h20\tMoon eclipse (ending).\r\n\r\n";
  const EphemerisRequest request{2026, 8, 12, 2, true, false};
  const std::string paris = EphemerisCalendar(request, days, "20261215T082400Z", "Paris");
  const std::string sydney =
      EphemerisCalendar(request, days, "20261215T082400Z", PlaceLabel("", -33.8688, 151.2093));
  // The signs turn into letters: negative latitude is S, positive longitude is E.
  EXPECT_EQ(PlaceLabel("", -33.8688, 151.2093), "33.8688 S 151.2093 E");
  EXPECT_EQ(PlaceLabel("Madrid", 40.4, -3.7), "Madrid");
  EXPECT_EQ(Values(paris, "X-WR-CALNAME"), std::vector<std::string>{"Ephemeris - Paris"});
  // Nine lines make four events: the two Neptune lines, the three of the solar eclipse and the
  // three of the Moon eclipse merge into one each, and the New Moon stands alone.
  EXPECT_EQ(Count(paris, "BEGIN:VEVENT"), 4);
  EXPECT_EQ(Values(paris, "LOCATION"), std::vector<std::string>(4, "Paris"));
  const std::vector<std::string> parisUids = Values(paris, "UID"),
                                 sydneyUids = Values(sydney, "UID");
  for (const std::string& uid : parisUids) {
    // The closing line break makes the match exact, so a UID that merely begins another one is not
    // counted.
    EXPECT_EQ(Count(paris, "UID:" + uid + "\r\n"), 1) << uid;
    EXPECT_EQ(Count(sydney, "UID:" + uid + "\r\n"), 0) << uid;
  }
  // Only the time stamp differs here, so the UIDs must not depend on it.
  EXPECT_EQ(Values(EphemerisCalendar(request, days, "20270101T000000Z", "Paris"), "UID"),
            parisUids);
  // Events follow their beginnings: the Moon eclipse of 23h10 precedes the New Moon at midnight,
  // although it ends after it.
  EXPECT_EQ(Values(paris, "DTSTART"),
            (std::vector<std::string>{"20260812T094000Z", "20260812T172900Z", "20260812T231000Z",
                                      "20260813T000000Z"}));
  // One end fewer than the starts: the New Moon is an instant and has no DTEND.
  EXPECT_EQ(Values(paris, "DTEND"),
            (std::vector<std::string>{"20260812T094700Z", "20260812T191600Z", "20260813T032000Z"}));
  const std::vector<std::string> summaries = Values(paris, "SUMMARY");
  // The merged event drops "(beginning)" from its summary, while an eclipse takes the text of its
  // maximum line.
  EXPECT_EQ(summaries[0], "Moon occults Neptune.");
  EXPECT_EQ(summaries[1], "Partial solar eclipse (magnitude 0.975).");
  // Only the beginning is compared, since the full summary exceeds 75 octets and is folded.
  EXPECT_EQ(summaries[2].rfind("Penumbral moon eclipse (umbral magnitude -0.128", 0), 0u);
}

// iCalendar dates have four digits of year: the years 0 to 9999 are written
// in full, and the days of any other year have no event rather than a date
// of five digits.
TEST(EphemerisDocument, CalendarDatesHaveFourDigitYears) {
  const struct {
    CalendarDay day;
    const char* date;  // nullptr: refused
  } cases[] = {
      {{2024, 12, 13}, "20241213"}, {{9999, 12, 31}, "99991231"}, {{0, 1, 1}, "00000101"},
      {{10000, 1, 1}, nullptr},     {{-1, 12, 31}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day.year);
    char date[16] = {};
    EXPECT_EQ(CalendarDate(c.day, date), c.date != nullptr);
    if (c.date != nullptr) {
      EXPECT_STREQ(date, c.date);
    }
  }
  EphemerisDays days = Days(2);
  // One timed and one untimed line on each day, so both ways of writing a date meet the year
  // limit. The second day falls in the year 10000.
  days.dayTexts[1] = "23h59\tNew Moon.\r\n\r\nMaximum of Quadrantides meteor shower.\r\n\r\n";
  days.dayTexts[2] = days.dayTexts[1];
  const std::string ics =
      EphemerisCalendar({9999, 12, 31, 2, true, true}, days, "20261215T082400Z");
  // Both events of December 31 remain and both of the next day are dropped; the calendar is still
  // closed properly.
  EXPECT_EQ(Count(ics, "BEGIN:VEVENT"), 2);
  EXPECT_NE(ics.find("DTSTART:99991231T235900Z\r\n"), std::string::npos);
  EXPECT_EQ(ics.find("10000"), std::string::npos);
  EXPECT_EQ(ics.substr(ics.size() - 15), "END:VCALENDAR\r\n");
}

}  // namespace
}  // namespace orbisto
