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

// Sine of the standard altitude h0 (Meeus, Astronomical Algorithms, ch. 15),
// rounded: -34' (refraction at the horizon) for stars, planets, comets and
// asteroids, sin(-34') = -0.009890; -50' for the Sun (refraction plus its
// semi-diameter: the upper limb touches the horizon), sin(-50') = -0.014544.
inline constexpr double kSinStandardAltitude = -0.00989;
inline constexpr double kSinSunStandardAltitude = -0.01454;

struct RiseTransitSetTimes {
  double rise = kNoEvent, transit = kNoEvent, set = kNoEvent;
};

// The time part of the observation recomputed from its calendar fields and
// UT offset: day fraction (UT), Julian day (UT), mean obliquity, nutation,
// local sidereal time and the Earth's heliocentric longitude (left as it was
// when no planet library is loaded). Bodies are not recomputed.
void RefreshTimeState(SkyState& s);

// The closed formula for a fixed right ascension and declination (radians,
// equator of date) and the sine of the standard altitude: the semi-diurnal
// arc H0 from cos H0 = (sin h0 - sin phi sin delta) / (cos phi cos delta)
// (Meeus eq. 15.1), the transit when the hour angle is zero, rise and set H0
// before and after it, counted from the observation's instant and its local
// sidereal time, in local civil time as an angle. False, with no times at
// all, when the object never rises or never sets at the observer's latitude.
// One turn of hour angle counts as one solar day (no 1.0027379 factor and no
// motion of the object during the day), so rise and set far from the
// observation's instant may be off by up to about 4 minutes.
bool FixedRiseTransitSet(const SkyState& s, double rightAscension, double declination,
                         double sinStandardAltitude, RiseTransitSetTimes& out);

// The Moon's topocentric azimuth and altitude (radians, azimuth from the
// north through the east; refraction as set) at the observation's Julian day,
// which is first rounded to the whole second through the calendar and the
// time state refreshed. The geocentric place comes from the planetary theory
// (mean ecliptic of date) turned to the equator by the mean obliquity, without
// nutation or aberration; the parallax is of the first order, p = asin(6378
// km / distance) with the geodetic latitude for the geocentric one (the
// approximate form of Meeus ch. 40), a place meant for the minute steps of
// the rise and set search.
void MoonHorizontal(SkyState& s, double& azimuth, double& altitude);

// The Moon's rise, transit and set on the civil day of the observation's
// clock, by hour steps then minute steps through the day: a rise or set is
// the minute before the centre's altitude changes sign, moved by 4.35
// minutes (0.019 radian of time) earlier for a rise and later for a set, for
// the standard altitude; the transit is the minute before the azimuth passes
// due south with the Moon above the horizon. An event the stepping does not
// find within two days, or on another day, stays kNoEvent. The clock and
// time state are moved during the search and restored before it returns; the
// bodies' positions are not touched.
void MoonRiseTransitSet(SkyState& s, RiseTransitSetTimes& out);

// The general entry: the Moon's search for the Moon (the coordinates are then
// not used), else the closed formula with the Sun's or the general standard
// altitude. False when a fixed object never rises or never sets.
bool RiseTransitSet(SkyState& s, double rightAscension, double declination, bool isMoon, bool isSun,
                    RiseTransitSetTimes& out);

}  // namespace orbisto
