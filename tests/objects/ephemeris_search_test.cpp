// The ephemeris search: its lines against the quantities they report, the
// faults of sampling starts and hour ends, the fixed calendar, the rise and set
// lines, and months checked against PyEphem and published eclipses.
#include "objects/ephemeris_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/ephemeris/ephemeris_theory.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "objects/ephemeris_document.h"
#include "objects/test_theory.h"
#include "test_data.h"

namespace orbisto {
namespace {

using testing::Theory;

// Every search here reads the planetary theory of the data folder.
class EphemerisSearch : public ::testing::Test {
 protected:
  void SetUp() override { ORBISTO_SKIP_WITHOUT_DATA("ephemeris"); }
};

// The program's default observer (Bordeaux), as the command line has it.
std::unique_ptr<SkyState> Observer() {
  auto s = std::make_unique<SkyState>();
  s->latitude = 44.8333333 * SkyState::degToRad;
  s->longitude = 0.5666667 * SkyState::degToRad;
  UpdateObserverTerms(*s);
  s->planetLibrary = Theory();
  return s;
}

// The event lines of a search, each with its day index (1 = the first day)
// and its minute of the day, without the closing line breaks.
struct Event {
  int day;
  int minute;  // -1 for a line without a time (the fixed calendar, rise and set)
  std::string text;
};

std::vector<Event> Events(const EphemerisDays& days) {
  std::vector<Event> out;
  for (size_t d = 1; d < days.dayTexts.size(); ++d)
    for (const std::string& line : EventLines(days.dayTexts[d])) {
      int h = -1, m = -1;
      if (line.size() > 6 && line[2] == 'h' && line[5] == '\t' &&
          std::sscanf(line.c_str(), "%2dh%2d", &h, &m) == 2)
        out.push_back({static_cast<int>(d), h * 60 + m, line.substr(6)});
      else
        out.push_back({static_cast<int>(d), -1, line});
    }
  return out;
}

// The events whose text contains a fragment.
std::vector<Event> Find(const std::vector<Event>& events, const std::string& fragment) {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.text.find(fragment) != std::string::npos) out.push_back(e);
  return out;
}

EphemerisDays Search(int year, int month, int day, int days, bool riseSet = false) {
  auto s = Observer();
  return SearchEphemerisEvents(*s, {year, month, day, days, riseSet});
}

// The events of a whole month, each month searched once.
const std::vector<Event>& MonthEvents(int year, int month) {
  static std::map<int, std::vector<Event>> months;
  auto [it, added] = months.try_emplace(year * 100 + month);
  if (added) it->second = Events(Search(year, month, 1, EphemerisMonthLength(year, month)));
  return it->second;
}

// Minutes from 0 h UT of the first day of a span to a UT instant.
double MinutesFrom(int y0, int m0, int d0, int y, int m, int d, int h, int mi, double sec) {
  return (CalendarToJulianDay(y, m, d, 0) - CalendarToJulianDay(y0, m0, d0, 0)) * 1440.0 + h * 60 +
         mi + sec / 60;
}

// A crossing in the last minute of the last flagged hour is seen by the
// sample after that hour: it must be printed once, on its own day, at the
// minute nearest to it (published: 2024 February 9, 22:59 UT; 2025 May 20,
// 11:59 UT).
TEST_F(EphemerisSearch, CrossingInTheLastMinuteOfAnHourIsPrintedOnceAtItsMinute) {
  struct Case {
    int year, month, day;  // the span's first day (a ten-day span)
    int eventDay;          // day index of the event
    const char* line;
    int publishedMinute;
  };
  const Case cases[] = {
      {2024, 2, 5, 5, "New Moon.", 22 * 60 + 59},
      {2025, 5, 15, 6, "Last quarter of Moon.", 11 * 60 + 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto found = Find(Events(Search(c.year, c.month, c.day, 10)), c.line);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].day, c.eventDay);
    EXPECT_NEAR(found[0].minute, c.publishedMinute, 1);
  }
}

// A new Moon: the Moon's elongation from the Sun wraps from 360 to 0 degrees
// there; it is printed once, at the minute nearest the apparent conjunction
// (PyEphem: 2024 March 10, 09:00:23 UT).
TEST_F(EphemerisSearch, NewMoonAcrossTheWrapIsPrintedOnce) {
  const auto events = Events(Search(2024, 3, 1, 31));
  const auto found = Find(events, "New Moon.");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].day, 10);
  EXPECT_EQ(found[0].minute, 9 * 60);
  EXPECT_EQ(Find(events, "Full Moon.").size(), 1u);
}

// Where sampling starts on a quantity already moving away from its extremum,
// nothing may be printed; the real extremum later in the span must be.
TEST_F(EphemerisSearch, ExtremaOnlyAtTrueTurningPoints) {
  // Saturn passed the Moon on 2024 March 9 at 19:49 UT; from the 10th the
  // pair separates while still within 10 degrees.
  EXPECT_TRUE(Find(Events(Search(2024, 3, 10, 3)), "Saturn passes").empty());
  // Mercury's elongation shrinks from 2024 March 26 (after its greatest
  // eastern elongation) to the inferior conjunction, then grows to the
  // greatest western elongation of May 9: that one is printed, the falling
  // start spends nothing.
  const auto events = Events(Search(2024, 3, 26, 50));
  const auto elongation = Find(events, "Mercury at greatest");
  ASSERT_EQ(elongation.size(), 1u);
  EXPECT_NE(elongation[0].text.find("Western"), std::string::npos);
  EXPECT_EQ(elongation[0].day, 45);  // May 9
  // The perihelion of 2024 January 3: a span starting after it prints none.
  EXPECT_TRUE(Find(Events(Search(2024, 1, 5, 20)), "nearest of the Sun").empty());
  EXPECT_EQ(Find(Events(Search(2024, 1, 1, 5)), "nearest of the Sun").size(), 1u);
}

TEST_F(EphemerisSearch, LinesAsTheDocumentWritesThem) {
  // Jupiter behind the Sun on 2024 May 18: no adjective, two blanks.
  const auto may = Events(Search(2024, 5, 1, 31));
  const auto jupiter = Find(may, "Jupiter in");
  ASSERT_EQ(jupiter.size(), 1u);
  EXPECT_EQ(jupiter[0].text, "Jupiter in  conjunction with the Sun.");
  EXPECT_EQ(jupiter[0].day, 18);
  // Venus in superior conjunction on 2024 June 4.
  const auto venus = Find(Events(Search(2024, 6, 1, 10)), "Venus in");
  ASSERT_EQ(venus.size(), 1u);
  EXPECT_EQ(venus[0].text, "Venus in superior conjunction with the Sun.");
  EXPECT_EQ(venus[0].day, 4);
  // Every approach of a pair: 50 days hold two Moon-Mars approaches (the
  // Moon comes round in 27 days), and a planet pair passes once.
  std::map<std::string, int> pairs;
  for (const Event& e : Find(Events(Search(2024, 3, 1, 50)), " passes "))
    ++pairs[e.text.substr(0, e.text.find(' ')) + e.text.substr(e.text.find(" from "))];
  EXPECT_EQ(pairs["Mars from Moon."], 2);
  for (const auto& [pair, count] : pairs) {
    const bool withMoon = pair.find("from Moon") != std::string::npos;
    EXPECT_LE(count, withMoon ? 2 : 1) << pair;
  }
}

// An occultation is shown by its beginning and ending lines only (the line
// of the hour pass that found it is rebuilt away); Saturn on 2024 August 21.
// And the perihelion of 2025 January 4 (13:28 UT published).
TEST_F(EphemerisSearch, OccultationByItsBeginningAndEnding) {
  const auto events = Events(Search(2024, 8, 20, 3));
  const auto saturn = Find(events, "Moon occults Saturn");
  ASSERT_EQ(saturn.size(), 2u);
  EXPECT_EQ(saturn[0].text, "Moon occults Saturn (beginning).");
  EXPECT_EQ(saturn[1].text, "Moon occults Saturn (ending).");
  EXPECT_EQ(saturn[0].day, 2);
  EXPECT_EQ(saturn[1].day, 2);
  EXPECT_LT(saturn[0].minute, saturn[1].minute);
  const auto perihelion = Find(Events(Search(2025, 1, 1, 10)), "nearest of the Sun");
  ASSERT_EQ(perihelion.size(), 1u);
  EXPECT_EQ(perihelion[0].day, 4);
  EXPECT_NEAR(perihelion[0].minute, 13 * 60 + 28, 5);
  EXPECT_NE(perihelion[0].text.find("\n\t ( 147103"), std::string::npos) << perihelion[0].text;
}

TEST_F(EphemerisSearch, SpanLengthsAndTheFixedCalendar) {
  struct Month {
    int year, month, days;
  };
  for (const Month& m : {Month{2024, 2, 29}, Month{2023, 2, 28}, Month{1900, 2, 28},
                         Month{2000, 2, 29}, Month{2024, 12, 31}, Month{2024, 4, 30}})
    EXPECT_EQ(EphemerisMonthLength(m.year, m.month), m.days) << m.year << "-" << m.month;
  EXPECT_EQ(Search(2024, 3, 1, 1).dayTexts.size(), 2u);
  const EphemerisDays fifty = Search(2024, 11, 20, 50);
  EXPECT_EQ(fifty.dayTexts.size(), 51u);
  // December 14 (day 25) and 2025 January 3 (day 45) have their calendar lines.
  EXPECT_NE(fifty.dayTexts[25].find("Maximum of Geminides meteor shower.\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(fifty.dayTexts[45].find("Quadrantides"), std::string::npos);
  EXPECT_EQ(FixedCalendarLine(8, 25),
            "Maximum of Gamma L\xc3\xa9onides meteor shower, from 14th august to 12th "
            "september.\r\n\r\n");
  EXPECT_EQ(FixedCalendarLine(2, 29), "");
}

TEST_F(EphemerisSearch, RiseTransitSetLinesForEachDay) {
  const EphemerisDays days = Search(2024, 6, 20, 2, true);
  for (int d = 1; d <= 2; ++d) {
    const std::string& t = days.dayTexts[static_cast<size_t>(d)];
    EXPECT_NE(t.find("Mercury\t     rise : "), std::string::npos);
    EXPECT_NE(t.find("Moon\t     rise : "), std::string::npos);
    // Bordeaux, 21 June: the Sun rises near 04:15 UT and sets near 19:50 UT.
    EXPECT_NE(t.find("Sun\t     rise : 04:"), std::string::npos) << t;
    EXPECT_NE(t.find("set : 19:"), std::string::npos);
    int lines = 0;
    for (size_t at = t.find("rise : "); at != std::string::npos; at = t.find("rise : ", at + 1))
      ++lines;
    EXPECT_EQ(lines, 10);
  }
  // Without the option there is none.
  EXPECT_EQ(Search(2024, 6, 20, 1).dayTexts[1].find("rise : "), std::string::npos);
}

// The search works on its copy: the caller's clock and zone stay, and the
// caller's planetary theory (whose cache the search would write) is left
// alone.
TEST_F(EphemerisSearch, CallerStateIsNotTouchedAndStopEndsTheSearch) {
  auto s = Observer();
  s->year = 2020, s->month = 7, s->day = 14, s->hour = 21, s->minute = 30, s->timeZoneHours = 2;
  const SkyState before = *s;
  // The theory's cache is written by every call: the search must use an
  // object of its own, so that the caller may go on computing meanwhile.
  const auto* theory = dynamic_cast<const ephemeris::EphemerisTheory*>(s->planetLibrary.get());
  ASSERT_NE(theory, nullptr);
  const long evaluations = theory->evaluations();
  const EphemerisDays days = SearchEphemerisEvents(*s, {2024, 3, 1, 2, true});
  EXPECT_EQ(theory->evaluations(), evaluations);
  EXPECT_FALSE(days.stopped);
  EXPECT_EQ(s->year, before.year);
  EXPECT_EQ(s->day, before.day);
  EXPECT_EQ(s->hour, before.hour);
  EXPECT_EQ(s->timeZoneHours, 2);
  EXPECT_EQ(s->julianDay, before.julianDay);
  EXPECT_FALSE(s->ephemerisRunning);

  std::atomic<bool> stop{false};
  int reports = 0;
  EphemerisControl control;
  control.stop = &stop;
  control.progress = [&](int percent) {
    ++reports;
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    stop = true;  // the first report of the minute pass asks to stop
  };
  const EphemerisDays stopped = SearchEphemerisEvents(*s, {2024, 3, 1, 31}, control);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_GE(reports, 1);
}

// Moon phases and the Sun's crossings against PyEphem (python3-ephem 4.1.4,
// /usr/bin/python3 with ephem.next_new_moon etc.). PyEphem's instants are
// apparent (aberration and nutation), as ours are, and ours are printed at
// the nearest whole minute: within a minute.
TEST_F(EphemerisSearch, AgreesWithPyEphem) {
  struct Reference {
    const char* line;
    int year, month, day, hour, minute;
    double second;
  };
  const Reference references[] = {
      {"New Moon.", 2024, 3, 10, 9, 0, 23.0},
      {"First quarter of Moon.", 2024, 3, 17, 4, 10, 40.7},
      {"Full Moon.", 2024, 3, 25, 7, 0, 16.4},
      {"Last quarter of Moon.", 2024, 3, 3, 15, 23, 27.2},
      {"New Moon.", 2024, 9, 3, 1, 55, 31.0},
      {"First quarter of Moon.", 2024, 9, 11, 6, 5, 36.3},
      {"Full Moon.", 2024, 9, 18, 2, 34, 24.1},
      {"Last quarter of Moon.", 2024, 9, 24, 18, 49, 49.0},
      {"New Moon.", 2025, 12, 20, 1, 43, 17.0},
      {"First quarter of Moon.", 2025, 12, 27, 19, 9, 48.3},
      {"Full Moon.", 2025, 12, 4, 23, 14, 0.9},
      {"Last quarter of Moon.", 2025, 12, 11, 20, 51, 37.7},
      {"Spring equinox.", 2024, 3, 20, 3, 6, 22.3},
      {"Summer solstice.", 2024, 6, 20, 20, 51, 3.3},
      {"Autumn equinox.", 2024, 9, 22, 12, 43, 32.2},
      {"Winter solstice.", 2024, 12, 21, 9, 20, 20.6},
      {"Spring equinox.", 2025, 3, 20, 9, 1, 15.0},
      {"Summer solstice.", 2025, 6, 21, 2, 42, 18.8},
      {"Autumn equinox.", 2025, 9, 22, 18, 19, 17.4},
      {"Winter solstice.", 2025, 12, 21, 15, 2, 51.2},
  };
  for (const Reference& r : references) {
    SCOPED_TRACE(std::string(r.line) + " " + std::to_string(r.year) + "-" +
                 std::to_string(r.month));
    const auto found = Find(MonthEvents(r.year, r.month), r.line);
    ASSERT_EQ(found.size(), 1u);
    const double ours = (found[0].day - 1) * 1440.0 + found[0].minute;
    const double theirs =
        MinutesFrom(r.year, r.month, 1, r.year, r.month, r.day, r.hour, r.minute, r.second);
    std::printf("%-24s %d-%02d  ours - PyEphem = %+.1f min\n", r.line, r.year, r.month,
                ours - theirs);
    EXPECT_NEAR(ours - theirs, 0.0, 1.0);
  }
}

// Published eclipses (dates and greatest eclipse, UT): the maximum line on
// the right day for an observer who sees the Moon and the Sun close enough.
TEST_F(EphemerisSearch, PublishedEclipses) {
  struct Eclipse {
    double latitude, eastLongitude;
    int year, month, day;
    const char* fragment;
    int greatestMinute;  // UT minute of the published greatest eclipse; -1: the day only
  };
  const Eclipse eclipses[] = {
      {32.8, -96.8, 2024, 4, 8, "solar eclipse", -1},    // total, Dallas, greatest 18:17 UT
      {44.83, -0.57, 2026, 8, 12, "solar eclipse", -1},  // total in Spain, partial here, 17:46 UT
      // A lunar eclipse is the same instant everywhere: the maximum within a
      // few minutes of the published greatest eclipse, wherever the observer.
      {44.83, -0.57, 2022, 11, 8, "Full moon eclipse", 10 * 60 + 59},  // 10:59:11 UT
      {-33.9, 151.2, 2022, 11, 8, "Full moon eclipse", 10 * 60 + 59},
      {44.83, -0.57, 2025, 3, 14, "Full moon eclipse", 6 * 60 + 58},  // 06:58:43 UT
      {20.0, 78.0, 2025, 9, 7, "Full moon eclipse", 18 * 60 + 11},    // India, 18:11:48 UT
  };
  for (const Eclipse& e : eclipses) {
    SCOPED_TRACE(std::to_string(e.year) + "-" + std::to_string(e.month) + "-" +
                 std::to_string(e.day) + " at " + std::to_string(e.latitude));
    auto s = Observer();
    s->latitude = e.latitude * SkyState::degToRad;
    s->longitude = -e.eastLongitude * SkyState::degToRad;
    UpdateObserverTerms(*s);
    const auto found = Find(Events(SearchEphemerisEvents(
                                *s, {e.year, e.month, 1, EphemerisMonthLength(e.year, e.month)})),
                            e.fragment);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].day, e.day);
    if (e.greatestMinute >= 0) {
      EXPECT_NEAR(found[0].minute, e.greatestMinute, 3) << found[0].text;
    }
  }
}

}  // namespace
}  // namespace orbisto
