/*
 * Builds the rotation from the J2000 ecliptic to that of date out of polynomial angles, and
 * converts between directions and unit vectors.
 */
#include "core/ephemeris/precession.h"

#include <cmath>

#include "core/units.h"

namespace orbisto::ephemeris {

// Each polynomial is in arcseconds until the last factor. At T = 0, piA and pA vanish, but bigPiA
// starts at 629546.7936", about 174.87 degrees.
EclipticPrecessionAngles PrecessionAngles(double T) {
  EclipticPrecessionAngles a;
  a.piA =
      T *
      (46.998973 + T * (-0.0334926 + T * (-0.00012559 + T * (0.000000113 + T * -0.0000000022)))) *
      kArcsecToRad;
  a.bigPiA =
      (629546.7936 +
       T * (-867.95758 + T * (0.157992 + T * (-0.0005371 + T * (-0.00004797 + T * 0.000000072))))) *
      kArcsecToRad;
  a.pA = GeneralPrecession(T);
  return a;
}

double GeneralPrecession(double T) {
  return T *
         (5028.796195 +
          T * (1.1054348 + T * (0.00007964 + T * (-0.000023857 + T * -0.0000000383)))) *
         kArcsecToRad;
}

namespace {
// R1 and R3 as in the IERS Conventions (rotations of the axes).
Mat3 R1(double a) {
  // Mat3 starts as the identity, so only the four entries that the rotation changes are set.
  const double c = std::cos(a), s = std::sin(a);
  Mat3 r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}
Mat3 R3(double a) {
  const double c = std::cos(a), s = std::sin(a);
  Mat3 r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}
Mat3 Mul(const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return r;
}
}  // namespace

Mat3 EclipticPrecessionMatrix(double T) {
  const EclipticPrecessionAngles a = PrecessionAngles(T);
  // The rightmost factor acts first. At T = 0 the middle rotation is the identity and the outer
  // two cancel, leaving the identity.
  return Mul(R3(-(a.pA + a.bigPiA)), Mul(R1(a.piA), R3(a.bigPiA)));
}

Vec3 UnitVector(double longitude, double latitude) {
  const double cb = std::cos(latitude);
  return {cb * std::cos(longitude), cb * std::sin(longitude), std::sin(latitude)};
}

// Any nonzero length of v will do. Latitude comes from atan2, which stays accurate near the poles
// where asin loses digits.
void ToSpherical(const Vec3& v, double* longitude, double* latitude) {
  double lon = std::atan2(v.y, v.x);
  if (lon < 0) lon += units::kTwoPi;
  if (lon >= units::kTwoPi) lon = 0.0;  // -tiny + 2pi rounds up to 2pi
  *longitude = lon;
  *latitude = std::atan2(v.z, std::hypot(v.x, v.y));
}

}  // namespace orbisto::ephemeris
