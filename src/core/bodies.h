// Derived quantities of the Sun, Moon and planets: apparent diameter, phase,
// illumination, elongation and visual magnitude.
#pragma once

namespace orbisto {

struct SkyState;

// Step 5g of ComputeSkyState for body i (its positions already computed).
void ComputeBodyQuantities(SkyState& s, int i);

// How Saturn's rings are seen from the Earth (Meeus, Astronomical Algorithms,
// chapter 45), radians.
struct SaturnRingView {
  double earthLatitude = 0;  // B: the Earth's Saturnicentric latitude over the ring plane
  double positionAngle = 0;  // P: of the rings' northern minor axis, from north through east
  double majorAxis = 0;      // apparent major axis of the outer edge of ring A
};

// From Saturn's geocentric ecliptic longitude and latitude of date, its
// distance (AU), the nutation in longitude and the true obliquity.
SaturnRingView SaturnRings(double julianDay, double eclipticLongitude, double eclipticLatitude,
                           double distanceAu, double nutationLongitude, double trueObliquity);
// The same for the observation's Saturn.
SaturnRingView SaturnRings(const SkyState& s);

}  // namespace orbisto
