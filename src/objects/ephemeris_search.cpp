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
#include "objects/almanac_places.h"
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
  kAnnular = 60000,
  kPenumbral = 60001,
  kSolarEclipseAtMaximum = 60002,
  kLunarEclipseAtMaximum = 60003,
  kLunarEclipseBegins = 60004,
  kLunarEclipseEnds = 60005,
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
// How much nearer than the contact distance an hour is still flagged
// (degrees): the bound is exact for straight paths, and the Moon's path
// curves by far less than this in an hour.
constexpr double kContactMargin = 0.01;

struct FixedDate {
  int month, day, text;
};
// The meteor showers' maxima and activity periods follow the International
// Meteor Organization's working list (its yearly Meteor Shower Calendar):
// besides the older entries, the Eta Aquariids (May 6), the Southern Delta
// Aquariids and the Alpha Capricornids (July 30) and the Ursids (December 22).
// The Sun's entries are into the zodiacal constellations by their IAU
// boundaries. A date may hold several lines, in this order.
constexpr FixedDate kFixedCalendar[] = {
    {1, 3, 2032},   {1, 18, 2033},  {1, 19, 2034},   {2, 7, 2035},   {2, 16, 2037},  {2, 24, 2038},
    {3, 11, 2039},  {3, 24, 2040},  {4, 18, 2041},   {4, 22, 2042},  {5, 6, 60006},  {5, 14, 2043},
    {6, 22, 2044},  {6, 27, 2045},  {7, 10, 2046},   {7, 20, 2047},  {7, 30, 60007}, {7, 30, 60008},
    {8, 10, 2048},  {8, 12, 2049},  {8, 18, 2050},   {8, 20, 2051},  {8, 25, 2052},  {9, 8, 2053},
    {9, 16, 2054},  {9, 20, 2055},  {9, 27, 2056},   {10, 8, 2057},  {10, 18, 2058}, {10, 21, 2059},
    {10, 31, 2060}, {11, 5, 2061},  {11, 12, 2062},  {11, 17, 2063}, {11, 23, 2064}, {12, 12, 2065},
    {12, 14, 2066}, {12, 18, 2067}, {12, 22, 60009},
};

// The quantities of one sample, from the apparent places (degrees and AU).
struct Sample {
  double elongationOfMoon = 0;  // Moon's apparent longitude less the Sun's, 0..360
  double sunLongitude = 0;      // the Sun's apparent longitude, 0..360
  double pair[kPairCount] = {};
  double fromSun[kPlanetCount] = {};      // planet's apparent longitude less the Sun's, 0..360
  double elongation[2] = {};              // Mercury, Venus: angle from the Sun
  double sunDistance = 0;                 // AU
  double delta[kPlanetCount] = {};        // AU
  double occultation[kPlanetCount] = {};  // topocentric separation from the Moon
  double moonRadius = 0, sunRadius = 0;   // topocentric semi-diameters
  double solar = 0;                       // topocentric Sun-Moon separation
  double lunar = 0;  // geocentric Moon from the shadow's axis (the point opposite the Sun)
  double umbra = 0, penumbra = 0, moonGeoRadius = 0;  // shadow radii at the Moon, its semi-diameter
  double moonAltitude = 0, sunAltitude = 0;           // topocentric, without refraction
  // Where the bodies stand, for the bounds of the hour pass (radians).
  double moonRa = 0, moonDec = 0, sunRa = 0, sunDec = 0, planetRa[kPlanetCount] = {},
         planetDec[kPlanetCount] = {};
  double moonGeoRa = 0, moonGeoDec = 0, shadowRa = 0, shadowDec = 0;
};

double Degrees(double radians) { return radians * kRadToDeg; }

double TopoSeparation(const AlmanacPlace& a, const AlmanacPlace& b) {
  return Degrees(AngularSeparation(a.topoRightAscension, a.topoDeclination, b.topoRightAscension,
                                   b.topoDeclination));
}

// The Earth's shadow at the Moon's distance: the radii of the umbra and the
// penumbra from the Moon's and the Sun's horizontal parallaxes and the Sun's
// semi-diameter, enlarged by 1/50 for the atmosphere (Chauvenet's rule, as the
// Explanatory Supplement to the Astronomical Almanac has it).
constexpr double kShadowEnlargement = 1.02;
constexpr double kSunParallaxAtOneAu = 8.794 / 3600.0;  // degrees
constexpr double kEarthRadiusKm = 6378.14;

Sample Measure(const AlmanacPlaces& places) {
  Sample q;
  const AlmanacPlace* b = places.body;
  const AlmanacPlace& sun = b[kSun];
  const AlmanacPlace& moon = b[kMoon];
  q.sunLongitude = Degrees(sun.longitude);
  q.elongationOfMoon = Degrees(NormalizeAngle(moon.longitude - sun.longitude));
  int k = 0;
  for (int i = 0; i < kPairBodyCount; ++i)
    for (int j = i + 1; j < kPairBodyCount; ++j)
      q.pair[k++] = TopoSeparation(b[kPairBodies[i]], b[kPairBodies[j]]);
  for (int p = 0; p < kPlanetCount; ++p) {
    const AlmanacPlace& planet = b[kPlanets[p]];
    q.fromSun[p] = Degrees(NormalizeAngle(planet.longitude - sun.longitude));
    q.delta[p] = planet.distance;
    q.occultation[p] = TopoSeparation(moon, planet);
    q.planetRa[p] = planet.topoRightAscension;
    q.planetDec[p] = planet.topoDeclination;
  }
  for (int n = 0; n < 2; ++n) {
    const AlmanacPlace& planet = b[n == 0 ? kMercury : kVenus];
    q.elongation[n] = Degrees(AngularSeparation(planet.rightAscension, planet.declination,
                                                sun.rightAscension, sun.declination));
  }
  q.sunDistance = sun.distance;
  q.moonRadius = Degrees(moon.radius);
  q.sunRadius = Degrees(sun.radius);
  q.solar = TopoSeparation(sun, moon);
  // The shadow is centred on the point opposite the Sun as seen from the
  // Earth's centre: a lunar eclipse is one instant for every observer.
  q.shadowRa = NormalizeAngle(sun.rightAscension + kPi);
  q.shadowDec = -sun.declination;
  q.moonGeoRa = moon.rightAscension;
  q.moonGeoDec = moon.declination;
  q.lunar = Degrees(AngularSeparation(q.shadowRa, q.shadowDec, q.moonGeoRa, q.moonGeoDec));
  const double moonParallax =
      Degrees(std::asin(kEarthRadiusKm / (moon.distance * units::kKmPerAu)));
  const double sunParallax = kSunParallaxAtOneAu / sun.distance;
  const double sunRadius = Degrees(std::asin(695700.0 / (sun.distance * units::kKmPerAu)));
  // The Earth's mean radius at the eclipse latitudes (0.998340 of the equatorial).
  const double earthParallax = 0.998340 * moonParallax;
  q.umbra = kShadowEnlargement * (earthParallax + sunParallax - sunRadius);
  q.penumbra = kShadowEnlargement * (earthParallax + sunParallax + sunRadius);
  q.moonGeoRadius = Degrees(std::asin(0.2725076 * std::sin(moonParallax * units::kDegToRad)));
  q.moonAltitude = Degrees(moon.altitude);
  q.sunAltitude = Degrees(sun.altitude);
  q.moonRa = moon.topoRightAscension;
  q.moonDec = moon.topoDeclination;
  q.sunRa = sun.topoRightAscension;
  q.sunDec = sun.topoDeclination;
  return q;
}

// Above the horizon for the observer: the upper limb over the standard
// refraction at the horizon (34').
bool Visible(double altitude, double radius) { return altitude + radius + 34.0 / 60.0 > 0; }

// A least value has just passed: the quantity fell to the previous sample and
// rose since. Both comparisons are needed: where sampling starts on a
// quantity that is already growing, the growth alone is no minimum.
bool Minimum(double before, double previous, double now) {
  return previous < before && now > previous;
}
bool Maximum(double before, double previous, double now) {
  return previous > before && now < previous;
}

// A crossing of `value` degrees by an angle (0..360) between two samples, in
// either direction; the samples are less than 90 degrees apart.
bool Crosses(double was, double is, double value) {
  const double a = NormalizeAngle((was - value) * units::kDegToRad) * kRadToDeg;
  const double b = NormalizeAngle((is - value) * units::kDegToRad) * kRadToDeg;
  return (a > 270.0 && b < 90.0) || (a < 90.0 && b > 270.0);
}
// The same, forward only (the Moon's elongation, the Sun's longitude).
bool CrossesForward(double was, double is, double value) {
  const double a = NormalizeAngle((was - value) * units::kDegToRad) * kRadToDeg;
  const double b = NormalizeAngle((is - value) * units::kDegToRad) * kRadToDeg;
  return a > 270.0 && b < 90.0;
}

// The least distance two points can reach between two samples, where they
// were `a` and `b` apart and moved `travel` together relative to each other
// at most (all degrees): no point of the way is nearer than this.
double LeastPossible(double a, double b, double travel) { return (a + b - travel) / 2.0; }

double Moved(double ra1, double dec1, double ra2, double dec2) {
  return Degrees(AngularSeparation(ra1, dec1, ra2, dec2));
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
    days_.secondTexts = days_.dayTexts;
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
      if (pass_ == 1) TakeBackWaitingEclipses();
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
    RefreshTimeState(s_);
    // The minute pass keeps the Earth's velocity through each run of
    // minutes (set afresh at the run's start); the hour pass takes it anew.
    if (pass_ == 0) places_.velocityKept = false;
    ComputeAlmanacPlaces(s_, places_);
    places_.velocityKept = true;
    ++days_.samples[pass_];
  }

  static double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  static long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

  void ResetPass() {
    for (double& p : previous_.pair) p = kNoSeparation;
    for (double& p : before_.pair) p = kNoSeparation;
    for (Eclipse& e : eclipses_) e = {};
  }

  // Samples a minute: its quantities become the previous ones; the tests run
  // on it unless it only warms up the history.
  void Take(long minute, bool test) {
    ComputeAt(minute);
    const struct Sample now = Measure(places_);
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
    // The hour after the span's last whole hour.
    Take((static_cast<long>(span_.days) + 1) * kMinutesPerDay, true);
  }

  // Pass 1: every minute of the flagged hours and the minute after each run
  // of them (a crossing in the last minute of an hour is first seen there),
  // each run preceded by two minutes of warm-up.
  void MinutePass() {
    for (std::string& t : days_.dayTexts) t.clear();
    for (std::string& t : days_.secondTexts) t.clear();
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
        // The planets' light times come from the sample before, which lies
        // hours back: start them afresh, or the first sample's places would
        // be off by the distance travelled meanwhile and feign an extremum.
        for (AlmanacPlace& place : places_.body) place.distance = 0;
        places_.velocityKept = false;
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
  // event happened after the last day. `exact` is the event's instant in
  // minutes on the same count, for the line written to the second.
  void Write(long minute, const std::string& line, Flag flag, double exact) {
    if (line.empty()) return;
    const int day = static_cast<int>(minute / kMinutesPerDay);
    if (day <= span_.days) days_.dayTexts[static_cast<size_t>(day)] += line;
    const long second = std::lround(exact * 60.0);
    const long secondDay = FloorDiv(second, 86400);
    if (secondDay >= 0 && secondDay <= span_.days && line.size() > 5)
      days_.secondTexts[static_cast<size_t>(secondDay)] += ToTheSecond(line, second);
    if (pass_ != 0 || day < 1 || flag == Flag::kNone) return;
    const long hour = minute / 60;
    if (flag == Flag::kCrossing) {
      FlagHour(hour - 1);
    } else {
      // The turn lies between the sample two hours back and this one.
      for (long h = hour - 2; h <= hour + 1; ++h) FlagHour(h);
    }
  }

  struct Held {
    long minute = 0;
    std::string line;
    double exact = 0;
  };
  struct Eclipse {
    Held held;  // the beginning, written, until the greatest eclipse decides
    bool begun = false, printing = false;
  };

  static std::string ToTheSecond(const std::string& line, long second) {
    const long of = Modulo(second, 86400);
    char time[32];
    std::snprintf(time, sizeof time, "%02ldh%02ldm%02lds", of / 3600, of / 60 % 60, of % 60);
    return time + line.substr(5);
  }

  // Takes back a line written by Write (its last copy in each form).
  void Unwrite(const Held& h) {
    auto erase = [](std::string& text, const std::string& line) {
      const size_t at = text.rfind(line);
      if (at != std::string::npos) text.erase(at, line.size());
    };
    const long day = h.minute / kMinutesPerDay;
    if (day >= 0 && day <= span_.days) erase(days_.dayTexts[static_cast<size_t>(day)], h.line);
    const long second = std::lround(h.exact * 60.0);
    const long secondDay = FloorDiv(second, 86400);
    if (secondDay >= 0 && secondDay <= span_.days)
      erase(days_.secondTexts[static_cast<size_t>(secondDay)], ToTheSecond(h.line, second));
  }

  // The lines of an eclipse (0 solar, 1 lunar; role -1 its beginning, 0 its
  // greatest, 1 its ending) are printed only with their greatest eclipse:
  // the beginning is taken back when the greatest falls outside the span or
  // never comes before the search ends (a beginning on the last day), and
  // an ending whose greatest was not printed (it fell before the span) is
  // not written: never an ending or a beginning alone. Lines of a printed
  // eclipse that fall outside the span are dropped like every other line.
  void EclipseLine(int which, int role, long minute, const std::string& line, Flag flag,
                   double exact) {
    Eclipse& e = eclipses_[which];
    if (role < 0) {
      e = {};
      e.held = {minute, line, exact};
      e.begun = true;
      Write(minute, line, flag, exact);
      return;
    }
    if (role == 0) {
      const long day = FloorDiv(minute, kMinutesPerDay);
      e.printing = day >= 1 && day <= span_.days;
      if (e.begun && !e.printing) Unwrite(e.held);
      e.begun = false;
      if (e.printing) Write(minute, line, flag, exact);
      return;
    }
    if (e.begun) Unwrite(e.held);  // an ending without its greatest
    if (e.printing) Write(minute, line, flag, exact);
    e = {};
  }

  // At the search's end: a beginning still waiting for its greatest.
  void TakeBackWaitingEclipses() {
    for (Eclipse& e : eclipses_)
      if (e.begun) Unwrite(e.held);
  }

  void FlagHour(long hourOfSpan) {
    if (hourOfSpan < 0) return;
    const long day = hourOfSpan / 24;
    if (day > span_.days) return;
    hourFlags_[static_cast<size_t>(day)][static_cast<size_t>(hourOfSpan % 24)] = true;
  }

  std::string Prefix(long minute) const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, kTimePrefix, Hours(minute), Minutes(minute));
    return buffer;
  }

  // The line of an eclipse or occultation, with the second row of an event
  // below the horizon.
  static std::string WithVisibility(std::string line, bool visible) {
    return line + (visible ? "" : Str(kNotVisible)) + "\r\n";
  }

  // Pass 0: flags the hour between the last sample and this one when two
  // bodies may have come within `reach` degrees of each other in it, from
  // how far each moved: the contacts of occultations and eclipses, however
  // short, fall in flagged hours.
  void FlagContact(long minute, double was, double is, double travel, double reach) {
    if (pass_ != 0 || minute <= static_cast<long>(kMinutesPerDay)) return;
    if (LeastPossible(was, is, travel) < reach + kContactMargin) FlagHour(minute / 60 - 1);
  }

  // The minute printed for an event seen at the sample of `minute`. A
  // crossing lies where the quantity, `was` at the sample before and `is` at
  // this one (both measured from the crossed value), is zero: the nearer of
  // the two minutes. An extremum lies nearest the sample before. The hour
  // pass keeps its sample's minute, which only places the flags.
  long CrossingMinute(long minute, double was, double is) const {
    if (pass_ == 0 || was == is) return minute;
    return was / (was - is) < 0.5 ? minute - 1 : minute;
  }
  long AngleCrossingMinute(long minute, double was, double is, double value) const {
    return CrossingMinute(minute, Signed(was - value), Signed(is - value));
  }
  long ExtremumMinute(long minute) const { return pass_ == 0 ? minute : minute - 1; }
  // The same instants refined within the minute (in minutes). A crossing:
  // the zero of the straight line through the two samples, which over a
  // minute departs from these smooth quantities by far less than a second.
  double CrossingInstant(long minute, double was, double is) const {
    if (pass_ == 0 || was == is) return static_cast<double>(minute);
    return static_cast<double>(minute - 1) + was / (was - is);
  }
  double AngleCrossingInstant(long minute, double was, double is, double value) const {
    return CrossingInstant(minute, Signed(was - value), Signed(is - value));
  }
  // An extremum: the vertex of the parabola through the three samples
  // around it, kept within half a minute of the sample nearest it (a flat
  // extremum, where the samples' rounding outweighs their curvature, stays
  // at that minute).
  double TurnInstant(long minute, double before, double previous, double now) const {
    const double at = static_cast<double>(ExtremumMinute(minute));
    const double curvature = before - 2.0 * previous + now;
    if (pass_ == 0 || curvature == 0.0) return at;
    return at + std::clamp(0.5 * (before - now) / curvature, -0.5, 0.5);
  }
  static double Signed(double degrees) {
    const double a = std::fmod(degrees, 360.0);
    return a > 180.0 ? a - 360.0 : a <= -180.0 ? a + 360.0 : a;
  }
  static double Hours(long minute) {
    return static_cast<double>(Modulo(minute, kMinutesPerDay) / 60);
  }
  static double Minutes(long minute) { return static_cast<double>(Modulo(minute, 60)); }
  static long Modulo(long a, long b) { return a - FloorDiv(a, b) * b; }

  void Tests(long minute, const struct Sample& q) {
    const struct Sample& p = previous_;
    const struct Sample& b = before_;

    // 1. Moon phases: the Moon's apparent longitude less the Sun's.
    for (int n = 0; n < 4; ++n) {
      const double value = 90.0 * n;
      if (!CrossesForward(p.elongationOfMoon, q.elongationOfMoon, value)) continue;
      const long at = AngleCrossingMinute(minute, p.elongationOfMoon, q.elongationOfMoon, value);
      const double h = Hours(at), m = Minutes(at);
      Write(at,
            n == 0   ? StrFormat(kNewMoon, h, m)
            : n == 1 ? StrFormat(kFirstQuarter, h, m)
            : n == 2 ? StrFormat(kFullMoon, h, m)
                     : StrFormat(kLastQuarter, h, m),
            Flag::kCrossing,
            AngleCrossingInstant(minute, p.elongationOfMoon, q.elongationOfMoon, value));
    }

    // 2. Close approaches of pairs: every least separation under 10 degrees.
    // The Moon over a planet is an occultation, which test 4 reports.
    const long turn = ExtremumMinute(minute);
    const double th = Hours(turn), tm = Minutes(turn);
    int k = 0;
    for (int i = 0; i < kPairBodyCount; ++i)
      for (int j = i + 1; j < kPairBodyCount; ++j, ++k) {
        const double sep = p.pair[k];
        if (!(sep < 10.0 && Minimum(b.pair[k], sep, q.pair[k]))) continue;
        const bool withMoon = kPairBodies[j] == kMoon;
        if (withMoon && sep <= p.moonRadius) continue;
        Write(turn,
              StrFormat(kPasses, th, tm, kPlanetNames[kPairBodies[i]], sep,
                        kPlanetNames[kPairBodies[j]]),
              Flag::kTurn, TurnInstant(minute, b.pair[k], sep, q.pair[k]));
      }

    // 3. Conjunctions with the Sun and oppositions: the planet's apparent
    // longitude less the Sun's crossing 0 and 180 degrees.
    for (int n = 0; n < kPlanetCount; ++n) {
      const int body = kPlanets[n];
      const double was = p.fromSun[n], is = q.fromSun[n];
      const bool inner = body == kMercury || body == kVenus;
      const bool inferior = q.delta[n] < q.sunDistance;
      const char* adjective = inner ? Str(inferior ? kInferior : kSuperior).c_str() : "";
      if (Crosses(was, is, 0.0)) {
        const long at = AngleCrossingMinute(minute, was, is, 0.0);
        Write(at,
              inner && inferior
                  ? StrFormat(kConjunctionAtZero, Hours(at), Minutes(at), kPlanetNames[body],
                              adjective)
                  : StrFormat(kConjunction, Hours(at), Minutes(at), kPlanetNames[body], adjective),
              Flag::kCrossing, AngleCrossingInstant(minute, was, is, 0.0));
      }
      if (!inner && Crosses(was, is, 180.0)) {
        const long at = AngleCrossingMinute(minute, was, is, 180.0);
        Write(at, Prefix(at) + kPlanetNames[body] + Str(kOpposition), Flag::kCrossing,
              AngleCrossingInstant(minute, was, is, 180.0));
      }
    }

    // 4. Occultations by the Moon: a planet's centre behind the Moon's limb.
    for (int n = 0; n < kPlanetCount; ++n) {
      const char* name = kPlanetNames[kPlanets[n]];
      const double was = p.occultation[n] - p.moonRadius, is = q.occultation[n] - q.moonRadius;
      if ((was > 0) != (is > 0)) {
        const long at = CrossingMinute(minute, was, is);
        const Sample& s = at == minute ? q : p;
        Write(at,
              WithVisibility(is <= 0 ? StrFormat(kOccultationBegins, Hours(at), Minutes(at), name)
                                     : StrFormat(kOccultationEnds, Hours(at), Minutes(at), name),
                             Visible(s.moonAltitude, s.moonRadius)),
              Flag::kNone, CrossingInstant(minute, was, is));
      }
      FlagContact(minute, p.occultation[n], q.occultation[n],
                  Moved(p.moonRa, p.moonDec, q.moonRa, q.moonDec) +
                      Moved(p.planetRa[n], p.planetDec[n], q.planetRa[n], q.planetDec[n]),
                  std::max(q.moonRadius, p.moonRadius));
    }

    // 5. Equinoxes and solstices: the Sun's apparent longitude.
    for (int n = 0; n < 4; ++n) {
      const double value = 90.0 * n;
      if (!CrossesForward(p.sunLongitude, q.sunLongitude, value)) continue;
      const long at = AngleCrossingMinute(minute, p.sunLongitude, q.sunLongitude, value);
      const double h = Hours(at), m = Minutes(at);
      Write(at,
            n == 0   ? StrFormat(kSpringEquinox, h, m)
            : n == 1 ? StrFormat(kSummerSolstice, h, m)
            : n == 2 ? StrFormat(kAutumnEquinox, h, m)
                     : StrFormat(kWinterSolstice, h, m),
            Flag::kCrossing, AngleCrossingInstant(minute, p.sunLongitude, q.sunLongitude, value));
    }

    // 6. Greatest elongations of Mercury and Venus: the greatest angle
    // between the planet and the Sun.
    for (int n = 0; n < 2; ++n) {
      const double e = p.elongation[n];
      if (!(e > 10.0 && Maximum(b.elongation[n], e, q.elongation[n]))) continue;
      const int body = n == 0 ? kMercury : kVenus;
      // East of the Sun: the planet's longitude ahead of the Sun's, across 0.
      const bool east = p.fromSun[n] < 180.0;
      const std::string side = std::string(east ? kEast : kWest) + kAdjectiveEnding;
      Write(turn, StrFormat(kGreatestElongation, th, tm, kPlanetNames[body], side.c_str(), e),
            Flag::kTurn, TurnInstant(minute, b.elongation[n], e, q.elongation[n]));
    }

    // 7. The Earth's distance from the Sun.
    const double wasR = p.sunDistance, isR = q.sunDistance;
    if (wasR > 0 && (wasR < 1.0) != (isR < 1.0)) {
      const long at = CrossingMinute(minute, wasR - 1.0, isR - 1.0);
      Write(at, StrFormat(kOneAstronomicalUnit, Hours(at), Minutes(at)), Flag::kCrossing,
            CrossingInstant(minute, wasR - 1.0, isR - 1.0));
    }
    if (Minimum(b.sunDistance, wasR, isR))
      Write(turn, StrFormat(kPerihelion, th, tm, wasR * units::kKmPerAu), Flag::kTurn,
            TurnInstant(minute, b.sunDistance, wasR, isR));
    if (b.sunDistance > 0 && Maximum(b.sunDistance, wasR, isR))
      Write(turn, StrFormat(kAphelion, th, tm, wasR * units::kKmPerAu), Flag::kTurn,
            TurnInstant(minute, b.sunDistance, wasR, isR));

    // 8. Nearest approach of each planet to the Earth.
    for (int n = 0; n < kPlanetCount; ++n) {
      const double delta = p.delta[n];
      if (!Minimum(b.delta[n], delta, q.delta[n])) continue;
      Write(turn,
            StrFormat(kNearestApproach, th, tm, kPlanetNames[kPlanets[n]], delta,
                      delta * units::kMillionKmPerAu),
            Flag::kTurn, TurnInstant(minute, b.delta[n], delta, q.delta[n]));
    }

    // 9. Solar eclipse at the place: the contacts of the discs, the greatest
    // eclipse at the least separation of their centres, and its kind from
    // the radii (the Moon covering the Sun, a ring of the Sun around it, or
    // a part of the Sun covered).
    {
      const double reach = q.sunRadius + q.moonRadius, wasReach = p.sunRadius + p.moonRadius;
      const double was = p.solar - wasReach, is = q.solar - reach;
      if ((was >= 0) != (is >= 0)) {
        const long at = CrossingMinute(minute, was, is);
        const Sample& s = at == minute ? q : p;
        EclipseLine(0, is < 0 ? -1 : 1, at,
                    WithVisibility(is < 0 ? StrFormat(kSolarEclipseBegins, Hours(at), Minutes(at))
                                          : StrFormat(kSolarEclipseEnds, Hours(at), Minutes(at)),
                                   Visible(s.sunAltitude, s.sunRadius)),
                    Flag::kNone, CrossingInstant(minute, was, is));
      }
      if (was < 0 && Minimum(b.solar, p.solar, q.solar)) {
        const double magnitude = -was / (2.0 * p.sunRadius);
        int kind = kPartial;
        if (p.moonRadius >= p.sunRadius && p.solar <= p.moonRadius - p.sunRadius) kind = kTotal;
        if (p.moonRadius < p.sunRadius && p.solar <= p.sunRadius - p.moonRadius) kind = kAnnular;
        EclipseLine(
            0, 0, turn,
            WithVisibility(StrFormat(kSolarEclipseAtMaximum, th, tm, Str(kind).c_str(), magnitude),
                           Visible(p.sunAltitude, p.sunRadius)),
            Flag::kNone, TurnInstant(minute, b.solar, p.solar, q.solar));
      }
      FlagContact(minute, p.solar, q.solar,
                  Moved(p.moonRa, p.moonDec, q.moonRa, q.moonDec) +
                      Moved(p.sunRa, p.sunDec, q.sunRa, q.sunDec),
                  std::max(reach, wasReach));
    }

    // 10. Lunar eclipse, geocentric: the Moon's disc entering and leaving the
    // penumbra, the greatest eclipse at the least distance of its centre from
    // the shadow's axis, with the umbral and penumbral magnitudes (the
    // fraction of the Moon's diameter inside each shadow).
    {
      const double reach = q.penumbra + q.moonGeoRadius, wasReach = p.penumbra + p.moonGeoRadius;
      const double was = p.lunar - wasReach, is = q.lunar - reach;
      if ((was >= 0) != (is >= 0)) {
        const long at = CrossingMinute(minute, was, is);
        const Sample& s = at == minute ? q : p;
        EclipseLine(1, is < 0 ? -1 : 1, at,
                    WithVisibility(is < 0 ? StrFormat(kLunarEclipseBegins, Hours(at), Minutes(at))
                                          : StrFormat(kLunarEclipseEnds, Hours(at), Minutes(at)),
                                   Visible(s.moonAltitude, s.moonRadius)),
                    Flag::kNone, CrossingInstant(minute, was, is));
      }
      if (was < 0 && Minimum(b.lunar, p.lunar, q.lunar)) {
        const double umbral = (p.umbra + p.moonGeoRadius - p.lunar) / (2.0 * p.moonGeoRadius);
        const double penumbral = -was / (2.0 * p.moonGeoRadius);
        const int kind = umbral >= 1.0 ? kTotal : umbral > 0.0 ? kPartial : kPenumbral;
        EclipseLine(1, 0, turn,
                    WithVisibility(StrFormat(kLunarEclipseAtMaximum, th, tm, Str(kind).c_str(),
                                             umbral, penumbral),
                                   Visible(p.moonAltitude, p.moonRadius)),
                    Flag::kNone, TurnInstant(minute, b.lunar, p.lunar, q.lunar));
      }
      FlagContact(minute, p.lunar, q.lunar,
                  Moved(p.moonGeoRa, p.moonGeoDec, q.moonGeoRa, q.moonGeoDec) +
                      Moved(p.shadowRa, p.shadowDec, q.shadowRa, q.shadowDec),
                  std::max(reach, wasReach));
    }
  }

  // The fixed calendar and, on request, the rise, transit and set of each
  // body on each UT day.
  void AppendDailyLines() {
    for (int d = 1; d <= span_.days; ++d) {
      std::string& text = days_.dayTexts[static_cast<size_t>(d)];
      const Date& date = dates_[static_cast<size_t>(d + 1)];
      std::string& exact = days_.secondTexts[static_cast<size_t>(d)];
      text += FixedCalendarLine(date.month, date.day);
      exact += FixedCalendarLine(date.month, date.day);
      if (!span_.riseSetLines) continue;
      const double day0h = firstDay0h_ + d;
      auto add = [&](const char* name, const RiseTransitSetTimes& t) {
        text += RiseSetLine(name, t, false);
        exact += RiseSetLine(name, t, true);
      };
      for (int n = 0; n < kPlanetCount; ++n)
        add(kPlanetNames[kPlanets[n]], DailyEvents(kPlanets[n], day0h));
      add(kPlanetNames[kMoon], DailyEvents(kMoon, day0h));
      add(nullptr, DailyEvents(kSun, day0h));
    }
  }

  // One body's place at a Julian day (UT): the time terms, the Earth and the
  // body alone. Its right ascension and declination are topocentric and
  // apparent, so the Moon's parallax is in them.
  const BodyState& BodyAt(int body, double julianDay, double day0h, const Date& date) {
    s_.year = date.year;
    s_.month = date.month;
    s_.day = date.day;
    s_.hour = (julianDay - day0h) * 24.0;
    s_.minute = s_.second = 0.0;
    RefreshTimeState(s_);
    const PlanetaryTheory& lib = *s_.planetLibrary;
    s_.bodies[kSun].helioLatitude = lib.Tarvune(s_.julianDay, kEarth, kLatitude);
    s_.bodies[kSun].distance = lib.Tarvune(s_.julianDay, kEarth, kDistance);
    if (body == kMoon) s_.bodies[kMoon].distance = lib.Tarvune(s_.julianDay, kMoon, kDistance);
    ComputeBody(s_, body);
    ++days_.samples[2];
    return s_.bodies[body];
  }

  // The instant near `guess` at which the body's hour angle is `target`
  // (radians; 0 for the transit, -H0 for the rise, +H0 for the set, H0 the
  // semi-diurnal arc to the standard altitude at that instant), by
  // iteration on the body's place at each estimate. False when the body
  // does not reach the altitude there.
  bool Converge(int body, double& jd, int event, double sinAltitude, double day0h,
                const Date& date) {
    // The hour angle grows by a turn in a sidereal day, less the body's own
    // motion (the Moon's 13 degrees a day).
    const double rate = units::kTwoPi * (body == kMoon ? 0.9661 : 1.0027379);
    for (int iteration = 0; iteration < 8; ++iteration) {
      const BodyState& b = BodyAt(body, jd, day0h, date);
      double target = 0;
      if (event != 0) {
        double h0 = sinAltitude;
        if (body == kMoon)
          h0 = std::sin(-(34.0 / 60.0) * units::kDegToRad - b.apparentDiameter / 2);
        const double x = (h0 - s_.sinLatitude * std::sin(b.declination)) /
                         (s_.cosLatitude * std::cos(b.declination));
        if (!(x > -1.0 && x < 1.0)) return false;
        target = event * std::acos(x);
      }
      double error = NormalizeAngle(s_.localSiderealTime - b.rightAscension - target);
      if (error > kPi) error -= units::kTwoPi;
      const double step = error / rate;
      jd -= step;
      if (std::fabs(step) < 0.5 / 86400.0) return true;
    }
    // No convergence: the body grazes the altitude without crossing it
    // (the Moon near the pole's circle), which is no rise or set.
    return false;
  }

  // The body's rise (event -1), transit (0) and set (+1) on the UT day that
  // begins at day0h, as angles of the day (kNoEvent where there is none that
  // day): each searched from the cycle before, in and after the day, the
  // first one that falls within the day kept.
  RiseTransitSetTimes DailyEvents(int body, double day0h) {
    if (body == kMoon) return MoonDailyEvents(day0h);
    const Date date = Calendar(day0h);
    const double sinAltitude = body == kSun ? kSinSunStandardAltitude : kSinStandardAltitude;
    const double cycle = body == kMoon ? 1.0351 : 0.99727;
    RiseTransitSetTimes out;
    double* slots[3] = {&out.rise, &out.transit, &out.set};
    // The transit near noon gives the first guesses: rise and set a quarter
    // of a day either side.
    for (int event = -1; event <= 1; ++event) {
      for (int k = -1; k <= 1; ++k) {
        double jd = day0h + 0.5 + event * 0.25 + k * cycle;
        if (!Converge(body, jd, event, sinAltitude, day0h, date)) continue;
        if (jd >= day0h && jd < day0h + 1.0) {
          *slots[event + 1] = NormalizeAngle((jd - day0h) * units::kTwoPi);
          break;
        }
      }
    }
    return out;
  }

  // The Moon's topocentric altitude less its standard altitude (34' of
  // refraction and its semi-diameter below the horizon: the upper limb on
  // the horizon), and its hour angle (-pi..pi), at a Julian day.
  struct MoonAltitude {
    double height, hourAngle;
  };
  MoonAltitude MoonAt(double jd, double day0h, const Date& date) {
    const BodyState& b = BodyAt(kMoon, jd, day0h, date);
    double h = NormalizeAngle(s_.localSiderealTime - b.rightAscension);
    if (h > kPi) h -= units::kTwoPi;
    const double sinAltitude = s_.sinLatitude * std::sin(b.declination) +
                               s_.cosLatitude * std::cos(b.declination) * std::cos(h);
    const double standard = -(34.0 / 60.0) * units::kDegToRad - b.apparentDiameter / 2.0;
    return {std::asin(sinAltitude) - standard, h};
  }

  // The Moon moves 13 degrees a day among the stars, so near the polar
  // circles it may set and rise again within hours, or not at all: its day
  // is followed hour by hour, each change of sign of its height over the
  // standard altitude (and of its hour angle, for the transit) then found by
  // the secant rule to the second.
  RiseTransitSetTimes MoonDailyEvents(double day0h) {
    const Date date = Calendar(day0h);
    RiseTransitSetTimes out;
    constexpr int kSteps = 24;
    MoonAltitude was = MoonAt(day0h, day0h, date);
    for (int i = 1; i <= kSteps; ++i) {
      const double j0 = day0h + (i - 1) / double(kSteps), j1 = day0h + i / double(kSteps);
      const MoonAltitude is = MoonAt(j1, day0h, date);
      if ((was.height < 0) != (is.height < 0)) {
        double& slot = is.height > 0 ? out.rise : out.set;
        const double jd = Secant(j0, was.height, j1, is.height, day0h, date, false);
        if (slot == kNoEvent && jd >= day0h && jd < day0h + 1.0)
          slot = NormalizeAngle((jd - day0h) * units::kTwoPi);
      }
      if (was.hourAngle < 0 && is.hourAngle >= 0 && is.hourAngle - was.hourAngle < kPi) {
        const double jd = Secant(j0, was.hourAngle, j1, is.hourAngle, day0h, date, true);
        if (out.transit == kNoEvent && jd >= day0h && jd < day0h + 1.0)
          out.transit = NormalizeAngle((jd - day0h) * units::kTwoPi);
      }
      was = is;
    }
    return out;
  }

  // The zero of the Moon's height (or hour angle) between two instants where
  // it has opposite signs, by the secant rule kept within the bracket.
  double Secant(double j0, double f0, double j1, double f1, double day0h, const Date& date,
                bool hourAngle) {
    double jd = j1;
    for (int iteration = 0; iteration < 6; ++iteration) {
      jd = j0 - f0 * (j1 - j0) / (f1 - f0);
      if (j1 - j0 < 0.5 / 86400.0) break;
      const MoonAltitude m = MoonAt(jd, day0h, date);
      const double f = hourAngle ? m.hourAngle : m.height;
      if ((f < 0) == (f0 < 0)) {
        j0 = jd;
        f0 = f;
      } else {
        j1 = jd;
        f1 = f;
      }
    }
    return jd;
  }

  static Date Calendar(double day0h) {
    const CalendarDateTime c = JulianDayToCalendar(day0h + 0.5, 0.0);
    return {c.year, c.month, c.day};
  }

  static std::string RiseSetLine(const char* name, const RiseTransitSetTimes& t, bool seconds) {
    auto time = [seconds](double angle) {
      return FormatTimeOfDay(angle == kNoEvent ? kNoEventDegrees : angle * kRadToDeg, !seconds);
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
  Eclipse eclipses_[2];
  AlmanacPlaces places_;
};

}  // namespace

EphemerisDays SearchEphemerisEvents(const SkyState& sky, const EphemerisSpan& span,
                                    const EphemerisControl& control) {
  if (span.days < 1 || !sky.planetLibrary) return {};
  return Search(sky, span, control).Run();
}

std::string FixedCalendarLine(int month, int day) {
  std::string lines;
  for (const FixedDate& f : kFixedCalendar)
    if (f.month == month && f.day == day) lines += Str(f.text);
  return lines;
}

int EphemerisMonthLength(int year, int month) {
  const double first = CalendarToJulianDay(year, month, 1, 0.0);
  for (int step = 1; step <= 31; ++step)
    if (JulianDayToCalendar(first + step, 0.0).month != month) return step;
  return 31;
}

}  // namespace orbisto
