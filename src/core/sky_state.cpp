#include "core/sky_state.h"

#include <algorithm>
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
  // Refraction formulas are for 1010 hPa and 10 C; the air's density scales them.
  s.refractionFactor = (s.pressure / 1010.0) * 283.0 / (s.temperature + 273.0000000001);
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
  // The integer parts are floors (Meeus ch. 7 counts from -4712 so that they
  // never meet a negative year): year 0 and the years before it fall a day
  // early under truncation.
  return std::floor(365.25 * y) + std::floor(30.6001 * (m + 1.0)) + d + b + 1720994.5;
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

void UpdatePrecession(SkyState& s) { s.precession = FrameOfDateMatrix(s); }

double SiderealTime(const SkyState& s, double julianDay, double /*dayFraction*/, double longitude) {
  // Mean sidereal time at Greenwich of the IAU 1982 expression in the form of
  // Meeus eq. 12.4, degrees, from the Julian day (UT) with its fraction:
  // within a few milliseconds of the IAU 2006 sidereal time for centuries
  // around 2000. (The day fraction is already in the Julian day.)
  const double d = julianDay - 2451545.0;
  const double t = d / 36525.0;
  const double degrees =
      280.46061837 + 360.98564736629 * d + t * t * (0.000387933 - t / 38710000.0);
  // The equation of the equinoxes turns mean time into apparent time.
  return NormalizeAngle(s.nutationLongitude * s.cosObliquity +
                        std::fmod(degrees, 360.0) * kDegToRad - longitude);
}

namespace {
// Heliocentric longitude, latitude and distance of body i (not the Moon) at a
// Julian day, turned into its geocentric ecliptic place from the Earth of the
// observation.
void GeocentricFromEarth(const SkyState& s, const PlanetaryTheory& lib, double jd, BodyState& b,
                         int i) {
  b.helioLatitude = lib.Tarvune(jd, i, kLatitude);
  b.helioLongitude = lib.Tarvune(jd, i, kLongitude);
  b.sunDistance = lib.Tarvune(jd, i, kDistance);
  const BodyState& earth = s.bodies[kSun];
  const double bigL = s.earthLongitude, bigB = earth.helioLatitude, bigR = earth.distance;
  const double r = b.sunDistance, l = b.helioLongitude, lat = b.helioLatitude;
  const double x = r * std::cos(lat) * std::cos(l) - bigR * std::cos(bigB) * std::cos(bigL);
  const double y = r * std::cos(lat) * std::sin(l) - bigR * std::cos(bigB) * std::sin(bigL);
  const double z = r * std::sin(lat) - bigR * std::sin(bigB);
  b.distance = std::sqrt(x * x + y * y + z * z);
  b.eclipticLatitude = std::asin(z / b.distance);
  b.eclipticLongitude = NormalizeAngle(std::atan2(y, x));
}
}  // namespace

void ComputeBody(SkyState& s, int i) {
  const PlanetaryTheory& lib = *s.planetLibrary;
  BodyState& b = s.bodies[i];
  const double jd = s.julianDay;
  const double lightDaysPerAu = units::kLightDaysPerAu;
  // The light time is solved by iteration from the body's distance of the last
  // computation: a chart stepping through time evaluates each body once; a
  // first or distant computation a second time. Converged within 0.01 s.
  constexpr double kLightTimeTolerance = 1e-7;  // days
  double tau = b.distance > 0 ? b.distance * lightDaysPerAu : 0.0;

  if (i == kMoon) {
    // The Moon where it was when the light left it (1.3 s, 0.6"), and no annual
    // aberration: the Earth and the Moon share their motion about the Sun, so
    // the light time alone, in the geocentric frame, is the whole correction.
    for (int k = 0; k < 4; ++k) {
      b.helioLatitude = lib.Tarvune(jd - tau, i, kLatitude);
      b.helioLongitude = lib.Tarvune(jd - tau, i, kLongitude);
      b.sunDistance = lib.Tarvune(jd - tau, i, kDistance);
      b.distance = b.sunDistance;
      const double next = b.distance * lightDaysPerAu;
      const bool done = std::fabs(next - tau) < kLightTimeTolerance;
      tau = next;
      if (done) break;
    }
    b.eclipticLongitude = NormalizeAngle(b.helioLongitude);
    b.eclipticLatitude = b.helioLatitude;
  } else if (i == kSun) {
    // The Sun opposite the Earth; its light time is folded into the annual
    // aberration below (-20.5", the Earth's motion during the 8.3 minutes).
    b.helioLatitude = lib.Tarvune(jd, i, kLatitude);
    b.helioLongitude = lib.Tarvune(jd, i, kLongitude);
    b.sunDistance = lib.Tarvune(jd, i, kDistance);
    b.eclipticLongitude = NormalizeAngle(b.helioLongitude);
    b.eclipticLatitude = b.helioLatitude;
  } else {
    // A planet at the time its light left it, seen from the Earth of now: its
    // heliocentric fields are those of that time, its distance the light's
    // path (as the almanacs give them).
    for (int k = 0; k < 4; ++k) {
      GeocentricFromEarth(s, lib, jd - tau, b, i);
      const double next = b.distance * lightDaysPerAu;
      const bool done = std::fabs(next - tau) < kLightTimeTolerance;
      tau = next;
      if (done) break;
    }
  }

  double ra, dec;
  EclipticToEquatorial(s, b.eclipticLongitude, b.eclipticLatitude, ra, dec);
  if (i == kSun) {  // the Sun is seen opposite the Earth
    ra = NormalizeAngle(ra + kPi);
    dec = -dec;
  }
  ApplyNutation(s, ra, dec);
  if (i != kMoon) ApplyAberration(s, ra, dec);
  b.geoRightAscension = ra;
  b.geoDeclination = dec;
  ApplyParallax(s, ra, dec, b.distance);
  b.rightAscension = ra;
  b.declination = dec;
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, b.azimuth, b.altitude);
  ComputeBodyQuantities(s, i);
}

void UpdateApparentFrame(SkyState& s) {
  UpdatePrecession(s);
  if (s.planetLibrary) s.earthLongitude = s.planetLibrary->Tarvune(s.julianDay, kEarth, kLongitude);
  s.aberration = AberrationVector(s);
}

void ComputeBodiesAndSatellites(SkyState& s) {
  // The Earth (for the Sun and the aberration).
  const PlanetaryTheory& lib = *s.planetLibrary;
  const double jd = s.julianDay;
  s.earthLongitude = lib.Tarvune(jd, kEarth, kLongitude);
  s.bodies[kSun].helioLatitude = lib.Tarvune(jd, kEarth, kLatitude);
  s.bodies[kSun].distance = lib.Tarvune(jd, kEarth, kDistance);
  s.aberration = AberrationVector(s);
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
    // The angle on the sphere between the two topocentric places (haversine).
    const double sDec = std::sin((sun.declination - moon.declination) / 2.0);
    const double sRa = std::sin((sun.rightAscension - moon.rightAscension) / 2.0);
    const double h =
        sDec * sDec + std::cos(sun.declination) * std::cos(moon.declination) * sRa * sRa;
    s.sunMoonSeparation = 2.0 * std::asin(std::min(1.0, std::sqrt(h))) * SkyState::radToDeg;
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
