// Comets and asteroids: the records read from the element files and the
// positions computed from them at every ComputeSkyState.
#pragma once

#include <string>

namespace orbisto {

struct SkyState;

struct CometRecord {
  std::string name;
  double perihelionTime = 0;      // Julian day
  double perihelionDistance = 0;  // q, AU
  double eccentricity = 0;
  double argumentOfPerihelion = 0;  // radians
  double node = 0;                  // radians
  double inclination = 0;           // radians
  double h = 0, k = 0;              // magnitude parameters
  // computed
  double rightAscension = 0, declination = 0, azimuth = 0, altitude = 0;
  double distance = 0, sunDistance = 0, magnitude = 0;
};

struct AsteroidRecord {
  std::string name;
  double epoch = 0;          // Julian day of the elements
  double semiMajorAxis = 0;  // AU
  double eccentricity = 0;
  double argumentOfPerihelion = 0;  // radians
  double node = 0;
  double inclination = 0;
  double meanAnomaly = 0;
  double h = 0, g = 0;
  // computed
  double rightAscension = 0, declination = 0, azimuth = 0, altitude = 0;
  double distance = 0, sunDistance = 0, magnitude = 0, phaseAngle = 0;
};

// Step 9 of ComputeSkyState: comets when shown, then asteroids when shown.
void ComputeSmallBodies(SkyState& s);

}  // namespace orbisto
