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
enum SatellitePlanet : int {
  kSatellitesOfMars = 4,
  kSatellitesOfJupiter = 5,
  kSatellitesOfSaturn = 6,
  kSatellitesOfUranus = 7
};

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

// The satellites' part of ComputeSkyState, after the planets: offsets
// (satelliteX, satelliteY, arcseconds, satellite k at index k) by Moonrel and
// magnitudes (satelliteMagnitude, satellite k at index k - 1) of every
// satellite. A magnitude is the satellite's V(1,0) plus 5 log10(r delta) of
// its planet (AU) and a phase term, minus 0.4; the phase angle is the
// planet's, from ecliptic longitudes only, with the satellite's east offset
// added as a difference of longitude. Only the Galilean satellites have a
// phase term: c1 x + c2 x^2 with x the phase angle in degrees / 100 (Io
// 0.046 and -0.0010 per degree and degree squared, Europa 0.0312 and
// -0.00125, Ganymede 0.0323 and -0.00066, Callisto 0.078 and -0.00274, the
// laws of the Explanatory Supplement to the Astronomical Almanac, 1992).
void ComputeSatellites(SkyState& s);

}  // namespace orbisto
