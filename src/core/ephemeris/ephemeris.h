// The planetary theory behind Tarvune, in Terrestrial Time:
//  - the Earth and the planets: VSOP87B (heliocentric, ecliptic and equinox
//    J2000), turned to the mean ecliptic and equinox of date by the IAU 2006
//    precession of the ecliptic;
//  - Pluto: Meeus, Astronomical Algorithms ch. 37 (heliocentric, J2000), valid
//    1885-2099; outside, a two-body orbit around the solar-system barycentre
//    fitted to the series' state at the nearer end (see PlutoJ2000);
//  - the Moon: ELP/MPP02 with the DE405-fitted constants (geocentric, of date).
// Positions are geometric: no light time, aberration or nutation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ephemeris/precession.h"
#include "core/ephemeris/table_file.h"
#include "core/units.h"

namespace orbisto::ephemeris {

inline constexpr double kJ2000 = 2451545.0;
using units::kKmPerAu;
inline constexpr int kBodies = 10;
inline constexpr int kPlutoBody = 8;
inline constexpr int kMoonBody = 9;

// Range of Meeus's Pluto series: 1885 January 1.0 TT to 2100 January 1.0 TT.
inline constexpr double kPlutoSeriesFirst = 2409542.5;
inline constexpr double kPlutoSeriesLast = 2488069.5;

// Ecliptic longitude (0..2pi) and latitude in radians, distance in AU.
struct Spherical {
  double longitude = 0, latitude = 0, distance = 0;
};

// What every body of one instant shares: the time arguments and the
// precession matrix (EclipticPrecessionMatrix, J2000 to the mean ecliptic
// and equinox of date), all for a Julian day in Terrestrial Time.
struct Instant {
  double jdTT = 0;
  double tau = 0;  // Julian millennia from J2000 (VSOP87)
  double T = 0;    // Julian centuries from J2000 (ELP/MPP02, Meeus, IAU 2006)
  double pA = 0;   // general precession in longitude, radians
  Mat3 precession;
};
Instant MakeInstant(double jdTT);

class Ephemeris {
 public:
  // Reads folder/ephemeris/{vsop87b,elpmpp02,pluto}.eph. Null, with a reason
  // naming the file, when one is missing, corrupt or incomplete.
  static std::unique_ptr<Ephemeris> Load(const std::string& folder, std::string* error);
  // The same from tables already decoded.
  static std::unique_ptr<Ephemeris> FromTables(const TableFile& vsop, const TableFile& elp,
                                               const TableFile& pluto, std::string* error);

  // Body 0..9 (2 Earth, 8 Pluto, 9 Moon) in the mean ecliptic and equinox of
  // date: heliocentric for 0..8, geocentric for the Moon. NaN for other bodies.
  Spherical OfDate(const Instant& t, int body) const;

  // Heliocentric, mean ecliptic and equinox J2000, bodies 0..8 (Jd in TT).
  Spherical HeliocentricJ2000(double jdTT, int body) const;
  // VSOP87B as it stands, planet 0..7.
  Spherical Vsop87(double tau, int planet) const;
  // Meeus's series as it stands (meaningful 1885-2099 only).
  Spherical PlutoSeries(double jdTT) const;
  // Pluto with the range policy: the series inside 1885-2099; outside, the
  // Keplerian orbit around the barycentre of the Sun and the planets that
  // osculates the series at the nearer end of the range, seen from the Sun
  // (the Sun's offset from the barycentre taken from Jupiter to Neptune).
  Spherical PlutoJ2000(double jdTT) const;
  // ELP/MPP02, geocentric, mean ecliptic and equinox of date.
  Spherical MoonOfDate(double T, double pA) const;

  // Term counts, for reports and tests.
  size_t PlanetTermCount(int planet) const;
  size_t MoonTermCount() const;

 private:
  struct VsopTerm {
    double a, b, c;
  };
  struct VsopCoordinate {
    std::vector<VsopTerm> powers[6];
    int powerCount = 0;  // highest power present + 1
  };
  struct VsopPlanet {
    VsopCoordinate lbr[3];
  };
  struct ElpTerm {
    double a, p0, p1, p2, p3, p4;
  };
  struct ElpCoordinate {
    std::vector<ElpTerm> powers[4];
    int powerCount = 0;
  };
  struct PlutoTerm {
    double i, j, k, lA, lB, bA, bB, rA, rB;
  };
  // A fixed ellipse around the barycentre (perifocal axes p, q).
  struct KeplerOrbit {
    double epoch = 0, a = 0, e = 0, n = 0, meanAnomaly = 0;
    Vec3 p, q;
  };

  Ephemeris() = default;
  static double SumVsop(const VsopCoordinate& c, double tau);
  static double SumElp(const ElpCoordinate& c, double T);
  Vec3 SunFromBarycentre(double jdTT) const;
  Vec3 PlutoBarycentric(double jdTT) const;
  KeplerOrbit OsculatingOrbit(double jdTT) const;
  Vec3 OnOrbit(const KeplerOrbit& o, double jdTT) const;

  VsopPlanet planets_[8];
  ElpCoordinate moon_[3];
  double w1_[5] = {};
  std::vector<PlutoTerm> pluto_;
  KeplerOrbit plutoBefore_, plutoAfter_;
};

}  // namespace orbisto::ephemeris
