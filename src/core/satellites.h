// Satellites of Mars, Jupiter, Saturn and Uranus.
#pragma once

namespace orbisto {

struct SkyState;

// Fills x[k], y[k], k = 1..n (n = 2, 4, 8, 5 for planet 4 Mars, 5 Jupiter,
// 6 Saturn, 7 Uranus) with the satellite's offset from the planet's centre in
// arcseconds. julianDay is Universal Time. Index 0 is left alone.
int Moonrel(double julianDay, int planet, double x[9], double y[9]);

// Number of satellites the theory gives for a planet number 4..7 (0 otherwise).
int SatelliteCount(int planet);

// Step 6 of ComputeSkyState: offsets and magnitudes of every satellite.
void ComputeSatellites(SkyState& s);

}  // namespace orbisto
