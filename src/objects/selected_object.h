// The object last identified by a double click or found by a search: the
// chart marks it with a red cross, and Center and Follow take it.
#pragma once

namespace orbisto {

struct SkyState;

// What the chart and the follow commands need of the selected object.
struct SelectedObject {
  // Right ascension and declination, radians: J2000 for a catalogue object
  // (star, deep-sky object, work unit), else apparent of date (a body, a comet
  // or an asteroid, as its record had them when it was selected).
  double rightAscension = 0, declination = 0;
  bool catalogueFrame = false;
  // Its place in the sky, kept current by every sky computation.
  double azimuth = 0, altitude = 0;
  // The follow index of the object: 0-9 a body, comet index + 10, asteroid
  // index + 1000, -1 for a fixed point of the sky.
  int followedObject = -1;
  bool marked = false;  // the chart shows the cross
};

// The selected position's azimuth and altitude for the state's time and place
// (the catalogue frame precessed to the date first).
void PlaceNow(const SkyState& s, const SelectedObject& object, double& azimuth, double& altitude);

// Refreshes the stored azimuth and altitude with PlaceNow.
void UpdateSelectedPlace(const SkyState& s, SelectedObject& object);

}  // namespace orbisto
