// Derived quantities of the Sun, Moon and planets: apparent diameter, phase,
// illumination, elongation and visual magnitude.
#pragma once

namespace orbisto {

struct SkyState;

// The derived quantities of body i (0..9, 2 the Sun) once ComputeSkyState has
// its positions: the record's distance (AU), heliocentric and geocentric
// ecliptic longitudes of date and distance from the Sun. Sets, in radians:
//  - apparentDiameter = atan(diameter / distance), the small-angle diameter;
//  - phaseAngle, the angle Sun-body-Earth from the ecliptic longitudes alone
//    (latitudes ignored; for the Moon, its longitude against the Earth's
//    heliocentric one), folded into 0..pi;
//  - illumination = (1 + cos phaseAngle) / 2, the lit fraction of the disc
//    (Meeus, Astronomical Algorithms, eq. 41.1);
//  - elongation from the Sun, again from longitudes only, 0..pi;
//  - magnitude, for the planets and Pluto only (not the Sun, not the Moon):
//    5 log10(r delta) + c0 + c1 x + c2 x^2 + c3 x^3 with x the phase angle in
//    degrees / 100, r and delta in AU. The laws of Mercury, Venus, Mars,
//    Jupiter and Neptune are those of the Astronomical Almanac from 1984 on
//    (Meeus ch. 41); Uranus and Pluto add linear phase terms of 0.0028 and
//    0.041 magnitude per degree of phase angle to the almanac's -7.19 and
//    -1.0 (as -1.01); Saturn's globe and rings together follow Mallama &
//    Hilton (2018, Astronomy and Computing 25, 10), with the rings' opening
//    seen from the Earth and lit by the Sun.
void ComputeBodyQuantities(SkyState& s, int i);

// The angle between the Moon and the axis of the Earth's shadow (the point
// opposite the Sun), seen from the Earth's centre, in degrees: geocentric
// apparent places of both, measured on the sphere. What a lunar eclipse's
// depth depends on; the observer's place does not enter (the topocentric
// Moon is displaced by up to a degree of parallax).
double MoonShadowDistance(const SkyState& s);

// How Saturn's rings are seen from the Earth (Meeus, Astronomical Algorithms,
// chapter 45), radians.
struct SaturnRingView {
  double earthLatitude = 0;  // B: the Earth's Saturnicentric latitude over the ring plane
  double positionAngle = 0;  // P: of the rings' northern minor axis, from north through east
  double majorAxis = 0;      // apparent major axis of the outer edge of ring A
};

// From Saturn's geocentric ecliptic longitude and latitude of date (radians),
// its distance (AU), the nutation in longitude and the true obliquity
// (radians): B from the ring plane's inclination and node of date (Meeus
// ch. 45), P from the ring pole and Saturn both turned to the true equator
// of date, and the major axis 375.35" at 1 AU.
SaturnRingView SaturnRings(double julianDay, double eclipticLongitude, double eclipticLatitude,
                           double distanceAu, double nutationLongitude, double trueObliquity);
// The same for the observation's Saturn.
SaturnRingView SaturnRings(const SkyState& s);

}  // namespace orbisto
