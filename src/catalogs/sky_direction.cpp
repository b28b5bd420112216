#include "catalogs/sky_direction.h"

#include <algorithm>
#include <cmath>

#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {
constexpr double kPi = std::numbers::pi;
}

HorizontalFrame::HorizontalFrame(const SkyState& s)
    : s_(s),
      cosLst_(std::cos(s.localSiderealTime)),
      sinLst_(std::sin(s.localSiderealTime)),
      sinLatitude_(s.sinLatitude),
      cosLatitude_(s.cosLatitude) {}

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
  // The hour angle h = lst - ra: cos h cos dec and sin h cos dec.
  const double chcd = cosLst_ * d.x + sinLst_ * d.y;
  const double shcd = sinLst_ * d.x - cosLst_ * d.y;
  const double sinAltitude = sinLatitude_ * d.z + cosLatitude_ * chcd;
  const double alt = std::asin(std::clamp(sinAltitude, -1.0, 1.0));
  // Azimuth from the south towards the west, turned to count from the north.
  double az = std::atan2(shcd, sinLatitude_ * chcd - cosLatitude_ * d.z) + kPi;
  if (az >= 2.0 * kPi) az -= 2.0 * kPi;
  azimuth = az;
  altitude = alt + Refraction(s_, alt);
}

}  // namespace orbisto
