// The record of one observation: what the user set up (date, time, place,
// weather) and everything derived from it. ComputeSkyState fills the derived
// part. There is no global instance: the application owns one and passes it by
// reference, and tests may hold as many as they like.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/display_options.h"
#include "core/small_bodies.h"
#include "core/units.h"

namespace orbisto {

class PlanetaryTheory;
struct CatalogueSet;  // the loaded catalogues (catalogs/catalogue_set.h)

// Body numbers of the planet library and of SkyState::bodies.
enum Body : int {
  kMercury = 0, kVenus = 1, kSun = 2, kEarth = 2, kMars = 3, kJupiter = 4,
  kSaturn = 5, kUranus = 6, kNeptune = 7, kPluto = 8, kMoon = 9, kBodyCount = 10
};

struct BodyState {
  double azimuth = 0;            // from north through east, 0..2pi
  double altitude = 0;           // refraction added when refractionOn
  double eclipticLongitude = 0;  // geocentric (Sun record: the Earth's heliocentric)
  double eclipticLatitude = 0;
  double distance = 0;           // geocentric, AU
  double sunDistance = 0;        // heliocentric, AU
  double diameterKm = 0;
  double apparentDiameter = 0;   // radians
  double rightAscension = 0;     // topocentric apparent
  double declination = 0;
  double magnitude = 0;
  double phaseAngle = 0;
  double illumination = 0;
  double helioLongitude = 0;
  double helioLatitude = 0;
  double geoRightAscension = 0;  // geocentric apparent (before parallax)
  double geoDeclination = 0;
  double elongation = 0;         // 0..pi
};

// Where a connected telescope reports it points, for the chart's marker.
struct TelescopeMark {
  bool connected = false;
  bool positionRead = false;   // the last exchange with the mount read its position
  double rightAscension = 0;   // radians, coordinates of the date
  double declination = 0;
  double azimuth = 0;          // ComputeSkyState, step 11
  double altitude = 0;
};

// The later steps of ComputeSkyState belong to subsystems that build on the
// core (catalogues, view, search, telescope). They plug in here; an empty hook
// is a step with nothing to do.
struct SkyStateSteps {
  std::function<void(struct SkyState&)> faintZoneCentres;    // step 8a
  std::function<void(struct SkyState&)> catalogueObjects;    // steps 8b-8d
  std::function<void(struct SkyState&)> milkyWay;            // step 10
  std::function<void(struct SkyState&)> singlePoints;        // step 11
  std::function<void(struct SkyState&)> referenceLines;      // step 12
  std::function<void(struct SkyState&)> following;           // step 13
  std::function<void(struct SkyState&)> workUnit;            // end of step 14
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
  // Rotation from the J2000 equator and equinox of the catalogues to the mean
  // equator and equinox of julianDay (rows: the date's x, y, z axes in J2000
  // components). Identity until ComputeSkyState has run.
  std::array<std::array<double, 3>, 3> precession{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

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

  DisplayOptions options;

  // The planetary theory (absent until loaded) and the catalogues.
  std::shared_ptr<const PlanetaryTheory> planetLibrary;
  std::shared_ptr<CatalogueSet> catalogues;
  SkyStateSteps steps;
};

// Part of the observation: recomputes the sines of the latitude, the observer's
// geocentric terms and the refraction factor (at start and whenever the place
// or the weather change).
void UpdateObserverTerms(SkyState& s);

// Step 11 for the telescope: its reported position to the horizon.
void UpdateTelescopeMark(SkyState& s);

// Steps 1 to 6 alone: the time terms of the record's clock and every body
// (the satellites unless ephemerisRunning), none of the later steps.
void ComputeTimeAndBodies(SkyState& s);

// Turns the observation into every derived field (see sky_state.cpp for the
// order of its steps). The planet library must be loaded.
void ComputeSkyState(SkyState& s);

// Julian day (UT) of the record's civil date plus dayFraction.
double CalendarToJulianDay(const SkyState& s, double dayFraction);
double CalendarToJulianDay(double year, double month, double day, double dayFraction);

// Truncation toward zero, as the calendar formulas want it.
inline double TruncateToInt(double x) { return std::trunc(x); }

// Apparent local sidereal time for a Julian day (UT), the UT day fraction and
// the west-positive longitude; needs the nutation and obliquity of the record.
double SiderealTime(const SkyState& s, double julianDay, double dayFraction, double longitude);

void MeanObliquity(SkyState& s);
void Nutation(SkyState& s);
// The precession rotation of julianDay into s.precession.
void UpdatePrecession(SkyState& s);

// Steps 4 to 6 at the record's julianDay as it stands (obliquity, nutation and
// sidereal time already computed): the Earth, every body, the satellites.
void ComputeBodiesAndSatellites(SkyState& s);

// Step 5 for one body: library values to the body's every derived field.
void ComputeBody(SkyState& s, int body);

}  // namespace orbisto
