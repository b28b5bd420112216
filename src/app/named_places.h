// Places named on the command line: looked up among the places the time and
// location dialog offers (the user's own list when there is one, else the
// data folder's places file), completed as the dialog completes a typed name.
#pragma once

#include <string>
#include <vector>

#include "interaction/places_file.h"

namespace orbisto {

// The places the dialog would list for this data folder.
std::vector<PlaceRecord> KnownPlaces(const std::string& installPath);

struct PlaceMatch {
  int index = -1;  // the place found, -1 when none or more than one
  bool ambiguous = false;
  // Ambiguous: the places the name starts (all of them, up to a few);
  // unknown: the nearest names by spelling. UTF-8.
  std::vector<std::string> candidates;
};

// The place `name` (UTF-8) stands for: the one whose name it is, in any case;
// else the one whose name it begins, when there is only one.
PlaceMatch MatchPlace(const std::vector<PlaceRecord>& places, const std::string& name);

}  // namespace orbisto
