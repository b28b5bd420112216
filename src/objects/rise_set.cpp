#include "objects/rise_set.h"

#include <cmath>

#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "objects/formatting.h"

namespace orbisto {

namespace {

using units::kDegToRad;
using units::kPi;
using units::kTwoPi;

// The Moon's search: hour steps, minute steps, the gap between the first
// and the second horizon crossing, and the shift from the crossing of the
// altitude 0 to the standard rise and set (4.35 minutes of time).
constexpr double kCoarseStep = 1.0 / 24.0;
constexpr double kFineStep = 1.0 / 1440.0;
constexpr double kSecondSearchOffset = 0.1;
constexpr double kMoonTimeShift = 0.019;
// Where the Moon stays above or below the horizon for days (high latitudes),
// or never crosses the meridian in the south above the horizon, the stepping
// gives up after two days and the event stays undetermined.
constexpr int kCoarseStepLimit = 48;
constexpr int kFineStepLimit = 75;

// The clock fields set from a Julian day (local civil time, whole seconds).
void SetClock(SkyState& s, double julianDay) {
  SetClockFields(s, JulianDayToCalendar(s, julianDay));
}

// The local time of the observation's instant as an angle.
double LocalTimeAngle(const SkyState& s) {
  return NormalizeAngle(kTwoPi * s.dayFraction + s.timeZoneHours * 15.0 * kDegToRad);
}

struct MoonSample {
  double azimuth, altitude;
  int day;  // civil day of the sample
};

MoonSample MoonAt(SkyState& s, double julianDay) {
  s.julianDay = julianDay;
  MoonSample m;
  MoonHorizontal(s, m.azimuth, m.altitude);
  m.day = static_cast<int>(s.day);
  return m;
}

// From j, hour steps then minute steps back to the first sign change of the
// altitude. On success j is the minute before the crossing and `rising` tells
// the direction.
bool FindHorizonCrossing(SkyState& s, double& j, bool& rising) {
  double alt = MoonAt(s, j).altitude, prev = alt;
  int steps = 0;
  do {
    if (++steps > kCoarseStepLimit) return false;
    j += kCoarseStep;
    prev = alt;
    alt = MoonAt(s, j).altitude;
  } while (!(alt * prev < 0));
  alt = MoonAt(s, j).altitude;
  steps = 0;
  do {
    if (++steps > kFineStepLimit) return false;
    j -= kFineStep;
    prev = alt;
    alt = MoonAt(s, j).altitude;
  } while (!(alt * prev < 0));
  rising = prev > alt;  // prev is the later sample
  return true;
}

void StoreCrossing(const SkyState& s, bool rising, RiseTransitSetTimes& out) {
  const double t = LocalTimeAngle(s);
  if (rising)
    out.rise = NormalizeAngle(t - kMoonTimeShift);
  else
    out.set = NormalizeAngle(t + kMoonTimeShift);
}

// Azimuths on either side of due south (pi), in either direction.
bool CrossesSouth(double previous, double now) {
  return (previous < kPi && kPi < now) || (previous > kPi && now < kPi);
}

}  // namespace

void RefreshTimeState(SkyState& s) {
  s.dayFraction = (s.hour + s.minute / 60.0 + s.second / 3600.0) / 24.0 - s.timeZoneHours / 24.0;
  s.julianDay = CalendarToJulianDay(s, s.dayFraction);
  MeanObliquity(s);
  Nutation(s);
  s.localSiderealTime = SiderealTime(s, s.julianDay, s.dayFraction, s.longitude);
  if (s.planetLibrary) s.earthLongitude = s.planetLibrary->Tarvune(s.julianDay, kEarth, kLongitude);
}

bool FixedRiseTransitSet(const SkyState& s, double rightAscension, double declination,
                         double sinStandardAltitude, RiseTransitSetTimes& out) {
  out = {};
  const double hourAngle = s.localSiderealTime - rightAscension;
  const double x = (sinStandardAltitude - s.sinLatitude * std::sin(declination)) /
                   (s.cosLatitude * std::cos(declination));
  // Never rises (x >= 1) or never sets (x < -1).
  if (!(x < 1.0 && x >= -1.0)) return false;
  const double semiArc = kPi / 2.0 - std::atan(x / std::sqrt(1.0 - x * x));  // arccos x
  const double meridian = kTwoPi * s.dayFraction - hourAngle;
  const double zone = s.timeZoneHours * 15.0 * kDegToRad;
  out.rise = NormalizeAngle(meridian - semiArc + zone);
  out.transit = NormalizeAngle(meridian + zone);
  out.set = NormalizeAngle(meridian + semiArc + zone);
  return true;
}

void MoonHorizontal(SkyState& s, double& azimuth, double& altitude) {
  SetClock(s, s.julianDay);
  RefreshTimeState(s);
  const PlanetaryTheory& lib = *s.planetLibrary;
  const double l = lib.Tarvune(s.julianDay, kMoon, kLongitude);
  const double b = lib.Tarvune(s.julianDay, kMoon, kLatitude);
  const double d = lib.Tarvune(s.julianDay, kMoon, kDistance);
  const double ce = s.cosObliquity, se = s.sinObliquity;
  const double sinDec = std::sin(b) * ce + std::cos(b) * se * std::sin(l);
  const double dec = std::asin(sinDec);
  const double den = std::cos(b) * std::cos(l);
  double ra = std::atan((std::cos(b) * std::sin(l) * ce - std::sin(b) * se) / den);
  if (den < 0) ra += kPi;
  ra = NormalizeAngle(ra);
  // Parallax in the first order, Earth's equatorial radius 6378 km.
  const double p = std::asin(6378.0 / (d * units::kKmPerAu));
  const double h = s.localSiderealTime - ra;
  const double raTopo = NormalizeAngle(ra - std::cos(s.latitude) * std::sin(h) * p / std::cos(dec));
  const double decTopo = dec - (std::sin(s.latitude) * std::cos(dec) -
                                std::cos(h) * std::sin(dec) * std::cos(s.latitude)) *
                                   p;
  EquatorialToHorizontal(s, s.localSiderealTime, raTopo, decTopo, azimuth, altitude);
}

void MoonRiseTransitSet(SkyState& s, RiseTransitSetTimes& out) {
  out = {};
  const int today = static_cast<int>(s.day);
  const double j0 = s.julianDay;

  // The first minute of the civil day.
  double j = std::floor(j0) - 1.0;
  for (int guard = 0; JulianDayToCalendar(s, j).day != today && guard < 4 * 1440; ++guard) {
    j += kFineStep;
  }
  const double start = j;

  bool rising = false;
  const bool first = FindHorizonCrossing(s, j, rising);
  if (first) StoreCrossing(s, rising, out);
  // A first crossing after midnight is kept even on the next day; then the
  // day has nothing more.
  if (first && static_cast<int>(s.day) == today) {
    j += kSecondSearchOffset;
    if (FindHorizonCrossing(s, j, rising) && static_cast<int>(s.day) == today)
      StoreCrossing(s, rising, out);

    // Transit: the azimuth passing due south with the Moon above the horizon.
    j = start;
    MoonSample m = MoonAt(s, j);
    double previous = m.azimuth;
    bool found = false;
    for (int steps = 0; steps < kCoarseStepLimit; ++steps) {
      j += kCoarseStep;
      previous = m.azimuth;
      m = MoonAt(s, j);
      if (CrossesSouth(previous, m.azimuth) && m.altitude > 0) {
        found = true;
        break;
      }
    }
    if (found) {
      found = false;
      m = MoonAt(s, j);
      for (int steps = 0; steps < kFineStepLimit; ++steps) {
        j -= kFineStep;
        previous = m.azimuth;
        m = MoonAt(s, j);
        if (CrossesSouth(previous, m.azimuth) && m.altitude > 0) {
          found = true;
          break;
        }
      }
    }
    if (found && m.day == today) out.transit = LocalTimeAngle(s);
  }

  s.julianDay = j0;
  SetClock(s, j0);
  RefreshTimeState(s);
}

bool RiseTransitSet(SkyState& s, double rightAscension, double declination, bool isMoon, bool isSun,
                    RiseTransitSetTimes& out) {
  if (isMoon) {
    MoonRiseTransitSet(s, out);
    return true;
  }
  return FixedRiseTransitSet(s, rightAscension, declination,
                             isSun ? kSinSunStandardAltitude : kSinStandardAltitude, out);
}

}  // namespace orbisto
