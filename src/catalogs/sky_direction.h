// Horizontal coordinates of many catalogue positions at one sidereal time.
// Each position keeps the unit vector of its direction beside it, made once, so
// that the conversion at every ComputeSkyState is a rotation and two inverse
// functions instead of six trigonometric ones per object. A vector remembers
// the position it was made from and is remade whenever that changes.
#pragma once

#include <limits>
#include <vector>

namespace orbisto {

struct SkyState;

struct SkyDirection {
  double rightAscension = std::numeric_limits<double>::quiet_NaN();  // made from
  double declination = std::numeric_limits<double>::quiet_NaN();
  double x = 0, y = 0, z = 0;  // x to the equinox, z to the north pole
};

// The same azimuth and altitude as EquatorialToHorizontal (refraction added
// when on), at the state's local sidereal time.
class HorizontalFrame {
 public:
  explicit HorizontalFrame(const SkyState& s);

  void Convert(double rightAscension, double declination, SkyDirection& d, double& azimuth,
               double& altitude) const;

 private:
  const SkyState& s_;
  double cosLst_, sinLst_, sinLatitude_, cosLatitude_;
};

// Keeps a cache of directions as long as the records it stands beside.
inline void MatchSize(std::vector<SkyDirection>& directions, std::size_t size) {
  if (directions.size() != size) directions.resize(size);
}

}  // namespace orbisto
