// The reports of stars and deep-sky objects. A star may stand in four
// catalogues (the bright stars, Sky2000, Tycho-2 parts 1 and 2); its report
// first finds the same star in the others, so that a bright star's report
// also gives its SAO number and its Tycho-2 proper motions and magnitudes.
// Positions of date are the J2000 ones carried by proper motion, precession,
// nutation and annual aberration.
#pragma once

#include <string>

#include "catalogs/catalogue_set.h"

namespace orbisto {

struct SkyState;

// Where a star report looks for the other catalogues' records: the bright
// stars as loaded, the zone files of the faint catalogues (read apart from the
// chart's selections) and whether each faint catalogue is in use.
struct StarSources {
  const CatalogueSet* catalogues = nullptr;
  std::string installPath;
  bool useSky2000 = true;
  bool useTycho2 = true;
};

// The same star in the other catalogues.
struct StarMatches {
  int brightStar = -1;  // index in the bright-star array, -1 for none
  bool hasSky2000 = false;
  Sky2000Record sky2000;
  bool hasTycho2 = false;
  Tycho2Record tycho2;
};

// Two catalogue places of one star are at most this far apart (radians).
inline constexpr double kSameStarDistance = 0.0001;

// The separation the matching measures between two J2000 places:
// sqrt(dRA^2 + dDec^2), dRA folded to at most pi and not scaled by cos dec
// (stricter near the poles; our catalogues' places of one star agree to the
// rounding of their files).
double MatchDistance(double ra1, double dec1, double ra2, double dec2);

// The matches a report of each catalogue looks for: a bright star's in
// Sky2000 and Tycho-2 part 1 (the zones holding it, when the catalogue is in
// use); a Sky2000 star's in the bright stars (when it is of magnitude 6.5 or
// brighter) and Tycho-2; a Tycho-2 star's in the bright stars (VT 6.5 or
// brighter) and Sky2000. A zone that cannot be read gives no match.
StarMatches MatchBrightStar(const StarSources& src, int index);
StarMatches MatchSky2000Star(const StarSources& src, const Sky2000Record& star);
StarMatches MatchTycho2Star(const StarSources& src, const Tycho2Record& star);

// The reports. The observation's time part is refreshed from its clock first.
std::string BrightStarReport(SkyState& s, const StarSources& src, int index);
std::string Sky2000StarReport(SkyState& s, const StarSources& src, const Sky2000Record& star);
std::string TychoStarReport(SkyState& s, const StarSources& src, const Tycho2Record& star);
std::string TychoPartTwoReport(SkyState& s, const Tycho2Record& star);
std::string DeepSkyReport(SkyState& s, const CatalogueSet& c, int index);

// A Durchmusterung designation: prefix, sign, zone and number in the zone
// with four digits ("BD-12 1234" for -1201234).
std::string DmDesignation(const char* prefix, int dm);

// The report's words for a deep-sky type code (" Gx" -> "Galaxy", any other
// spacing shown as it is) and for a constellation abbreviation ("Ant" ->
// "Air Pump (Antlia)", unknown ones as they are).
std::string DeepSkyTypeText(const char* typeCode);
std::string ConstellationText(const char* abbreviation);

}  // namespace orbisto
