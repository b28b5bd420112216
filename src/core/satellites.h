// Satellites of Mars, Jupiter, Saturn and Uranus.
//
// Offsets are arcseconds from the planet's centre on two sky axes: x toward
// the east (increasing right ascension), y toward the north celestial pole,
// as tangent-plane coordinates about the planet's light-time-corrected
// direction, on the J2000 mean equator and equinox. (The axes of date differ
// by a rotation of at most 0.2 degree over this century.)
#pragma once

namespace orbisto {

struct SkyState;
class PlanetaryTheory;

// Planet numbers of the satellite tables: the body number plus one.
enum SatellitePlanet : int { kSatellitesOfMars = 4, kSatellitesOfJupiter = 5,
                             kSatellitesOfSaturn = 6, kSatellitesOfUranus = 7 };

// Fills x[k], y[k], k = 1..n (n = 2, 4, 8, 5 for planet 4 Mars, 5 Jupiter,
// 6 Saturn, 7 Uranus) with the satellite's offset from the planet's centre in
// arcseconds. julianDay is Universal Time; the theory gives the Earth's and
// the planet's positions. Index 0 is left alone, and so is everything for any
// other planet number. Returns n.
//   Mars: Phobos, Deimos (JPL mean elements on the Laplace planes);
//   Jupiter: Io, Europa, Ganymede, Callisto (Meeus ch. 44, theory E5);
//   Saturn: Mimas, Enceladus, Tethys, Dione, Rhea, Titan, Hyperion, Iapetus
//   (Meeus ch. 46); Uranus: Miranda, Ariel, Umbriel, Titania, Oberon (GUST86).
int Moonrel(const PlanetaryTheory& theory, double julianDay, int planet, double x[9], double y[9]);

// Number of satellites the theory gives for a planet number 4..7 (0 otherwise).
int SatelliteCount(int planet);

// Label drawn beside satellite k (1..SatelliteCount) of a planet number 4..7;
// empty for any other pair.
const char* SatelliteName(int planet, int k);

// Step 6 of ComputeSkyState: offsets (satelliteX, satelliteY, satellite k at
// index k) and magnitudes (satelliteMagnitude, satellite k at index k - 1) of
// every satellite, from the planets' records of step 5.
void ComputeSatellites(SkyState& s);

}  // namespace orbisto
