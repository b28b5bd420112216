// The text of the catalogue information box: one line per catalogue in use,
// with the number of its objects in memory.
#pragma once

#include <string>

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct CatalogueSet;

// The faint-star selections count the stars the last drawing loaded; Tycho-2
// part 2 is reported when the drawing has it available and active.
// `allLines` reports every catalogue, in use or not.
std::string CatalogueInformation(const SkyState& s, const DisplayOptions& o, const CatalogueSet* c,
                                 bool allLines = false);

}  // namespace orbisto
