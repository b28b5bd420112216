// Finding one object by what the user typed: the fields of the Find an object
// dialog, tried in a fixed order (work unit, constellation, star name, deep-sky
// name, comet, asteroid, Greek letter with constellation, HD number, SAO
// number, planet), and the one-line name that fills those fields
// (objects/name_resolver.h). No widgets: the command that shows the dialog
// and turns the view lives in interaction/find_dialog.
#pragma once

#include <optional>
#include <string>

#include "catalogs/catalogue_set.h"
#include "objects/reports.h"
#include "objects/star_reports.h"

namespace orbisto {

struct SkyState;

// The fields of the dialog; empty texts and zero numbers are not given.
struct FindFields {
  std::string starName;            // a proper name of the star-name table
  std::string greekLetter;         // "Alpha" .. "Omega" (the dialog's spelling)
  std::string greekConstellation;  // the constellation of the Greek letter
  unsigned hd = 0;                 // Henry Draper number
  unsigned sao = 0;                // SAO number
  std::string deepSkyName;         // "M 42", "Messier 42", "NGC 1976" ...
  std::string planet;              // "Mercury" .. "Pluto", "Sun", "Moon"
  std::string comet;               // a loaded comet's name
  std::string asteroid;            // a loaded asteroid's name
  std::string constellation;       // an English constellation name
  bool operator==(const FindFields&) const = default;
};

// What the search reads besides the observation: the catalogues (stars
// cross-matched and Sky2000 zones swept through `stars`), and the work unit
// when it is shown.
struct FindSources {
  StarSources stars;
  const WorkUnit* workUnit = nullptr;  // null when the work unit is not shown
};

enum class FoundKind {
  kNone,
  kWorkUnit,
  kConstellation,
  kBrightStar,
  kDeepSky,
  kComet,
  kAsteroid,
  kSky2000Star,
  kBody
};

struct FoundObject {
  FoundKind kind = FoundKind::kNone;
  // Index in its array: bright stars, deep sky, comets, asteroids, the
  // constellation table, or the body number.
  int index = -1;
  Sky2000Record sky2000;  // the star an HD or SAO sweep found
  // The place the selection keeps: J2000 for stars, deep-sky objects and
  // constellations; the current apparent place for bodies, comets and
  // asteroids; the recording's start for the work unit.
  double rightAscension = 0, declination = 0;
};

// Tries the searches in their order; the first that finds its object wins.
// Comets and asteroids are looked up in the observation's lists whether or
// not they are shown.
FoundObject SearchFields(const FindFields& f, const SkyState& s, const FindSources& src);

// The object's horizontal place of this moment, where the chart draws it: the
// place the last sky computation gave it (bodies, comets, asteroids, bright
// stars, deep sky, constellation labels), a Sky2000 star's and the work unit's
// converted now.
void FoundHorizontal(const SkyState& s, const FindSources& src, const FoundObject& found,
                     double& azimuth, double& altitude);

// The report of what was found; nothing for a constellation (it has none).
std::optional<ObjectReport> ReportOfFound(SkyState& s, const FindSources& src,
                                          const FoundObject& found);

// The followed-object number of a found object: the body number, comet index
// + 10, asteroid index + 1000, -1 for anything else.
int FollowedObjectNumber(const FoundObject& found);

// The Sky2000 sweep: zones 1..184 read one after another (apart from the
// chart's selection) until a star with this HD (or SAO) number turns up.
std::optional<Sky2000Record> SweepSky2000(const std::string& installPath, unsigned number,
                                          bool bySao);

}  // namespace orbisto
