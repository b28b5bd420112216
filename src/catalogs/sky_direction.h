// Horizontal coordinates of many catalogue positions at one sidereal time.
// Each position keeps the unit vector of its direction beside it, made once, so
// that the conversion at every ComputeSkyState is a rotation and two inverse
// functions instead of six trigonometric ones per object. A vector remembers
// the position it was made from and is remade whenever that changes.
#pragma once

#include <array>
#include <limits>
#include <vector>

namespace orbisto {

struct SkyState;

struct SkyDirection {
  double rightAscension = std::numeric_limits<double>::quiet_NaN();  // made from
  double declination = std::numeric_limits<double>::quiet_NaN();
  double x = 0, y = 0, z = 0;  // x to the equinox, z to the north pole
};

// Catalogue (J2000) positions to the horizon: the same azimuth and altitude as
// CatalogueToHorizontal (precession and nutation to the true equator of date,
// annual aberration, refraction added when on), at the state's local sidereal
// time. Precession and nutation are folded into the one rotation to the
// horizon, so they cost nothing per object; the aberration is one vector added
// to each direction.
class HorizontalFrame {
 public:
  explicit HorizontalFrame(const SkyState& s);

  void Convert(double rightAscension, double declination, SkyDirection& d, double& azimuth,
               double& altitude) const;
  // Without a kept direction (positions converted once per load).
  void Convert(double rightAscension, double declination, double& azimuth, double& altitude) const;
  // The horizontal unit vector (north, east, zenith; no refraction) of a kept
  // direction, as the conversion above turned it.
  std::array<double, 3> Horizontal(const SkyDirection& d) const;

 private:
  void FromVector(const SkyDirection& d, double& azimuth, double& altitude) const;
  // The direction turned to (cos h cos dec, sin h cos dec, sin dec) of date,
  // aberration included.
  void Rotate(const SkyDirection& d, double& chcd, double& shcd, double& sd) const;

  const SkyState& s_;
  // Rows of the rotation from J2000 vectors to (cos h cos dec, sin h cos dec,
  // sin dec) of date, h the hour angle.
  double hc_[3], hs_[3], z_[3];
  double beta_[3];  // the Earth's velocity over c in those axes
  double betaSquared_;
  double sinLatitude_, cosLatitude_;
};

// Keeps a cache of directions as long as the records it stands beside.
inline void MatchSize(std::vector<SkyDirection>& directions, std::size_t size) {
  if (directions.size() != size) directions.resize(size);
}

}  // namespace orbisto
