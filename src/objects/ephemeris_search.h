// The ephemeris of a span of days: the events of the Sun, the Moon and the
// planets found by sampling the sky, day by day, with their times in UT.
//
// The search samples every whole hour of the span (pass 0), marks the hours
// around each event it sees, then samples those hours minute by minute
// (pass 1), so that each event is written at the first whole minute after it
// happens: for a crossing (a Moon phase, an equinox, a conjunction with the
// Sun) the first minute past it, for an extremum (the least separation of a
// pair, a greatest elongation, a perihelion) the first minute at which the
// quantity has turned. Positions are the program's own: geometric, on the
// mean ecliptic of the date, so the times may differ by minutes from
// almanacs that give apparent places.
//
// The events and what decides them, each from the sampled sky state:
//  - Moon phases: the Moon's ecliptic longitude less the Sun's (the Earth's
//    heliocentric longitude plus 180 degrees) crossing 0, 90, 180 and 270;
//  - close approaches (under 10 degrees) of Mercury, Venus, Mars, Jupiter,
//    Saturn and the Moon, pair by pair, at the least separation;
//  - conjunctions with the Sun and oppositions: the planet's heliocentric
//    longitude minus the Earth's crossing 180 and 0 degrees;
//  - occultations by the Moon: a planet's separation from the Moon's centre
//    under the Moon's apparent radius;
//  - equinoxes and solstices: the Earth's heliocentric longitude crossing 0,
//    90, 180 and 270 degrees (the Sun's geometric longitude plus 180);
//  - greatest elongations of Mercury and Venus (over 10 degrees), the Earth
//    at 1 AU, at perihelion and at aphelion, each planet nearest the Earth;
//  - a solar eclipse when the Sun-Moon separation passes a least value under
//    0.5 degree (total under 0.07), with contacts where it equals the sum of
//    the apparent radii; a lunar eclipse when the Moon's geocentric distance
//    from the point opposite the Sun passes a least value under 0.9 degree
//    (total under 0.5).
// Separations are sqrt(dRA^2 + dDec^2) in degrees with the right-ascension
// difference not multiplied by cos dec: away from the equator this overstates
// the east-west part of a separation by 1/cos dec, and the thresholds above
// are in this measure.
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

// The fixed calendar's line of a date (meteor showers and the Sun's entry into
// the zodiacal constellations), empty when the date has none.
std::string FixedCalendarLine(int month, int day);

// The number of days of the month of the civil calendar that begins with the
// 1st of year/month (the step of a day at a time into the next month).
int EphemerisMonthLength(int year, int month);

}  // namespace orbisto
