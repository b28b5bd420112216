#include "catalogs/sky_direction.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"

namespace orbisto {

namespace {
using units::kPi;
}

HorizontalFrame::HorizontalFrame(const SkyState& s)
    : s_(s), sinLatitude_(s.sinLatitude), cosLatitude_(s.cosLatitude) {
  // With h = lst - ra: cos h cos dec = cos lst x + sin lst y and
  // sin h cos dec = sin lst x - cos lst y, x and y of date = P times J2000.
  const double cl = std::cos(s.localSiderealTime), sl = std::sin(s.localSiderealTime);
  const auto& p = s.precession;
  for (int k = 0; k < 3; ++k) {
    hc_[k] = cl * p[0][k] + sl * p[1][k];
    hs_[k] = sl * p[0][k] - cl * p[1][k];
    z_[k] = p[2][k];
  }
  // The aberration vector (true equator of date) in the same rotated axes.
  const auto& b = s.aberration;
  beta_[0] = cl * b[0] + sl * b[1];
  beta_[1] = sl * b[0] - cl * b[1];
  beta_[2] = b[2];
  betaSquared_ = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
}

void HorizontalFrame::Rotate(const SkyDirection& d, double& chcd, double& shcd, double& sd) const {
  const double u0 = hc_[0] * d.x + hc_[1] * d.y + hc_[2] * d.z;
  const double u1 = hs_[0] * d.x + hs_[1] * d.y + hs_[2] * d.z;
  const double u2 = z_[0] * d.x + z_[1] * d.y + z_[2] * d.z;
  // Annual aberration, u + beta - (u . beta) u: the rows are orthonormal, so
  // the product is the same as in the equatorial axes.
  // The factor keeps the vector a unit one to second order in beta (its
  // length grows by half the square of beta's part across u, 1e-8).
  const double dot = u0 * beta_[0] + u1 * beta_[1] + u2 * beta_[2];
  const double k = 1.0 - 0.5 * (betaSquared_ - dot * dot);
  chcd = k * (u0 + beta_[0] - dot * u0);
  shcd = k * (u1 + beta_[1] - dot * u1);
  sd = k * (u2 + beta_[2] - dot * u2);
}

void HorizontalFrame::Convert(double ra, double dec, SkyDirection& d, double& azimuth,
                              double& altitude) const {
  if (ra != d.rightAscension || dec != d.declination) {
    const double cd = std::cos(dec);
    d.x = cd * std::cos(ra);
    d.y = cd * std::sin(ra);
    d.z = std::sin(dec);
    d.rightAscension = ra;
    d.declination = dec;
  }
  FromVector(d, azimuth, altitude);
}

void HorizontalFrame::Convert(double ra, double dec, double& azimuth, double& altitude) const {
  SkyDirection d;
  Convert(ra, dec, d, azimuth, altitude);
}

std::array<double, 3> HorizontalFrame::Horizontal(const SkyDirection& d) const {
  double chcd, shcd, sd;
  Rotate(d, chcd, shcd, sd);
  // The azimuth below is atan2(sin h cos dec, ...) turned by pi: the same
  // components, negated, point north and east.
  return {-(sinLatitude_ * chcd - cosLatitude_ * sd), -shcd,
          sinLatitude_ * sd + cosLatitude_ * chcd};
}

void HorizontalFrame::FromVector(const SkyDirection& d, double& azimuth, double& altitude) const {
  double chcd, shcd, sd;
  Rotate(d, chcd, shcd, sd);
  const double sinAltitude = sinLatitude_ * sd + cosLatitude_ * chcd;
  const double alt = std::asin(std::clamp(sinAltitude, -1.0, 1.0));
  // Azimuth from the south towards the west, turned to count from the north.
  double az = std::atan2(shcd, sinLatitude_ * chcd - cosLatitude_ * sd) + kPi;
  if (az >= 2.0 * kPi) az -= 2.0 * kPi;
  azimuth = az;
  altitude = alt + Refraction(s_, alt);
}

}  // namespace orbisto
