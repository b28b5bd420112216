// The record of one observation: what the user set up (date, time, place,
// weather) and everything derived from it. ComputeSkyState fills the derived
// part. There is no global instance: the application owns one and passes it by
// reference, and tests may hold as many as they like.
//
// The record holds values only: the display options and the catalogues are
// owned beside it by the application, and the steps that build on the core
// (catalogues, view) are called by the application after ComputeSkyState. A
// copy therefore shares nothing it writes with the original, and may be
// computed on another thread (the planetary theory's cache included: see
// TheoryHandle).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/small_bodies.h"
#include "core/units.h"

namespace orbisto {

class PlanetaryTheory;

// Body numbers of the planet library and of SkyState::bodies.
enum Body : int {
  kMercury = 0,
  kVenus = 1,
  kSun = 2,
  kEarth = 2,
  kMars = 3,
  kJupiter = 4,
  kSaturn = 5,
  kUranus = 6,
  kNeptune = 7,
  kPluto = 8,
  kMoon = 9,
  kBodyCount = 10
};

struct BodyState {
  double azimuth = 0;            // from north through east, 0..2pi
  double altitude = 0;           // refraction added when refractionOn
  double eclipticLongitude = 0;  // geocentric (Sun record: the Earth's heliocentric)
  double eclipticLatitude = 0;
  double distance = 0;     // geocentric, AU
  double sunDistance = 0;  // heliocentric, AU
  double diameterKm = 0;
  double apparentDiameter = 0;  // radians
  double rightAscension = 0;    // topocentric apparent
  double declination = 0;
  double magnitude = 0;
  double phaseAngle = 0;
  double illumination = 0;
  double helioLongitude = 0;
  double helioLatitude = 0;
  double geoRightAscension = 0;  // geocentric apparent (before parallax)
  double geoDeclination = 0;
  double elongation = 0;  // 0..pi
};

// Where a connected telescope reports it points, for the chart's marker.
struct TelescopeMark {
  bool connected = false;
  bool positionRead = false;  // the last exchange with the mount read its position
  double rightAscension = 0;  // radians, coordinates of the date
  double declination = 0;
  double azimuth = 0;  // ComputeSkyState turns the position to the horizon
  double altitude = 0;
};

// The planetary theory of a state. A theory may keep a cache of the last
// instant it computed, which makes it unfit to be shared by two threads: a
// copied handle (and so a copied state) holds the theory's ForAnotherThread(),
// a new object on the same read-only tables. A theory without such a cache
// gives none and is shared.
class TheoryHandle {
 public:
  TheoryHandle() = default;
  template <class Theory>
  TheoryHandle(std::shared_ptr<Theory> theory) : theory_(std::move(theory)) {}  // NOLINT: implicit
  template <class Theory>
  TheoryHandle(std::unique_ptr<Theory> theory) : theory_(std::move(theory)) {}  // NOLINT: implicit
  TheoryHandle(const TheoryHandle& other);
  TheoryHandle& operator=(const TheoryHandle& other);
  TheoryHandle(TheoryHandle&&) noexcept = default;
  TheoryHandle& operator=(TheoryHandle&&) noexcept = default;

  const PlanetaryTheory* operator->() const { return theory_.get(); }
  const PlanetaryTheory& operator*() const { return *theory_; }
  const PlanetaryTheory* get() const { return theory_.get(); }
  explicit operator bool() const { return theory_ != nullptr; }
  friend bool operator==(const TheoryHandle& h, std::nullptr_t) { return h.theory_ == nullptr; }

 private:
  std::shared_ptr<const PlanetaryTheory> theory_;
};

inline constexpr int kSatellitePlanets = 8;  // rows indexed by planet number 4..7

struct SkyState {
  SkyState();

  // ---- observation ----------------------------------------------------------
  double year = 0, month = 0, day = 0;      // local civil date
  double hour = 0, minute = 0, second = 0;  // local civil time
  double timeZoneHours = 0.0;               // UT = local - timeZoneHours
  double latitude;                          // radians, north positive
  double longitude;                         // radians, WEST positive
  double observerAltitude = 0;              // metres
  double pressure = 1013.0;                 // hPa
  double temperature = 10.0;                // Celsius
  bool refractionOn = true;
  bool timesToSecond = false;  // reports give rise, transit and set to the second

  // ---- derived time and Earth quantities -----------------------------------
  double dayFraction = 0;
  double julianDay = 0;
  double localSiderealTime = 0;
  double obliquity = 0, cosObliquity = 1, sinObliquity = 0;
  double nutationLongitude = 0, nutationObliquity = 0;
  double earthLongitude = 0;
  double sinLatitude = 0, cosLatitude = 1;
  double rhoSinPhi = 0, rhoCosPhi = 1;
  double refractionFactor = 1;
  double sunMoonSeparation = 0;  // degrees
  // Rotation from the J2000 equator and equinox of the catalogues to the true
  // equator and equinox of julianDay, precession and nutation together (rows:
  // the date's x, y, z axes in J2000 components). Identity until
  // ComputeSkyState has run.
  std::array<std::array<double, 3>, 3> precession{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // The Earth's velocity over c on the true equator of date (AberrationVector),
  // for the annual aberration of stars and planets. Zero until ComputeSkyState
  // has run.
  std::array<double, 3> aberration{{0, 0, 0}};

  // ---- constants ------------------------------------------------------------
  static constexpr double degToRad = units::kDegToRad;
  static constexpr double radToDeg = units::kRadToDeg;
  static constexpr double twoPi = units::kTwoPi;
  static constexpr double halfPi = units::kHalfPi;

  // ---- mode and layer flags -------------------------------------------------
  bool planetariumMode = true;
  bool brightStarsActive = true;
  bool sky2000Active = false;
  bool tycho2Active = false;
  // Tycho-2 part 2 is in use (zoom above 20 with Tycho-2), and its files can
  // be read (cleared for the rest of the run when a zone fails).
  bool tycho2PartTwoActive = false;
  bool tycho2PartTwoAvailable = true;
  bool milkyWayActive = true;
  int followedObject = -1;  // 0-9 body, 10-999 comet (n-10), 1000+ asteroid (n-1000)
  bool followOn = false;
  // The followed target (J2000 for a fixed point, followedObject -1; else as
  // the follow took it), radians.
  double followRightAscension = 0, followDeclination = 0;
  TelescopeMark telescope;
  bool ephemerisRunning = false;
  bool satelliteLibraryLoaded = false;
  bool skyStateValid = false;

  BodyState bodies[kBodyCount];

  // Satellite offsets (arcseconds, satellite k at index k from 1) and
  // magnitudes (satellite k at index k-1), rows by planet number 4..7.
  double satelliteX[kSatellitePlanets][9] = {};
  double satelliteY[kSatellitePlanets][9] = {};
  double satelliteMagnitude[kSatellitePlanets][9] = {};

  // Heliocentric orbit points of the solar-system mode: [planet][point][l, b, r].
  double orbitTable[9][99][3] = {};

  std::vector<CometRecord> comets;        // at most 400
  std::vector<AsteroidRecord> asteroids;  // at most 150 + 250

  // The planetary theory (absent until loaded).
  TheoryHandle planetLibrary;
};

// Part of the observation: recomputes the sines of the latitude, the observer's
// geocentric terms and the refraction factor (at start and whenever the place
// or the weather change).
void UpdateObserverTerms(SkyState& s);

// The telescope's reported position to the horizon.
void UpdateTelescopeMark(SkyState& s);

// The time terms of the record's clock and every body (the satellites unless
// ephemerisRunning), nothing after them.
void ComputeTimeAndBodies(SkyState& s);

// Turns the observation into every derived field of the record: time terms,
// bodies and satellites, and in planetarium mode the small bodies shown, the
// telescope's mark and the Sun-Moon separation. The planet library must be
// loaded. The catalogues and the view have steps of their own that follow
// this one (catalogs/catalogue_steps.h, render/view_geometry.h: ComputeSky).
void ComputeSkyState(SkyState& s, SmallBodiesShown shown = {});

// Julian day (UT) of the record's civil date plus dayFraction.
double CalendarToJulianDay(const SkyState& s, double dayFraction);
double CalendarToJulianDay(double year, double month, double day, double dayFraction);

// Truncation toward zero, as the calendar formulas want it.
inline double TruncateToInt(double x) { return std::trunc(x); }

// Apparent local sidereal time for a Julian day (UT, its fraction included; the
// UT day fraction is not read again) and the west-positive longitude; needs the nutation and
// obliquity of the record.
double SiderealTime(const SkyState& s, double julianDay, double dayFraction, double longitude);

void MeanObliquity(SkyState& s);
void Nutation(SkyState& s);
// Precession and nutation of julianDay as one rotation into s.precession
// (after MeanObliquity and Nutation).
void UpdatePrecession(SkyState& s);

// s.precession and s.aberration for the record's julianDay as it stands (after
// MeanObliquity and Nutation; the Earth's heliocentric longitude is read from
// the planet library when it is loaded): what J2000ToApparent needs, for a
// record whose time was refreshed without ComputeSkyState.
void UpdateApparentFrame(SkyState& s);

// The bodies at the record's julianDay as it stands (obliquity, nutation and
// sidereal time already computed): the Earth, every body, the satellites.
void ComputeBodiesAndSatellites(SkyState& s);

// One body: library values to the body's every derived field.
void ComputeBody(SkyState& s, int body);

}  // namespace orbisto
