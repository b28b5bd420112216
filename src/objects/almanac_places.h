// Apparent places of the Sun, the Moon and the planets for the almanac's
// events, as the published almanacs define them.
//
// The planetary theory gives geometric places on the mean ecliptic of date.
// Here they become apparent geocentric places: the planets at the time their
// light left them (light time) and displaced by the annual aberration (the
// Earth's heliocentric velocity over c), the Sun displaced by the aberration
// alone (20.5"/R), the Moon only by its own light time (1.3 s: its annual
// aberration and the Earth's travel during its light time cancel), each
// longitude then moved by the nutation in longitude. The equatorial places
// use the true obliquity, and the topocentric ones remove the observer's
// geocentric vector (parallax done with vectors, so the Moon's distance and
// its semi-diameter are the observer's too).
#pragma once

#include "core/coordinates.h"  // AngularSeparation
#include "core/sky_state.h"

namespace orbisto {

struct AlmanacPlace {
  double longitude = 0, latitude = 0;          // apparent geocentric ecliptic of date, radians
  double distance = 0;                         // geometric geocentric, AU
  double rightAscension = 0, declination = 0;  // apparent geocentric, true equator of date
  double topoRightAscension = 0, topoDeclination = 0;
  double topoDistance = 0;  // AU
  double altitude = 0;      // topocentric, without refraction, radians
  double radius = 0;        // topocentric semi-diameter, radians
};

struct AlmanacPlaces {
  AlmanacPlace body[kBodyCount];  // body[kSun] is the Sun
  // The Earth's heliocentric velocity over c at velocityDay, kept from call
  // to call while velocityKept (the caller clears it when the next instant is
  // far off) and turned meanwhile at the Earth's mean motion about the
  // ecliptic's pole, which leaves an error of a fiftieth of its change.
  double earthVelocity[3] = {};
  double velocityDay = 0;
  bool velocityKept = false;
};

// The places at the record's julianDay (UT). The record's time terms must be
// current (obliquity, nutation, local sidereal time) and its planetary theory
// loaded. The planets' distances already in `out` (from the call before, at a
// nearby instant) give their light times; where there is none a geometric
// place gives it.
void ComputeAlmanacPlaces(const SkyState& s, AlmanacPlaces& out);

}  // namespace orbisto
