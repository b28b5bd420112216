#include "core/sky_state.h"

#include <cmath>

#include "core/bodies.h"
#include "core/coordinates.h"
#include "core/planetary_theory.h"
#include "core/satellites.h"
#include "core/units.h"

namespace orbisto {

namespace {
using units::kArcsecToRad;
using units::kDegToRad;
using units::kPi;

// Real diameters of the ten bodies, km.
constexpr double kDiameterKm[kBodyCount] = {4878,   12104, 1392000, 6787, 142800,
                                            120660, 51118, 49528,   2300, 3468};

// Julian centuries from 1900 January 0.5, the epoch of the obliquity,
// nutation and sidereal-time series used here.
double CenturiesFrom1900(double jd) { return (jd - 2415020.0) / 36525.0; }
}  // namespace

SkyState::SkyState() : latitude(44.8333333 * kDegToRad), longitude(0.5666667 * kDegToRad) {
  for (int i = 0; i < kBodyCount; ++i) bodies[i].diameterKm = kDiameterKm[i];
  UpdateObserverTerms(*this);
}

void UpdateObserverTerms(SkyState& s) {
  s.sinLatitude = std::sin(s.latitude);
  s.cosLatitude = std::cos(s.latitude);
  const bool nearPole = std::fabs(std::fabs(s.latitude) - kPi / 2.0) < 0.001;
  if (nearPole || s.latitude == 0.0) {
    s.rhoSinPhi = s.sinLatitude;
    s.rhoCosPhi = s.cosLatitude;
  } else {
    // Earth flattening 1/298.257: b/a = 0.99664719; heights in equatorial radii.
    const double u = std::atan(0.99664719 * std::tan(s.latitude));
    const double h = s.observerAltitude / 6378140.0;
    s.rhoSinPhi = 0.99664719 * std::sin(u) + h * s.sinLatitude;
    s.rhoCosPhi = std::cos(u) + h * s.cosLatitude;
  }
  s.refractionFactor = (s.pressure / 1013.25) * 273.0 / (s.temperature + 273.0000000001);
}

double CalendarToJulianDay(double year, double month, double day, double dayFraction) {
  double y = year, m = month;
  const double d = day + dayFraction;
  if (month <= 2) {
    y -= 1;
    m += 12;
  }
  // Gregorian calendar from 1582 October 15 on (judged on the civil date).
  const bool gregorian =
      year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  double b = 0;
  if (gregorian) {
    const double a = TruncateToInt(y / 100.0);
    b = 2.0 - a + TruncateToInt(a / 4.0);
  }
  return TruncateToInt(365.25 * y) + TruncateToInt(30.6001 * (m + 1.0)) + d + b + 1720994.5;
}

double CalendarToJulianDay(const SkyState& s, double dayFraction) {
  return CalendarToJulianDay(s.year, s.month, s.day, dayFraction);
}

void MeanObliquity(SkyState& s) {
  const double t = CenturiesFrom1900(s.julianDay);
  const double eps = 23.452294 - 0.0130125 * t - 0.00000164 * t * t + 0.000000503 * t * t * t;
  s.obliquity = eps * kDegToRad;
  s.cosObliquity = std::cos(s.obliquity);
  s.sinObliquity = std::sin(s.obliquity);
}

void Nutation(SkyState& s) {
  const double t = CenturiesFrom1900(s.julianDay);
  const double t2 = t * t;
  const double l = (279.6967 + 36000.7689 * t + 0.000303 * t2) * kDegToRad;  // Sun's mean longitude
  const double lp =
      (270.4342 + 481267.8831 * t - 0.001133 * t2) * kDegToRad;             // Moon's mean longitude
  const double m = (358.4758 + 35999.0498 * t - 0.00015 * t2) * kDegToRad;  // Sun's mean anomaly
  const double mp =
      (296.1046 + 477198.8491 * t + 0.009192 * t2) * kDegToRad;             // Moon's mean anomaly
  const double om = (259.1833 - 1934.142 * t + 0.002078 * t2) * kDegToRad;  // Moon's node
  using std::cos;
  using std::sin;
  const double dpsi =
      -(17.2327 + 0.01737 * t) * sin(om) - (1.2729 + 0.00013 * t) * sin(2 * l) +
      0.2088 * sin(2 * om) - 0.2037 * sin(2 * lp) + (0.1261 - 0.00031 * t) * sin(m) +
      0.0675 * sin(mp) - (0.0497 - 0.00012 * t) * sin(2 * l + m) - 0.0342 * sin(2 * lp - om) -
      0.0261 * sin(2 * lp + mp) + 0.0214 * sin(2 * l - m) - 0.0149 * sin(2 * l - 2 * lp + mp) +
      0.0124 * sin(2 * l - om) + 0.0114 * sin(2 * lp - mp);
  const double deps = (9.21 + 0.00091 * t) * cos(om) + (0.5522 - 0.00029 * t) * cos(2 * l) -
                      0.0904 * cos(2 * om) + 0.0884 * cos(2 * lp) + 0.0216 * cos(2 * l + m) +
                      0.0183 * cos(2 * lp - om) + 0.0113 * cos(2 * lp + mp) -
                      0.0093 * cos(2 * l - m) - 0.0066 * cos(2 * l - om);
  s.nutationLongitude = dpsi * kArcsecToRad;
  s.nutationObliquity = deps * kArcsecToRad;
}

void UpdatePrecession(SkyState& s) { s.precession = PrecessionMatrix(s.julianDay); }

double SiderealTime(const SkyState& s, double julianDay, double dayFraction, double longitude) {
  const double t = CenturiesFrom1900(julianDay);
  // Mean sidereal time at Greenwich in revolutions: the part at 0h UT plus the
  // UT fraction of the day (a sidereal day being 1.0027379 solar days is
  // carried by the 100.0021359 T term).
  const double theta = 0.276919398 + 100.0021359 * t + 0.000001075 * t * t + dayFraction;
  // The equation of the equinoxes turns mean time into apparent time.
  return NormalizeAngle(s.nutationLongitude * s.cosObliquity + 2.0 * kPi * theta - longitude);
}

void ComputeBody(SkyState& s, int i) {
  const PlanetaryTheory& lib = *s.planetLibrary;
  BodyState& b = s.bodies[i];
  const double jd = s.julianDay;
  b.helioLatitude = lib.Tarvune(jd, i, kLatitude);
  b.helioLongitude = lib.Tarvune(jd, i, kLongitude);
  b.sunDistance = lib.Tarvune(jd, i, kDistance);

  if (i != kSun && i != kMoon) {
    const BodyState& earth = s.bodies[kSun];
    const double bigL = s.earthLongitude, bigB = earth.helioLatitude, bigR = earth.distance;
    const double r = b.sunDistance, l = b.helioLongitude, lat = b.helioLatitude;
    const double x = r * std::cos(lat) * std::cos(l) - bigR * std::cos(bigB) * std::cos(bigL);
    const double y = r * std::cos(lat) * std::sin(l) - bigR * std::cos(bigB) * std::sin(bigL);
    const double z = r * std::sin(lat) - bigR * std::sin(bigB);
    b.distance = std::sqrt(x * x + y * y + z * z);
    b.eclipticLatitude = std::asin(z / b.distance);
    double lon = std::atan(y / x);
    if (x < 0) lon += kPi;
    b.eclipticLongitude = NormalizeAngle(lon);
  } else {
    b.eclipticLongitude = NormalizeAngle(b.helioLongitude);
    b.eclipticLatitude = b.helioLatitude;
  }

  double ra, dec;
  EclipticToEquatorial(s, b.eclipticLongitude, b.eclipticLatitude, ra, dec);
  if (i == kSun) {  // the Sun is seen opposite the Earth
    ra = NormalizeAngle(ra + kPi);
    dec = -dec;
  }
  ApplyNutation(s, ra, dec);
  ApplyAberration(s, ra, dec);
  b.geoRightAscension = ra;
  b.geoDeclination = dec;
  ApplyParallax(s, ra, dec, b.distance);
  b.rightAscension = ra;
  b.declination = dec;
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, b.azimuth, b.altitude);
  ComputeBodyQuantities(s, i);
}

void ComputeBodiesAndSatellites(SkyState& s) {
  // The Earth (for the Sun) and the Moon's distance.
  const PlanetaryTheory& lib = *s.planetLibrary;
  const double jd = s.julianDay;
  s.earthLongitude = lib.Tarvune(jd, kEarth, kLongitude);
  s.bodies[kSun].helioLatitude = lib.Tarvune(jd, kEarth, kLatitude);
  s.bodies[kSun].distance = lib.Tarvune(jd, kEarth, kDistance);
  s.bodies[kMoon].distance = lib.Tarvune(jd, kMoon, kDistance);
  // Every body, then the satellites.
  for (int i = 0; i < kBodyCount; ++i) ComputeBody(s, i);
  if (!s.ephemerisRunning && s.satelliteLibraryLoaded) ComputeSatellites(s);
}

void UpdateTelescopeMark(SkyState& s) {
  TelescopeMark& t = s.telescope;
  EquatorialToHorizontal(s, s.localSiderealTime, t.rightAscension, t.declination, t.azimuth,
                         t.altitude);
}

void ComputeTimeAndBodies(SkyState& s) {
  // Time.
  s.dayFraction = (s.hour + s.minute / 60.0 + s.second / 3600.0) / 24.0 - s.timeZoneHours / 24.0;
  s.julianDay = CalendarToJulianDay(s, s.dayFraction);

  // Obliquity, nutation, precession, sidereal time.
  MeanObliquity(s);
  Nutation(s);
  UpdatePrecession(s);
  s.localSiderealTime = SiderealTime(s, s.julianDay, s.dayFraction, s.longitude);

  // The Earth, every body, the satellites.
  ComputeBodiesAndSatellites(s);
}

void ComputeSkyState(SkyState& s, SmallBodiesShown shown) {
  s.skyStateValid = false;
  ComputeTimeAndBodies(s);
  if (s.planetariumMode) {
    ComputeSmallBodies(s, shown);
    UpdateTelescopeMark(s);
    // The separation of the Sun and the Moon, for the eclipse's darker sky.
    const BodyState& sun = s.bodies[kSun];
    const BodyState& moon = s.bodies[kMoon];
    const double dDec = sun.declination - moon.declination;
    double dRa = NormalizeAngle(sun.rightAscension - moon.rightAscension);
    if (dRa > kPi) dRa = 2.0 * kPi - dRa;
    s.sunMoonSeparation = std::sqrt(dRa * dRa + dDec * dDec) * SkyState::radToDeg;
  }
  s.skyStateValid = true;
}

namespace {
std::shared_ptr<const PlanetaryTheory> OwnTheory(
    const std::shared_ptr<const PlanetaryTheory>& theory) {
  if (!theory) return nullptr;
  auto own = theory->ForAnotherThread();
  return own ? own : theory;
}
}  // namespace

TheoryHandle::TheoryHandle(const TheoryHandle& other) : theory_(OwnTheory(other.theory_)) {}

TheoryHandle& TheoryHandle::operator=(const TheoryHandle& other) {
  if (this != &other) theory_ = OwnTheory(other.theory_);
  return *this;
}

}  // namespace orbisto
