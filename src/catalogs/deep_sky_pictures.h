// The deep-sky objects drawn as pictures: about thirty well-known objects,
// found in the loaded catalogue by their designation (Messier number, or NGC
// number for an object without one), and every globular cluster, which shows
// the picture of M3 at its own size.
#pragma once

namespace orbisto {

struct CatalogueSet;

inline constexpr int kGlobularClusterPicture = 3;

struct DeepSkyPictureEntry {
  const char* designation;       // as written in a name field, spaces ignored ("M 31", "NGC 5195")
  int picture;                   // picture number 0..28; -1: the object is drawn neither as a
                                 // picture nor as an ellipse (a neighbour's picture covers it)
  int nominalSize;               // pixels; decides whether the picture is turned or rescaled first
  double sizeFactor;             // applied to the object's half-size
  double angle;                  // added to the object's orientation, radians
  bool hiddenOnlyUnderPicture7;  // hidden only while picture 7 (M51) is loaded
};

// Finds each entry's object in the loaded deep-sky catalogue (the first object
// whose name or other name is the designation) and remembers it. Run after
// every load of the catalogue.
void ResolveDeepSkyPictures(CatalogueSet& c);

struct DeepSkyPicture {
  bool found = false;
  int picture = -1;  // -1: draw neither picture nor ellipse
  int nominalSize = 0;
  bool standIn = false;  // another object's picture at this object's size (globular clusters)
};

// The picture of deep-sky object `index`: the globular-cluster picture for an
// object whose type code contains "Gb", else the entry resolved to the object.
// Adjusts the half-size and the orientation for the picture. Not found for the
// other objects, whose half-size and angle stay as they are.
DeepSkyPicture DeepSkyPictureFor(const CatalogueSet& c, int index, bool picture7Loaded,
                                 double& halfSize, double& angle);

}  // namespace orbisto
