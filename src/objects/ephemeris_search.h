// The ephemeris of a span of days: the events of the Sun, the Moon and the
// planets found by sampling the sky, day by day, with their times in UT.
//
// The search samples every whole hour of the span (pass 0), marks the hours
// around each event it sees, then samples those hours minute by minute
// (pass 1). A crossing (a Moon phase, an equinox, a conjunction with the Sun)
// is written at the whole minute nearest to it, by interpolation between the
// two minutes around it; an extremum (the least separation of a pair, a
// greatest elongation, a perihelion, a greatest eclipse) at the minute
// sampled nearest to it. Places are apparent, as the almanacs give them
// (objects/almanac_places.h): light time, aberration and nutation.
//
// The events and what decides them, each from the sampled places:
//  - Moon phases: the Moon's apparent geocentric longitude less the Sun's
//    crossing 0, 90, 180 and 270 degrees;
//  - close approaches (under 10 degrees) of Mercury, Venus, Mars, Jupiter,
//    Saturn and the Moon, pair by pair: every least topocentric separation;
//  - conjunctions with the Sun and oppositions: the planet's apparent
//    geocentric longitude less the Sun's crossing 0 and 180 degrees;
//  - occultations by the Moon: a planet's centre within the Moon's
//    topocentric radius, from the contact to the end. The hour pass flags an
//    hour whenever the two could have come that near within it, from how far
//    each moved, so that no occultation is too short to be found;
//  - equinoxes and solstices: the Sun's apparent longitude crossing 0, 90,
//    180 and 270 degrees;
//  - greatest elongations of Mercury and Venus (over 10 degrees): the
//    greatest angle between the planet and the Sun; the Earth at 1 AU, at
//    perihelion and at aphelion, each planet nearest the Earth;
//  - a solar eclipse at the place: the contacts of the topocentric discs, the
//    greatest eclipse at their least separation, with its magnitude (the
//    fraction of the Sun's diameter covered) and its kind from the radii;
//  - a lunar eclipse, one instant for every place: the Moon's disc entering
//    and leaving the penumbra, the greatest eclipse at the least geocentric
//    distance of the Moon from the shadow's axis, with the umbral and
//    penumbral magnitudes (Chauvenet's shadow, 1/50 larger for the air).
// Lines of an eclipse or occultation whose body is below the horizon carry a
// second row that says it cannot be seen. An eclipse prints its lines only
// when its greatest falls in the span: never a beginning or an ending alone.
// Separations are great-circle angles. Warm-up samples before the first day
// print nothing and hide nothing after them.
//
// Texts are UTF-8 (the degree sign, one accented name); every event line ends
// in "\r\n\r\n".
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace orbisto {

struct SkyState;

struct EphemerisSpan {
  int year = 2000, month = 1, day = 1;  // the first day (UT calendar date)
  int days = 1;                         // number of days, 1 and more
  bool riseSetLines = false;            // add each body's rise, transit and set
};

struct EphemerisControl {
  // Percentage done, published at the start of each sampled hour of pass 1.
  std::function<void(int)> progress;
  // Read at the end of each day: when it is set the search stops there.
  const std::atomic<bool>* stop = nullptr;
};

struct EphemerisDays {
  // dayTexts[d] for d = 1..days is the text of the first day plus d - 1;
  // dayTexts[0] is the day before the span (sampled only to warm up).
  std::vector<std::string> dayTexts;
  // The same days with every time to the second: an event line opens with
  // "HHhMMmSSs" (the instant refined between the two minutes around it),
  // the rise, transit and set lines read "HH:MM:SS", and each line is on the
  // day of its instant to the second.
  std::vector<std::string> secondTexts;
  bool stopped = false;  // the stop flag ended the search: the texts are partial
  // Where the time went: sky computations and wall-clock seconds of the hour
  // pass, the minute pass and the daily lines (calendar, rise and set).
  long samples[3] = {};
  double seconds[3] = {};
};

// Searches the span for the observer of `sky` (its place, weather and loaded
// planetary theory). The search works on its own copy of the record: the
// caller's record is never written, and the copy drops the hooks of the later
// steps of the sky computation and the catalogues, so nothing the copy
// shares with the caller is written either; the planetary theory, whose
// cache of last results is written by every call, is replaced by one of its
// own on the same tables. So it may run in a worker thread while the caller
// goes on using its record.
EphemerisDays SearchEphemerisEvents(const SkyState& sky, const EphemerisSpan& span,
                                    const EphemerisControl& control = {});

// The fixed calendar's lines of a date (meteor showers and the Sun's entry
// into the zodiacal constellations), empty when the date has none.
std::string FixedCalendarLine(int month, int day);

// The number of days of the month of the civil calendar that begins with the
// 1st of year/month (the step of a day at a time into the next month).
int EphemerisMonthLength(int year, int month);

}  // namespace orbisto
