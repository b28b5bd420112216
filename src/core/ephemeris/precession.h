// Precession of the ecliptic, IAU 2006 (P03: Capitaine, Wallace & Chapront
// 2003, A&A 412, 567; IERS Conventions 2010, ch. 5): the rotation from the
// mean ecliptic and equinox J2000 to the mean ecliptic and equinox of date.
#pragma once

#include "core/units.h"

namespace orbisto::ephemeris {

using units::kArcsecToRad;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

struct Mat3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 operator*(const Vec3& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
};

// The three angles in radians for T Julian centuries (TT) from J2000:
// pi_A (inclination of the ecliptic of date on the J2000 ecliptic), Pi_A
// (longitude of its ascending node on the J2000 ecliptic) and p_A (general
// precession in longitude).
struct EclipticPrecessionAngles {
  double piA = 0, bigPiA = 0, pA = 0;
};
EclipticPrecessionAngles PrecessionAngles(double T);

// General precession in longitude p_A, radians.
double GeneralPrecession(double T);

// v_date = R3(-(p_A + Pi_A)) R1(pi_A) R3(Pi_A) v_J2000.
Mat3 EclipticPrecessionMatrix(double T);

// Unit vector of ecliptic longitude and latitude and back (longitude 0..2pi).
Vec3 UnitVector(double longitude, double latitude);
void ToSpherical(const Vec3& v, double* longitude, double* latitude);

}  // namespace orbisto::ephemeris
