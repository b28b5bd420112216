// The ephemeris search against JPL DE405 (tools/reference/almanac_reference.py,
// python3-skyfield): instants under the published definitions, eclipses at
// their places and kinds, and the events a sampled search can lose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/sky_state.h"
#include "objects/ephemeris_document.h"
#include "objects/ephemeris_search.h"
#include "objects/test_theory.h"
#include "test_data.h"

namespace orbisto {
namespace {

#include "objects/fixtures/almanac_reference.inc"

using testing::Theory;

class Almanac : public ::testing::Test {
 protected:
  void SetUp() override { ORBISTO_SKIP_WITHOUT_DATA("ephemeris"); }
};

struct Place {
  const char* name;
  double latitude, eastLongitude;
};
constexpr Place kPlaces[] = {
    {"Paris", 48.8566, 2.3522},   {"Madrid", 40.4168, -3.7038}, {"Bordeaux", 44.8378, -0.5792},
    {"Leon", 42.5987, -5.5671},   {"Dallas", 32.7767, -96.797}, {"Sydney", -33.8688, 151.2093},
    {"Tromso", 69.6492, 18.9553},
};

const Place& PlaceNamed(const std::string& name) {
  for (const Place& p : kPlaces)
    if (name == p.name) return p;
  return kPlaces[0];
}

// A reference line: its kind, its UT instant (Julian day) and its fields.
struct Reference {
  std::string kind;
  double julianDay;
  int year, month, day;
  std::vector<std::string> fields;
};

double JulianDayOf(int y, int mo, int d, int h, int mi, double s) {
  return CalendarToJulianDay(y, mo, d, (h + mi / 60.0 + s / 3600.0) / 24.0);
}

const std::vector<Reference>& References() {
  static const std::vector<Reference> all = [] {
    std::vector<Reference> out;
    std::istringstream in(kAlmanacReference);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      Reference r;
      std::string when;
      if (!(words >> r.kind >> when)) continue;
      int h = 0, mi = 0;
      double s = 0;
      std::sscanf(when.c_str(), "%d-%d-%dT%d:%d:%lf", &r.year, &r.month, &r.day, &h, &mi, &s);
      r.julianDay = JulianDayOf(r.year, r.month, r.day, h, mi, s);
      for (std::string w; words >> w;) r.fields.push_back(w);
      out.push_back(r);
    }
    return out;
  }();
  return all;
}

// An event line of a search: its UT instant (Julian day of its minute, or of
// its second in the texts to the second) and text.
struct Event {
  double julianDay;
  std::string text;
};

std::vector<Event> Search(const Place& place, int y, int m, int d, int days,
                          bool toTheSecond = false) {
  SkyState s;
  s.latitude = place.latitude * SkyState::degToRad;
  s.longitude = -place.eastLongitude * SkyState::degToRad;
  UpdateObserverTerms(s);
  s.planetLibrary = Theory();
  const EphemerisSpan span{y, m, d, days};
  const EphemerisDays result = SearchEphemerisEvents(s, span);
  std::vector<Event> out;
  const std::vector<std::string>& texts = toTheSecond ? result.secondTexts : result.dayTexts;
  for (int i = 1; i < static_cast<int>(texts.size()); ++i) {
    const CalendarDay c = SpanDay(span, i);
    for (const std::string& line : EventLines(texts[static_cast<size_t>(i)])) {
      int second = 0;
      size_t length = 0;
      if (LineTime(line, &second, &length))
        out.push_back({JulianDayOf(c.year, c.month, c.day, 0, 0, second), line.substr(length + 1)});
    }
  }
  return out;
}

// A whole month at a place, each searched once.
const std::vector<Event>& MonthAt(const Place& place, int y, int m) {
  static std::map<std::string, std::vector<Event>> cache;
  const std::string key = std::string(place.name) + std::to_string(y * 100 + m);
  auto [it, added] = cache.try_emplace(key);
  if (added) it->second = Search(place, y, m, 1, EphemerisMonthLength(y, m));
  return it->second;
}

std::vector<Event> Containing(const std::vector<Event>& events, const std::string& fragment) {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.text.find(fragment) != std::string::npos) out.push_back(e);
  return out;
}

double Minutes(double julianDays) { return julianDays * 1440.0; }

// The line a reference event should have printed, as a fragment.
std::string Fragment(const Reference& r) {
  if (r.kind == "phase" || r.kind == "season") {
    std::string text = r.fields[0];
    for (char& c : text)
      if (c == '_') c = ' ';
    return text;
  }
  if (r.kind == "opp") return r.fields[0] + " is at opposition.";
  if (r.kind == "conj") return r.fields[0] + " in ";
  if (r.kind == "elong") return r.fields[0] + " at greatest";
  return r.kind;
}

// Moon phases, equinoxes and solstices, conjunctions and oppositions: every
// one of the months listed printed once, within a minute of DE405's instant,
// and no line of these kinds that DE405 does not have. Greatest elongations
// (the angle between planet and Sun at its greatest) within a few minutes.
TEST_F(Almanac, InstantsAsPublished) {
  struct Month {
    int year, month;
  };
  const Month months[] = {{2024, 1}, {2024, 3}, {2024, 5}, {2024, 6}, {2024, 9}, {2024, 12},
                          {2025, 1}, {2025, 6}, {2026, 1}, {2026, 8}, {2026, 10}};
  const Place& place = PlaceNamed("Bordeaux");
  for (const Month& mo : months) {
    const std::vector<Event>& events = MonthAt(place, mo.year, mo.month);
    std::map<std::string, int> expected;
    for (const Reference& r : References()) {
      if (r.year != mo.year || r.month != mo.month) continue;
      const bool crossing =
          r.kind == "phase" || r.kind == "season" || r.kind == "conj" || r.kind == "opp";
      if (!crossing && r.kind != "elong") continue;
      const std::string fragment = Fragment(r);
      ++expected[fragment];
      SCOPED_TRACE(r.kind + " " + fragment + " " + std::to_string(r.year) + "-" +
                   std::to_string(r.month) + "-" + std::to_string(r.day));
      const Event* nearest = nullptr;
      const auto candidates = Containing(events, fragment);
      for (const Event& e : candidates) {
        if (!nearest ||
            std::fabs(e.julianDay - r.julianDay) < std::fabs(nearest->julianDay - r.julianDay))
          nearest = &e;
      }
      ASSERT_NE(nearest, nullptr);
      EXPECT_NEAR(Minutes(nearest->julianDay - r.julianDay), 0.0, crossing ? 1.0 : 4.0)
          << nearest->text;
      if (r.kind == "elong") {
        // The angle as printed, to a tenth of a degree.
        const size_t open = nearest->text.find('(');
        ASSERT_NE(open, std::string::npos);
        EXPECT_NEAR(std::stod(nearest->text.substr(open + 1)), std::stod(r.fields[1]), 0.06);
      }
    }
    for (const auto& [fragment, count] : expected) {
      // Conjunctions of Mercury and Venus do not say which in the fragment.
      EXPECT_EQ(Containing(events, fragment).size(), static_cast<size_t>(count))
          << fragment << " in " << mo.year << "-" << mo.month;
    }
  }
}

// The lunar eclipses of 2018-2026: the greatest eclipse within two minutes of
// DE405's (NASA's within a minute), its kind and umbral and penumbral
// magnitudes, with the penumbral contacts around it; one instant for every
// place.
TEST_F(Almanac, LunarEclipses) {
  const char* kinds[] = {"Full moon eclipse", "Partial moon eclipse", "Penumbral moon eclipse"};
  int seen = 0;
  for (const Reference& r : References()) {
    if (r.kind != "lunar") continue;
    SCOPED_TRACE(std::to_string(r.year) + "-" + std::to_string(r.month) + "-" +
                 std::to_string(r.day));
    const Place& place = PlaceNamed(seen % 2 ? "Sydney" : "Paris");
    ++seen;
    const std::vector<Event> events = Search(place, r.year, r.month, r.day - 1, 3);
    const auto eclipses = Containing(events, "moon eclipse (umbral");
    ASSERT_EQ(eclipses.size(), 1u);
    const Event& e = eclipses[0];
    EXPECT_NEAR(Minutes(e.julianDay - r.julianDay), 0.0, 2.0) << e.text;
    EXPECT_EQ(e.text.rfind(r.fields[0], 0), 0u) << e.text;
    double umbral = 0, penumbral = 0;
    ASSERT_EQ(std::sscanf(e.text.c_str() + e.text.find("(umbral"),
                          "(umbral magnitude %lf, penumbral magnitude %lf", &umbral, &penumbral),
              2)
        << e.text;
    EXPECT_NEAR(umbral, std::stod(r.fields[1]), 0.01);
    EXPECT_NEAR(penumbral, std::stod(r.fields[2]), 0.01);
    const auto begins = Containing(events, "Moon eclipse (beginning)");
    const auto ends = Containing(events, "Moon eclipse (ending)");
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_LT(begins[0].julianDay, e.julianDay);
    EXPECT_GT(ends[0].julianDay, e.julianDay);
    (void)kinds;
  }
  EXPECT_GE(seen, 20);
}

// Solar eclipses at a place: the contacts of the discs within a minute, the
// greatest eclipse within two, the kind and magnitude from the radii, and
// every line of an eclipse with the Sun below the horizon marked as such.
TEST_F(Almanac, SolarEclipsesAtThePlace) {
  int seen = 0;
  for (const Reference& r : References()) {
    if (r.kind != "solar") continue;
    const Place& place = PlaceNamed(r.fields[0]);
    SCOPED_TRACE(std::string(place.name) + " " + std::to_string(r.year) + "-" +
                 std::to_string(r.month) + "-" + std::to_string(r.day));
    ++seen;
    const std::vector<Event> events = Search(place, r.year, r.month, r.day - 1, 3);
    const auto maximum = Containing(events, "solar eclipse (magnitude");
    const auto begins = Containing(events, "Solar eclipse (beginning)");
    const auto ends = Containing(events, "Solar eclipse (ending)");
    ASSERT_EQ(maximum.size(), 1u);
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    const Event& e = maximum[0];
    EXPECT_NEAR(Minutes(e.julianDay - r.julianDay), 0.0, 2.0) << e.text;
    EXPECT_EQ(e.text.rfind(r.fields[1] + " solar eclipse", 0), 0u) << e.text;
    double magnitude = 0;
    ASSERT_EQ(std::sscanf(e.text.c_str() + e.text.find("(magnitude"), "(magnitude %lf", &magnitude),
              1);
    EXPECT_NEAR(magnitude, std::stod(r.fields[2]), 0.003);
    // Contacts: "contacts=BEGIN,END".
    const std::string contacts = r.fields[4].substr(r.fields[4].find('=') + 1);
    int y, mo, d, h, mi;
    double s;
    std::sscanf(contacts.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    EXPECT_NEAR(Minutes(begins[0].julianDay - JulianDayOf(y, mo, d, h, mi, s)), 0.0, 1.0);
    std::sscanf(contacts.c_str() + contacts.find(',') + 1, "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h,
                &mi, &s);
    EXPECT_NEAR(Minutes(ends[0].julianDay - JulianDayOf(y, mo, d, h, mi, s)), 0.0, 1.0);
    // The greatest eclipse with the Sun below the horizon (Paris 2024,
    // Sydney 2025) says so; and one in the sky does not.
    const double altitude = std::stod(r.fields[3].substr(4));
    const bool marked = e.text.find("Impossible to see it") != std::string::npos;
    if (altitude < -3) {
      EXPECT_TRUE(marked) << e.text;
      EXPECT_NE(begins[0].text.find("Impossible to see it"), std::string::npos);
    } else if (altitude > 3) {
      EXPECT_FALSE(marked) << e.text;
    }
  }
  EXPECT_GE(seen, 7);
}

// Nothing lost: every least separation of a Moon-planet pair in a month (two
// with Mars in October 2008), the approach of day 1 not blocked by one seen
// while warming up (Saturn, July 1979), and occultations however short
// (Neptune for 7 minutes from Bordeaux on 2008-10-10), each contact within a
// minute.
TEST_F(Almanac, NothingLost) {
  struct Case {
    const char* place;
    int year, month;
    const char* planet;
  };
  const Case cases[] = {
      {"Bordeaux", 2008, 10, "Mars"},    {"Bordeaux", 1979, 7, "Saturn"},
      {"Bordeaux", 2008, 10, "Neptune"}, {"Paris", 2008, 10, "Neptune"},
      {"Paris", 2024, 9, "Neptune"},     {"Paris", 2024, 11, "Neptune"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.planet + " " + std::to_string(c.year) + "-" +
                 std::to_string(c.month));
    const std::vector<Event>& events = MonthAt(PlaceNamed(c.place), c.year, c.month);
    int approaches = 0, contacts = 0;
    for (const Reference& r : References()) {
      if (r.year != c.year || r.month != c.month || r.fields.size() < 2 || r.fields[0] != c.place ||
          r.fields[1] != c.planet)
        continue;
      std::string fragment;
      if (r.kind == "approach" && std::stod(r.fields[2]) > 0.3) {
        fragment = std::string(c.planet) + " passes ";
        ++approaches;
      } else if (r.kind == "occult") {
        fragment = std::string("Moon occults ") + c.planet +
                   (r.fields[2] == "begins" ? " (beginning)" : " (ending)");
        ++contacts;
      } else {
        continue;
      }
      const auto found = Containing(events, fragment);
      const Event* nearest = nullptr;
      for (const Event& e : found) {
        if (!nearest ||
            std::fabs(e.julianDay - r.julianDay) < std::fabs(nearest->julianDay - r.julianDay))
          nearest = &e;
      }
      ASSERT_NE(nearest, nullptr) << fragment;
      EXPECT_NEAR(Minutes(nearest->julianDay - r.julianDay), 0.0, r.kind == "occult" ? 1.0 : 5.0)
          << nearest->text;
    }
    EXPECT_EQ(Containing(events, std::string(c.planet) + " passes ").size(),
              static_cast<size_t>(approaches));
    EXPECT_EQ(Containing(events, std::string("Moon occults ") + c.planet).size(),
              static_cast<size_t>(contacts));
  }
}

// Rise, transit and set on each UT day against DE405: the midnight Sun's
// transit at Troms\xc3\xb8 (no rise, no set), the Moon at 69.6 degrees north
// setting and rising again within two hours, and ordinary days at Paris and
// Sydney; the Sun within a minute, the Moon within two, nothing false and
// nothing missing.
TEST_F(Almanac, RiseTransitSet) {
  struct Span {
    const char* place;
    const char* body;
    int year, month, day, days;
  };
  const Span spans[] = {
      {"Tromso", "Sun", 2024, 6, 1, 3},  {"Tromso", "Sun", 2024, 5, 1, 22},
      {"Sydney", "Sun", 2024, 6, 1, 3},  {"Tromso", "Moon", 2024, 6, 1, 14},
      {"Paris", "Moon", 2024, 3, 1, 10},
  };
  for (const Span& sp : spans) {
    SCOPED_TRACE(std::string(sp.place) + " " + sp.body + " " + std::to_string(sp.month));
    const Place& place = PlaceNamed(sp.place);
    SkyState s;
    s.latitude = place.latitude * SkyState::degToRad;
    s.longitude = -place.eastLongitude * SkyState::degToRad;
    UpdateObserverTerms(s);
    s.planetLibrary = Theory();
    const EphemerisSpan span{sp.year, sp.month, sp.day, sp.days, true};
    const EphemerisDays days = SearchEphemerisEvents(s, span);
    const std::string prefix = std::string(sp.body) + "\t     rise : ";
    for (int d = 1; d <= sp.days; ++d) {
      const CalendarDay c = SpanDay(span, d);
      const std::string& text = days.dayTexts[static_cast<size_t>(d)];
      const size_t at = text.find(prefix);
      ASSERT_NE(at, std::string::npos);
      // Minutes of the day of rise, transit and set; -1 for "-------".
      int ours[3] = {-1, -1, -1};
      const char* names[3] = {"rise : ", "transit : ", "set : "};
      for (int k = 0; k < 3; ++k) {
        const size_t field = text.find(names[k], at) + std::string(names[k]).size();
        int h = 0, m = 0;
        if (std::sscanf(text.c_str() + field, "%2d:%2d", &h, &m) == 2) ours[k] = h * 60 + m;
      }
      // DE405's events of the day; near the polar circles a day may hold two
      // rises (00:06 and 23:58), of which the line gives one.
      std::vector<int> theirs[3];
      for (const Reference& r : References()) {
        if (r.fields.size() < 2 || r.fields[0] != sp.place || r.fields[1] != sp.body ||
            r.year != c.year || r.month != c.month || r.day != c.day)
          continue;
        const int k = r.kind == "rise" ? 0 : r.kind == "transit" ? 1 : r.kind == "set" ? 2 : -1;
        if (k < 0) continue;
        theirs[k].push_back(static_cast<int>(
            std::lround(Minutes(r.julianDay - CalendarToJulianDay(c.year, c.month, c.day, 0.0)))));
      }
      for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(std::string(names[k]) + "on " + std::to_string(c.day));
        if (theirs[k].empty()) {
          EXPECT_EQ(ours[k], -1);
          continue;
        }
        int nearest = theirs[k][0];
        for (int m : theirs[k])
          if (std::abs(m - ours[k]) < std::abs(nearest - ours[k])) nearest = m;
        ASSERT_GE(ours[k], 0);
        EXPECT_NEAR(ours[k], nearest, std::string(sp.body) == "Moon" ? 2 : 1);
      }
    }
  }
}

// The same months to the second: every line of the minute's texts, in the
// same order with the same words, at most half a minute from its minute;
// the Moon's phases and the equinoxes within 20 seconds of DE405's instants.
TEST_F(Almanac, TimesToTheSecond) {
  struct Month {
    int year, month;
  };
  const Month months[] = {{2024, 3}, {2024, 9}};
  const Place& place = PlaceNamed("Bordeaux");
  for (const Month& mo : months) {
    SCOPED_TRACE(std::to_string(mo.year) + "-" + std::to_string(mo.month));
    const std::vector<Event>& minutes = MonthAt(place, mo.year, mo.month);
    const std::vector<Event> seconds =
        Search(place, mo.year, mo.month, 1, EphemerisMonthLength(mo.year, mo.month), true);
    ASSERT_EQ(seconds.size(), minutes.size());
    for (size_t i = 0; i < seconds.size(); ++i) {
      EXPECT_EQ(seconds[i].text, minutes[i].text);
      EXPECT_LE(std::fabs(Minutes(seconds[i].julianDay - minutes[i].julianDay)), 0.51)
          << seconds[i].text;
    }
    int checked = 0;
    for (const Reference& r : References()) {
      if (r.year != mo.year || r.month != mo.month) continue;
      if (r.kind != "phase" && r.kind != "season") continue;
      const Event* nearest = nullptr;
      const std::vector<Event> candidates = Containing(seconds, Fragment(r));
      for (const Event& e : candidates)
        if (!nearest ||
            std::fabs(e.julianDay - r.julianDay) < std::fabs(nearest->julianDay - r.julianDay))
          nearest = &e;
      ASSERT_NE(nearest, nullptr) << Fragment(r);
      EXPECT_NEAR((nearest->julianDay - r.julianDay) * 86400.0, 0.0, 20.0) << nearest->text;
      ++checked;
    }
    EXPECT_EQ(checked, 5);  // four phases and the equinox
  }
}

// A span cut through an eclipse: the partial lunar eclipse of 2019 July 16
// ends at 00h17 UT on the 17th. An eclipse prints its lines only with its
// greatest: the 16th alone has the beginning and the greatest, the 17th
// alone no ending without its eclipse, both days all three lines.
TEST_F(Almanac, EclipseCutByTheSpan) {
  const struct {
    int day, days;
    std::vector<std::string> lines;
  } cases[] = {
      {16, 1, {"Moon eclipse (beginning).", "Partial moon eclipse"}},
      {17, 1, {}},
      {16, 2, {"Moon eclipse (beginning).", "Partial moon eclipse", "Moon eclipse (ending)."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " + " + std::to_string(c.days));
    std::vector<std::string> eclipse;
    for (const Event& e : Search(PlaceNamed("Paris"), 2019, 7, c.day, c.days))
      if (e.text.find("eclipse") != std::string::npos) eclipse.push_back(e.text);
    ASSERT_EQ(eclipse.size(), c.lines.size());
    for (size_t i = 0; i < eclipse.size(); ++i)
      EXPECT_EQ(eclipse[i].rfind(c.lines[i], 0), 0u) << eclipse[i];
  }
}

}  // namespace
}  // namespace orbisto
