#include "objects/ephemeris_search.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "catalogs/generated/constellation_tables.h"
#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "objects/formatting.h"
#include "objects/rise_set.h"

namespace orbisto {

namespace {

using units::kPi;
using units::kRadToDeg;
constexpr int kMinutesPerDay = 1440;

enum Text : int {
  kNewMoon = 2000,
  kFirstQuarter = 2001,
  kFullMoon = 2002,
  kLastQuarter = 2003,
  kPasses = 2004,
  kInferior = 2008,
  kSuperior = 2009,
  kConjunction = 2010,
  kConjunctionAtZero = 2011,
  kOpposition = 2012,
  kOccults = 2013,
  kNotVisible = 2014,
  kAutumnEquinox = 2015,
  kWinterSolstice = 2016,
  kSpringEquinox = 2017,
  kSummerSolstice = 2018,
  kGreatestElongation = 2019,
  kOneAstronomicalUnit = 2020,
  kPerihelion = 2021,
  kAphelion = 2022,
  kNearestApproach = 2023,
  kPartial = 2024,
  kTotal = 2025,
  kSolarEclipse = 2026,
  kLunarEclipse = 2027,
  kOccultationBegins = 2070,
  kOccultationEnds = 2071,
  kSolarEclipseBegins = 2072,
  kSolarEclipseEnds = 2073,
  kRiseSetLine = 2100,
  kSunRiseSetLine = 2101
};

constexpr const char* kTimePrefix = "%02.0fh%02.0f\t";
constexpr const char* kEast = "East";
constexpr const char* kWest = "West";
constexpr const char* kAdjectiveEnding = "ern";

// The bodies whose close approaches are reported, and the planets.
constexpr int kPairBodies[] = {kMercury, kVenus, kMars, kJupiter, kSaturn, kMoon};
constexpr int kPairBodyCount = 6;
constexpr int kPairCount = kPairBodyCount * (kPairBodyCount - 1) / 2;
constexpr int kPlanets[] = {kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto};
constexpr int kPlanetCount = 8;

// The separation before any sample of a pass: larger than any real one, so
// no least separation can be seen before two real samples.
constexpr double kNoSeparation = 100000.0;

struct FixedDate {
  int month, day, text;
};
constexpr FixedDate kFixedCalendar[] = {
    {1, 3, 2032},   {1, 18, 2033},  {1, 19, 2034},  {2, 7, 2035},   {2, 16, 2037},  {2, 24, 2038},
    {3, 11, 2039},  {3, 24, 2040},  {4, 18, 2041},  {4, 22, 2042},  {5, 14, 2043},  {6, 22, 2044},
    {6, 27, 2045},  {7, 10, 2046},  {7, 20, 2047},  {8, 10, 2048},  {8, 12, 2049},  {8, 18, 2050},
    {8, 20, 2051},  {8, 25, 2052},  {9, 8, 2053},   {9, 16, 2054},  {9, 20, 2055},  {9, 27, 2056},
    {10, 8, 2057},  {10, 18, 2058}, {10, 21, 2059}, {10, 31, 2060}, {11, 5, 2061},  {11, 12, 2062},
    {11, 17, 2063}, {11, 23, 2064}, {12, 12, 2065}, {12, 14, 2066}, {12, 18, 2067},
};

// Angular distance in degrees as the program measures it for events: the
// right-ascension difference (folded to at most 180 degrees) and the
// declination difference combined without the cosine of the declination.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  double dRa = NormalizeAngle(ra1 - ra2) * kRadToDeg;
  if (dRa > 180.0) dRa = 360.0 - dRa;
  const double dDec = (dec1 - dec2) * kRadToDeg;
  return std::sqrt(dRa * dRa + dDec * dDec);
}

double Separation(const BodyState& a, const BodyState& b) {
  return Separation(a.rightAscension, a.declination, b.rightAscension, b.declination);
}

// Every quantity the tests compare from one sample to the next.
struct Sample {
  double phase = 0;
  double pair[kPairCount] = {};
  double helioDifference[kPlanetCount] = {};  // degrees, 0..360
  double earthLongitude = 0;                  // degrees
  double elongation[2] = {};                  // Mercury, Venus, degrees
  double sunDistance = 0;                     // AU
  double delta[kPlanetCount] = {};            // AU
  double occultation[kPlanetCount] = {};      // separation from the Moon, degrees
  double moonRadius = 0;
  double solar = 0, solarRadii = 0;  // Sun-Moon separation, sum of radii
  double lunar = 0;                  // Moon from the anti-Sun
  double moonAltitude = 0;
};

Sample Measure(const SkyState& s) {
  Sample q;
  const BodyState* b = s.bodies;
  const double d = (s.earthLongitude - b[kMoon].eclipticLongitude) / kPi;
  q.phase = d >= 0 ? 1.0 - d : -1.0 - d;
  int k = 0;
  for (int i = 0; i < kPairBodyCount; ++i)
    for (int j = i + 1; j < kPairBodyCount; ++j)
      q.pair[k++] = Separation(b[kPairBodies[i]], b[kPairBodies[j]]);
  for (int p = 0; p < kPlanetCount; ++p) {
    const BodyState& planet = b[kPlanets[p]];
    q.helioDifference[p] = NormalizeAngle(planet.helioLongitude - s.earthLongitude) * kRadToDeg;
    q.delta[p] = planet.distance;
    q.occultation[p] = Separation(b[kMoon], planet);
  }
  q.earthLongitude = NormalizeAngle(s.earthLongitude) * kRadToDeg;
  q.elongation[0] = b[kMercury].elongation * kRadToDeg;
  q.elongation[1] = b[kVenus].elongation * kRadToDeg;
  q.sunDistance = b[kSun].distance;
  q.moonRadius = b[kMoon].apparentDiameter * kRadToDeg / 2.0;
  q.solar = Separation(b[kSun], b[kMoon]);
  q.solarRadii = (b[kSun].apparentDiameter + b[kMoon].apparentDiameter) * kRadToDeg / 2.0;
  // The Earth's shadow is centred on the point opposite the Sun as seen from
  // the Earth's centre, and a lunar eclipse happens at one instant for every
  // observer: geocentric places, so that the observer's parallax (up to a
  // degree) neither shifts the maximum nor hides a partial eclipse.
  q.lunar = Separation(NormalizeAngle(b[kSun].geoRightAscension + kPi), -b[kSun].geoDeclination,
                       b[kMoon].geoRightAscension, b[kMoon].geoDeclination);
  q.moonAltitude = b[kMoon].altitude;
  return q;
}

// A least value has just passed: the quantity fell to the previous sample and
// rose since. Both comparisons are needed: where sampling starts on a
// quantity that is already growing, the growth alone is no minimum.
bool Minimum(double before, double previous, double now) {
  return previous < before && now > previous;
}
bool Maximum(double before, double previous, double now) {
  return previous > before && now < previous;
}

// How wide an event flags the hours before it for the minute pass.
enum class Flag { kNone, kCrossing, kTurn };

class Search {
 public:
  Search(const SkyState& sky, const EphemerisSpan& span, const EphemerisControl& control)
      : s_(sky), span_(span), control_(control) {
    // The copy shares nothing the search writes with the caller: the sky
    // state holds no catalogue or view, and a copied state has a planetary
    // theory of its own where the theory keeps a cache (TheoryHandle).
    s_.comets.clear();
    s_.asteroids.clear();
    s_.ephemerisRunning = true;  // no satellites
    s_.timeZoneHours = 0.0;      // every time in UT
    s_.telescope = {};
    firstDay0h_ = CalendarToJulianDay(span.year, span.month, span.day, 0.0) - 1.0;
    // Day indices -1 .. days + 1 (warm-up minutes before day 0, the minute
    // after the span's last hour).
    for (int d = -1; d <= span.days + 1; ++d) {
      const CalendarDateTime c = JulianDayToCalendar(firstDay0h_ + d + 0.5, 0.0);
      dates_.push_back({c.year, c.month, c.day});
    }
    days_.dayTexts.assign(static_cast<size_t>(span.days) + 1, std::string());
    hourFlags_.assign(static_cast<size_t>(span.days) + 1, std::array<bool, 24>{});
  }

  EphemerisDays Run() {
    for (pass_ = 0; pass_ < 2 && !days_.stopped; ++pass_) {
      const auto start = std::chrono::steady_clock::now();
      ResetPass();
      if (pass_ == 0)
        HourPass();
      else
        MinutePass();
      days_.seconds[pass_] = SecondsSince(start);
    }
    if (!days_.stopped) {
      pass_ = 2;
      const auto start = std::chrono::steady_clock::now();
      AppendDailyLines();
      days_.seconds[2] = SecondsSince(start);
    }
    return std::move(days_);
  }

 private:
  struct Date {
    int year, month, day;
  };

  // The time and the bodies (no satellites) at a minute counted from 0 h UT of
  // day index 0 (negative minutes fall on the day before).
  void ComputeAt(long minute) {
    const long dayIndex = FloorDiv(minute, kMinutesPerDay);
    const long ofDay = minute - dayIndex * kMinutesPerDay;
    const Date& date = dates_[static_cast<size_t>(dayIndex + 1)];
    s_.year = date.year;
    s_.month = date.month;
    s_.day = date.day;
    s_.hour = static_cast<double>(ofDay / 60);
    s_.minute = static_cast<double>(ofDay % 60);
    s_.second = 0.0;
    ComputeTimeAndBodies(s_);
    ++days_.samples[pass_];
  }

  static double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  static long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

  void ResetPass() {
    for (double& p : previous_.pair) p = kNoSeparation;
    for (double& p : before_.pair) p = kNoSeparation;
    for (bool& b : pairBlocked_) b = false;
    perihelionDone_ = aphelionDone_ = solarDone_ = lunarDone_ = false;
    for (bool& b : elongationDone_) b = false;
    for (bool& b : nearestDone_) b = false;
    for (bool& b : occultationDone_) b = false;
  }

  // Samples a minute: its quantities become the previous ones; the tests run
  // on it unless it only warms up the history.
  void Take(long minute, bool test) {
    ComputeAt(minute);
    const struct Sample now = Measure(s_);
    if (test) Tests(minute, now);
    before_ = previous_;
    previous_ = now;
  }

  // Pass 0: every whole hour of day indices 0..N, after two hours of warm-up.
  void HourPass() {
    Take(-120, false);
    Take(-60, false);
    for (int d = 0; d <= span_.days; ++d) {
      for (int h = 0; h < 24; ++h) Take((static_cast<long>(d) * 24 + h) * 60, true);
      if (StopRequested()) return;
    }
  }

  // Pass 1: every minute of the flagged hours and the minute after each run
  // of them (a crossing in the last minute of an hour is first seen there),
  // each run preceded by two minutes of warm-up.
  void MinutePass() {
    for (std::string& t : days_.dayTexts) t.clear();
    const long total = (static_cast<long>(span_.days) + 1) * kMinutesPerDay;
    std::vector<bool> sampled(static_cast<size_t>(total) + 1, false);
    for (int d = 0; d <= span_.days; ++d)
      for (int h = 0; h < 24; ++h)
        if (hourFlags_[d][h]) {
          const long first = (static_cast<long>(d) * 24 + h) * 60;
          for (long m = first; m <= first + 60; ++m) sampled[static_cast<size_t>(m)] = true;
        }
    int dayDone = -1;
    for (long m = 0; m <= total; ++m) {
      const int day = static_cast<int>(m / kMinutesPerDay);
      // The end of each day index (its last minute sampled or not).
      while (dayDone < day - 1) {
        ++dayDone;
        if (StopRequested()) return;
      }
      if (!sampled[static_cast<size_t>(m)]) continue;
      if (m == 0 || !sampled[static_cast<size_t>(m - 1)]) {
        Take(m - 2, false);
        Take(m - 1, false);
      }
      if (m % 60 == 0 && control_.progress)
        control_.progress(std::min(100, day * 100 / span_.days));
      Take(m, true);
    }
    if (StopRequested()) return;
  }

  bool StopRequested() {
    if (control_.stop && control_.stop->load()) days_.stopped = true;
    return days_.stopped;
  }

  // Writes a line at the minute of a sample and flags the hours before it in
  // pass 0 (day index 0 never flags). A line past the span is dropped: its
  // event happened after the last day.
  void Write(long minute, const std::string& line, Flag flag) {
    if (line.empty()) return;
    const int day = static_cast<int>(minute / kMinutesPerDay);
    if (day <= span_.days) days_.dayTexts[static_cast<size_t>(day)] += line;
    if (pass_ != 0 || day < 1 || flag == Flag::kNone) return;
    const long hour = minute / 60;
    if (flag == Flag::kCrossing) {
      FlagHour(hour - 1);
    } else {
      // The turn lies between the sample two hours back and this one.
      for (long h = hour - 2; h <= hour + 1; ++h) FlagHour(h);
    }
  }

  void FlagHour(long hourOfSpan) {
    if (hourOfSpan < 0) return;
    const long day = hourOfSpan / 24;
    if (day > span_.days) return;
    hourFlags_[static_cast<size_t>(day)][static_cast<size_t>(hourOfSpan % 24)] = true;
  }

  std::string Prefix(long minute) const {
    const long ofDay = minute % kMinutesPerDay;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, kTimePrefix, static_cast<double>(ofDay / 60),
                  static_cast<double>(ofDay % 60));
    return buffer;
  }

  void Tests(long minute, const struct Sample& q) {
    const long ofDay = minute % kMinutesPerDay;
    const double hh = static_cast<double>(ofDay / 60), mm = static_cast<double>(ofDay % 60);
    const struct Sample& p = previous_;
    const struct Sample& b = before_;

    // 1. Moon phases.
    if (p.phase < 0 && q.phase >= 0) Write(minute, StrFormat(kNewMoon, hh, mm), Flag::kCrossing);
    if (p.phase < 0.5 && q.phase >= 0.5)
      Write(minute, StrFormat(kFirstQuarter, hh, mm), Flag::kCrossing);
    if (p.phase >= 0.9 && q.phase < -0.9)
      Write(minute, StrFormat(kFullMoon, hh, mm), Flag::kCrossing);
    if (p.phase < -0.5 && q.phase >= -0.5)
      Write(minute, StrFormat(kLastQuarter, hh, mm), Flag::kCrossing);

    // 2. Close approaches of pairs, each once per pass.
    int k = 0;
    for (int i = 0; i < kPairBodyCount; ++i)
      for (int j = i + 1; j < kPairBodyCount; ++j, ++k) {
        const double sep = q.pair[k];
        if (pairBlocked_[k] || !(sep < 10.0 && Minimum(b.pair[k], p.pair[k], sep))) continue;
        const bool withMoon = kPairBodies[j] == kMoon;
        if (withMoon && sep <= 0.25) continue;  // the occultation test reports it
        Write(minute,
              StrFormat(kPasses, hh, mm, kPlanetNames[kPairBodies[i]], sep,
                        kPlanetNames[kPairBodies[j]]),
              Flag::kTurn);
        pairBlocked_[k] = true;
      }

    // 3. Conjunctions with the Sun and oppositions.
    for (int n = 0; n < kPlanetCount; ++n) {
      const int body = kPlanets[n];
      const double was = p.helioDifference[n], is = q.helioDifference[n];
      const bool inner = body == kMercury || body == kVenus;
      const char* adjective =
          inner ? Str(s_.bodies[body].distance < s_.bodies[kSun].distance ? kInferior : kSuperior)
                      .c_str()
                : "";
      if ((was < 180.0) != (is < 180.0) && std::fabs(is - 180.0) < 20.0)
        Write(minute, StrFormat(kConjunction, hh, mm, kPlanetNames[body], adjective),
              Flag::kCrossing);
      if ((was < 1.0 && is >= 359.0) || (was >= 359.0 && is < 1.0)) {
        if (inner)
          Write(minute, StrFormat(kConjunctionAtZero, hh, mm, kPlanetNames[body], adjective),
                Flag::kCrossing);
        else
          Write(minute, Prefix(minute) + kPlanetNames[body] + Str(kOpposition), Flag::kTurn);
      }
    }

    // 4. Occultations by the Moon.
    const bool moonDown = q.moonAltitude <= 0;
    for (int n = 0; n < kPlanetCount; ++n) {
      const char* name = kPlanetNames[kPlanets[n]];
      const double sep = q.occultation[n], r = q.moonRadius;
      if (sep <= r && p.occultation[n] > r)
        Write(minute, StrFormat(kOccultationBegins, hh, mm, name) + "\r\n", Flag::kNone);
      if (sep >= r && p.occultation[n] < r)
        Write(minute, StrFormat(kOccultationEnds, hh, mm, name) + "\r\n", Flag::kNone);
      if (pass_ == 0 && !occultationDone_[n] && sep < r) {
        occultationDone_[n] = true;
        Write(minute,
              StrFormat(kOccults, hh, mm, name) + (moonDown ? Str(kNotVisible) : "") + "\r\n",
              Flag::kTurn);
      }
    }

    // 5. Equinoxes and solstices from the Earth's heliocentric longitude.
    const double wasL = p.earthLongitude, isL = q.earthLongitude;
    if (isL <= 1.0 && wasL > 359.0)
      Write(minute, StrFormat(kAutumnEquinox, hh, mm), Flag::kCrossing);
    if (wasL < 90.0 && 90.0 <= isL)
      Write(minute, StrFormat(kWinterSolstice, hh, mm), Flag::kCrossing);
    if (wasL < 180.0 && 180.0 <= isL)
      Write(minute, StrFormat(kSpringEquinox, hh, mm), Flag::kCrossing);
    if (wasL < 270.0 && 270.0 <= isL)
      Write(minute, StrFormat(kSummerSolstice, hh, mm), Flag::kCrossing);

    // 6. Greatest elongations of Mercury and Venus, once per pass each.
    for (int n = 0; n < 2; ++n) {
      const double e = q.elongation[n];
      if (elongationDone_[n] || !(e > 10.0 && Maximum(b.elongation[n], p.elongation[n], e)))
        continue;
      elongationDone_[n] = true;
      const int body = n == 0 ? kMercury : kVenus;
      // East of the Sun: the planet's longitude ahead of the Sun's, across 0.
      const double ahead =
          NormalizeAngle(s_.bodies[body].eclipticLongitude - (s_.earthLongitude + kPi));
      const std::string side = std::string(ahead < kPi ? kEast : kWest) + kAdjectiveEnding;
      Write(minute, StrFormat(kGreatestElongation, hh, mm, kPlanetNames[body], side.c_str(), e),
            Flag::kTurn);
    }

    // 7. The Earth's distance from the Sun.
    const double wasR = p.sunDistance, isR = q.sunDistance;
    if (wasR > 0 && (wasR < 1.0) != (isR < 1.0))
      Write(minute, StrFormat(kOneAstronomicalUnit, hh, mm), Flag::kCrossing);
    if (!perihelionDone_ && Minimum(b.sunDistance, wasR, isR)) {
      perihelionDone_ = true;
      Write(minute, StrFormat(kPerihelion, hh, mm, isR * units::kKmPerAu), Flag::kTurn);
    }
    if (!aphelionDone_ && b.sunDistance > 0 && Maximum(b.sunDistance, wasR, isR)) {
      aphelionDone_ = true;
      Write(minute, StrFormat(kAphelion, hh, mm, isR * units::kKmPerAu), Flag::kTurn);
    }

    // 8. Nearest approach of each planet to the Earth.
    for (int n = 0; n < kPlanetCount; ++n) {
      const double delta = q.delta[n];
      if (nearestDone_[n] || !Minimum(b.delta[n], p.delta[n], delta)) continue;
      nearestDone_[n] = true;
      Write(minute,
            StrFormat(kNearestApproach, hh, mm, kPlanetNames[kPlanets[n]], delta,
                      delta * units::kMillionKmPerAu),
            Flag::kTurn);
    }

    // 9. Solar eclipse.
    if (q.solar <= q.solarRadii && p.solar > q.solarRadii)
      Write(minute, StrFormat(kSolarEclipseBegins, hh, mm) + "\r\n", Flag::kNone);
    if (q.solar >= q.solarRadii && p.solar < q.solarRadii)
      Write(minute, StrFormat(kSolarEclipseEnds, hh, mm) + "\r\n", Flag::kNone);
    if (!solarDone_ && q.solar < 0.5 && Minimum(b.solar, p.solar, q.solar)) {
      solarDone_ = true;
      Write(minute,
            StrFormat(kSolarEclipse, hh, mm, Str(q.solar < 0.07 ? kTotal : kPartial).c_str(),
                      q.solar) +
                (moonDown ? Str(kNotVisible) : "") + "\r\n",
            Flag::kTurn);
    }

    // 10. Lunar eclipse.
    if (!lunarDone_ && q.lunar < 0.9 && Minimum(b.lunar, p.lunar, q.lunar)) {
      lunarDone_ = true;
      Write(minute,
            StrFormat(kLunarEclipse, hh, mm, Str(q.lunar < 0.5 ? kTotal : kPartial).c_str(),
                      q.lunar) +
                (moonDown ? Str(kNotVisible) : "") + "\r\n",
            Flag::kTurn);
    }
  }

  // The fixed calendar and, on request, the rise, transit and set of each
  // body, at 12:00 UT of each day.
  void AppendDailyLines() {
    for (int d = 1; d <= span_.days; ++d) {
      std::string& text = days_.dayTexts[static_cast<size_t>(d)];
      const Date& date = dates_[static_cast<size_t>(d + 1)];
      text += FixedCalendarLine(date.month, date.day);
      if (!span_.riseSetLines) continue;
      ComputeAt((static_cast<long>(d) * 24 + 12) * 60);
      for (int n = 0; n < kPlanetCount; ++n) {
        const BodyState& b = s_.bodies[kPlanets[n]];
        RiseTransitSetTimes t;
        FixedRiseTransitSet(s_, b.rightAscension, b.declination, kSinStandardAltitude, t);
        text += RiseSetLine(kPlanetNames[kPlanets[n]], t);
      }
      RiseTransitSetTimes moon;
      MoonRiseTransitSet(s_, moon);
      text += RiseSetLine(kPlanetNames[kMoon], moon);
      RiseTransitSetTimes sun;
      FixedRiseTransitSet(s_, s_.bodies[kSun].rightAscension, s_.bodies[kSun].declination,
                          kSinSunStandardAltitude, sun);
      text += RiseSetLine(nullptr, sun);
    }
  }

  static std::string RiseSetLine(const char* name, const RiseTransitSetTimes& t) {
    auto time = [](double angle) {
      return FormatTimeOfDay(angle == kNoEvent ? kNoEventDegrees : angle * kRadToDeg, true);
    };
    const std::string rise = time(t.rise), transit = time(t.transit), set = time(t.set);
    return name ? StrFormat(kRiseSetLine, name, rise.c_str(), transit.c_str(), set.c_str())
                : StrFormat(kSunRiseSetLine, rise.c_str(), transit.c_str(), set.c_str());
  }

  SkyState s_;
  EphemerisSpan span_;
  const EphemerisControl& control_;
  double firstDay0h_ = 0;
  std::vector<Date> dates_;
  EphemerisDays days_;
  std::vector<std::array<bool, 24>> hourFlags_;
  int pass_ = 0;
  struct Sample previous_, before_;
  bool pairBlocked_[kPairCount] = {};
  bool perihelionDone_ = false, aphelionDone_ = false, solarDone_ = false, lunarDone_ = false;
  bool elongationDone_[2] = {};
  bool nearestDone_[kPlanetCount] = {};
  bool occultationDone_[kPlanetCount] = {};
};

}  // namespace

EphemerisDays SearchEphemerisEvents(const SkyState& sky, const EphemerisSpan& span,
                                    const EphemerisControl& control) {
  if (span.days < 1 || !sky.planetLibrary) return {};
  return Search(sky, span, control).Run();
}

std::string FixedCalendarLine(int month, int day) {
  for (const FixedDate& f : kFixedCalendar)
    if (f.month == month && f.day == day) return Str(f.text);
  return {};
}

int EphemerisMonthLength(int year, int month) {
  const double first = CalendarToJulianDay(year, month, 1, 0.0);
  for (int step = 1; step <= 31; ++step)
    if (JulianDayToCalendar(first + step, 0.0).month != month) return step;
  return 31;
}

}  // namespace orbisto
