// The planets' orbits of the solar-system mode: for each of the nine planets
// (the Earth included), heliocentric points from the observation's instant on,
// about one revolution.
#pragma once

namespace orbisto {

struct SkyState;

// Days between two points of each orbit, by planet number 0..8.
inline constexpr double kOrbitStepDays[9] = {4, 6, 10, 20, 100, 200, 600, 1100, 1300};

// Fills orbitTable[p][k] = {longitude, latitude, distance} for p = 0..8: the
// planet's heliocentric ecliptic longitude and latitude (radians) and
// distance from the Sun (AU) from the planetary theory, at the observation's
// Julian day plus (k + 1) steps, ending with the first point from the fifth
// on whose longitude is back within 0.1 rad of the starting one, or at the
// 99th. Each point is on the mean ecliptic and equinox of its own date, so a
// row spanning centuries (Neptune's and Pluto's) turns with the general
// precession, 50" a year, along the orbit. Rows past the last point are zero.
// The state is left computed for the observation's instant.
void FillOrbitTables(SkyState& s);

// Number of points filled in a planet's row (the rows end with zeros).
int OrbitPointCount(const SkyState& s, int planet);

}  // namespace orbisto
