// Rise, transit and set of an object on the civil day of the observation.
//
// Times come out as local civil time expressed as an angle, 0..2pi for
// 0..24 h, or as kNoEvent (-1) for an event that does not happen on the day.
// Objects whose right ascension and declination may be held fixed over a day
// use the closed formula on the hour angle; the Moon moves too fast for that
// and is found by stepping through the day with its topocentric place.
#pragma once

namespace orbisto {

struct SkyState;

// An event that does not happen.
inline constexpr double kNoEvent = -1.0;

// Sine of the standard altitude: -34' (refraction at the horizon) for stars,
// planets, comets and asteroids; -50' for the Sun (refraction plus its
// semi-diameter: the upper limb touches the horizon).
inline constexpr double kSinStandardAltitude = -0.00989;
inline constexpr double kSinSunStandardAltitude = -0.01454;

struct RiseTransitSetTimes {
  double rise = kNoEvent, transit = kNoEvent, set = kNoEvent;
};

// The time part of the observation recomputed from its calendar fields:
// day fraction, Julian day, obliquity, nutation, sidereal time and the
// Earth's heliocentric longitude (left as it was when no planet library is loaded).
void RefreshTimeState(SkyState& s);

// The closed formula for a fixed right ascension and declination (radians)
// and the sine of the standard altitude. False, with no times at all, when
// the object never rises or never sets at the observer's latitude. One turn
// of hour angle counts as one solar day.
bool FixedRiseTransitSet(const SkyState& s, double rightAscension, double declination,
                         double sinStandardAltitude, RiseTransitSetTimes& out);

// The Moon's topocentric azimuth and altitude (refraction as set) at the
// observation's Julian day, which is first rounded to the whole second
// through the calendar and the time state refreshed.
void MoonHorizontal(SkyState& s, double& azimuth, double& altitude);

// The Moon's rise, transit and set on the civil day of the observation's
// clock, by hour steps then minute steps through the day. The clock and time
// state are moved during the search and restored before it returns; the
// bodies' positions are not touched.
void MoonRiseTransitSet(SkyState& s, RiseTransitSetTimes& out);

// The general entry: the Moon's search for the Moon (the coordinates are then
// not used), else the closed formula with the Sun's or the general standard
// altitude. False when a fixed object never rises or never sets.
bool RiseTransitSet(SkyState& s, double rightAscension, double declination, bool isMoon,
                    bool isSun, RiseTransitSetTimes& out);

}  // namespace orbisto
