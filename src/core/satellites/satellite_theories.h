// The satellite theories behind Moonrel, one per planet, and the geometry they
// share: the planet's light-time-corrected direction, frame changes and the
// projection of a planetocentric offset on the sky.
//
// Sky axes of every offset: x toward the east (increasing right ascension),
// y toward the north celestial pole, both in arcseconds, as tangent-plane
// (standard) coordinates about the planet's astrometric direction, on the
// J2000 mean equator and equinox.
#pragma once
#include "core/units.h"

namespace orbisto {
class PlanetaryTheory;
}

namespace orbisto::satellites {

using units::kArcsecPerRadian;
using units::kDegToRad;
using units::kKmPerAu;
using units::kLightDaysPerAu;
using units::kPi;
inline constexpr double kJ2000 = 2451545.0;

// A planet as the satellite theories see it from the Earth at one instant.
struct PlanetView {
  double jdTT = 0;       // the instant of observation, Terrestrial Time
  double lightTime = 0;  // days from the planet to the Earth
  double distance = 0;   // AU, Earth at jdTT to the planet at jdTT - lightTime
  // Geocentric astrometric direction (the planet at jdTT - lightTime), mean
  // ecliptic and equinox of date.
  double eclipticLongitude = 0, eclipticLatitude = 0;
  // The same direction on the J2000 mean equator and equinox.
  double ra = 0, dec = 0;
};

// From the planetary theory (body number 3 Mars .. 6 Uranus) at jdUT
// (Universal Time): the planet at jdUT - tau seen from the Earth at jdUT,
// the light time tau iterated twice (a third pass would move Jupiter by well
// under a milliarcsecond); no aberration or nutation.
PlanetView ViewPlanet(const PlanetaryTheory& theory, double jdUT, int body);

// Completes a view given by its ecliptic direction of date (fills ra, dec):
// precessed to the J2000 ecliptic by PrecessEcliptic, then to the J2000
// equator with the IAU 1976 obliquity of J2000, 84381.448".
void SetJ2000Direction(PlanetView& view);

// Meeus' rigorous precession of ecliptic coordinates (Astronomical Algorithms
// 21.5-21.7, the IAU 1976 angles eta, Pi and p of Lieske et al. 1977) between
// two epochs given as Julian years; longitude and latitude in radians.
void PrecessEcliptic(double& lon, double& lat, double fromYear, double toYear);

// Arcseconds east and north of the planet's centre of a point displaced by v
// (km, J2000 equatorial axes) from it.
void TangentOffsets(const PlanetView& view, const double v[3], double& east, double& north);

// Offsets (arcseconds east, north) of a point given on the planet's apparent
// equator: X toward the west along the equator, Y toward the planet's north
// pole, both in planet radii. The pole is on J2000 axes.
void PlanetEquatorToSky(const PlanetView& view, double poleRa, double poleDec, double radiusKm,
                        double X, double Y, double& east, double& north);

// Each fills x[k], y[k] for k = 1..n in the order of SatelliteName.
void MartianSatellites(const PlanetView& view, double x[9], double y[9]);    // n = 2
void GalileanSatellites(const PlanetView& view, double x[9], double y[9]);   // n = 4
void SaturnianSatellites(const PlanetView& view, double x[9], double y[9]);  // n = 8
void UranianSatellites(const PlanetView& view, double x[9], double y[9]);    // n = 5

// GUST86 (Laskar & Jacobson 1987) in steps, for its tests. t is in days from
// 1980 January 1.0 TT, light time already removed. Moons in the theory's
// order: Miranda, Ariel, Umbriel, Titania, Oberon.
struct UranianElements {
  double n = 0;         // mean motion, rad/day
  double lambda = 0;    // mean longitude, 0..2pi
  double k = 0, h = 0;  // e cos(varpi), e sin(varpi)
  double q = 0, p = 0;  // sin(I/2) cos(Omega), sin(I/2) sin(Omega)
  double a = 0;         // semi-major axis, km
};
void Gust86Arguments(double t, double meanLongitudes[5], double apsides[5], double nodes[5]);
void Gust86Elements(double t, UranianElements out[5]);
// Position (km) on the Uranus-equator axes of the theory, then on J2000 axes.
void Gust86Position(const UranianElements& e, double ume50[3]);
void Gust86ToJ2000(const double ume50[3], double j2000[3]);

}  // namespace orbisto::satellites
