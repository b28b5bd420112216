// Which object lies at a point of the sky: the nearest one of every kind of
// object loaded, by the chart's own measure of distance, and the rules that
// choose among the kinds. No search radius: the nearest candidate wins however
// far it is. Pure functions over the state of the last sky computation.
#pragma once

#include <array>
#include <string>

#include "objects/selected_object.h"

namespace orbisto {

struct SkyState;
struct CatalogueSet;
struct DisplayOptions;
struct WorkUnit;

enum class ObjectKind : int {
  kDeepSky = 0,
  kBody = 1,
  kStar = 2,
  kComet = 3,
  kAsteroid = 4,
  kWorkUnit = 5
};
inline constexpr int kObjectKindCount = 6;

// The star array a star came from.
enum class StarArray : int { kBright = 0, kSky2000 = 1, kTycho2 = 2, kTycho2Faint = 3 };

// The squared angular measure between two horizontal directions, radians
// squared: the altitude difference squared plus the azimuth difference
// (folded to 0..pi) squared. The azimuth difference is not shortened by the
// cosine of the altitude, so near the zenith it weighs fully.
double IdentificationMeasure(double azimuth, double altitude, double objectAzimuth,
                             double objectAltitude);

// The nearest candidate of each kind to a direction of the sky.
struct Candidates {
  static constexpr double kNone = 1e50;  // the measure of a kind without candidates
  std::array<double, kObjectKindCount> measure{kNone, kNone, kNone, kNone, kNone, kNone};
  std::array<int, kObjectKindCount> index{-1, -1, -1, -1, -1, -1};
  StarArray starArray = StarArray::kBright;  // where the nearest star came from

  double Measure(ObjectKind k) const { return measure[static_cast<int>(k)]; }
  int Index(ObjectKind k) const { return index[static_cast<int>(k)]; }
};

// The candidate sets:
// - stars: the Tycho-2 part 1 selection when tycho2Active, else Sky2000's when
//   sky2000Active, else the bright stars; then Tycho-2 part 2 when
//   tycho2PartTwoActive, with the same running minimum. Only stars not
//   fainter than the star limit.
// - deep-sky objects not fainter than the deep-sky limit, shown or not;
// - the ten bodies, above the horizon or below;
// - comets and asteroids above the horizon, when they are shown;
// - the work unit when it is shown (`workUnit` not null).
// Among equal measures the first in array order stays.
Candidates NearestCandidates(const SkyState& s, const CatalogueSet& c, const DisplayOptions& o,
                             const WorkUnit* workUnit, double azimuth, double altitude);

// The kind whose measure is smallest. An exact tie (coincident positions)
// goes to the lower kind number.
ObjectKind NearestKind(const Candidates& c);

// A star nearer than the deep-sky object it lies in: the star won, and the
// direction is within half the larger size of the nearest deep-sky object.
// The user then chooses between them.
bool StarInsideDeepSkyObject(const Candidates& c, const CatalogueSet& catalogues);

// A star's label: "Star HD : n" for a bright or Sky2000 star with a Henry
// Draper number, else "Star".
std::string StarLabel(const CatalogueSet& catalogues, StarArray array, int index);

// The two lines of that choice: the deep-sky object's name, then the star's
// label.
std::array<std::string, 2> StarOrDeepSkyLines(const Candidates& c, const CatalogueSet& catalogues);

// The Moon first: any kind but a body gives way to the Moon when the Moon is
// the nearest body and within a quarter of a degree.
ObjectKind MoonFirst(ObjectKind kind, const Candidates& c);

// The outcome of an identification.
struct Identification {
  ObjectKind kind = ObjectKind::kBody;
  int index = -1;  // in the kind's array (the star array of starArray)
  StarArray starArray = StarArray::kBright;
};

// The whole choice for a direction: the nearest kind, then the star-in-a-
// deep-sky-object question (choose: the line picked, 0 or 1, -1 for none;
// line 1 gives the star, anything else the deep-sky object), then the Moon
// first.
template <class Choose>
Identification ChooseIdentified(const Candidates& c, const CatalogueSet& catalogues,
                                Choose&& choose) {
  ObjectKind kind = NearestKind(c);
  if (kind == ObjectKind::kStar && StarInsideDeepSkyObject(c, catalogues)) {
    const std::array<std::string, 2> lines = StarOrDeepSkyLines(c, catalogues);
    kind = choose(lines[0], lines[1]) == 1 ? ObjectKind::kStar : ObjectKind::kDeepSky;
  }
  kind = MoonFirst(kind, c);
  return {kind, c.Index(kind), c.starArray};
}

// The selected-object record of an identified object: its place of the last
// sky computation, its right ascension and declination, its follow index.
SelectedObject SelectionOf(const Identification& id, const SkyState& s, const CatalogueSet& c,
                           const WorkUnit* workUnit);

}  // namespace orbisto
