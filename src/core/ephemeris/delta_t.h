// Delta T = TT - UT. Before 1955 the polynomials of Espenak & Meeus (2006),
// "Five Millennium Canon of Solar Eclipses", NASA/TP-2006-214141; from 1955 to
// the last published year the measured values of 1 January, linearly between
// them; after that a cubic bend onto the long-term parabola of Morrison &
// Stephenson (2004), reached in 2150 and followed beyond.
#pragma once

namespace orbisto::ephemeris {

// Delta T in seconds for a decimal year (e.g. 2000.0 is 2000 January 1.5 UT
// under y = 2000 + (JD - 2451545) / 365.25). Intervals are [from, to).
double DeltaTSeconds(double decimalYear);

// Delta T in seconds for a Julian day in Universal Time.
double DeltaTForJulianDayUT(double julianDayUT);

// Julian day (TT) of a Julian day (UT): JD_UT + Delta T / 86400.
double TerrestrialTimeFromUT(double julianDayUT);

}  // namespace orbisto::ephemeris
