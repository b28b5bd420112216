#pragma once

// Units and physical constants shared by every part of the program. Angles are
// carried in radians everywhere; these convert at the edges (catalogue files,
// displayed texts, the telescope's protocol).

#include <numbers>

namespace orbisto::units {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kHalfPi = kPi / 2.0;

// Radians per degree, degrees per radian.
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

// Radians per arcsecond (1/206264.806...), arcseconds per radian.
inline constexpr double kArcsecToRad = kPi / 648000.0;
inline constexpr double kArcsecPerRadian = 648000.0 / kPi;

// One hour of right ascension or hour angle is 15 degrees.
inline constexpr double kHourToRad = kPi / 12.0;

inline constexpr double kSecondsPerDay = 86400.0;

// The astronomical unit in km, fixed by IAU 2012 Resolution B2.
inline constexpr double kKmPerAu = 149597870.700;
inline constexpr double kMillionKmPerAu = kKmPerAu / 1e6;

// The speed of light in vacuum, km/s (exact by the SI definition of the metre).
inline constexpr double kSpeedOfLightKmPerS = 299792.458;

// Light time across one astronomical unit, in days (499.004784 s).
inline constexpr double kLightDaysPerAu = kKmPerAu / kSpeedOfLightKmPerS / kSecondsPerDay;

}  // namespace orbisto::units
