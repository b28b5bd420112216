// The built-in sky furniture: the 88 constellations with their names and label
// anchors, the constellation border points and segments, the figure lines, the
// proper names of bright stars and the Greek letters of Bayer designations.
// The tables themselves are generated (catalogs/generated); this module turns
// them into the computed records of CatalogueSet and looks names up.
#pragma once

#include <string_view>

#include "catalogs/generated/constellation_tables.h"

namespace orbisto {

struct CatalogueSet;
struct BorderSegmentRecord;

// The border table writes right ascensions as hours.minutes (5.11 is 5 h 11 min)
// and declinations as degrees.minutes (17.3 is 17 deg 30'); both parts carry
// the value's sign. Results in radians, right ascensions reduced to 0..2pi.
double DottedHoursToRadians(double v);
double DottedDegreesToRadians(double v);

// Fills the set's label anchors, border points (with their segments' end
// indices) and figure points from the tables.
void FillConstellationTables(CatalogueSet& c);

// Puts the points at one third and two thirds of every border segment, going
// the short way round in right ascension and over the pole when the segment
// runs close to it.
void PrepareBorderSegments(CatalogueSet& c);
void PrepareBorderSegment(double raA, double decA, double raB, double decB, BorderSegmentRecord& g);

// Two names equal but for the case of their ASCII letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The proper name of the star with Bright Star Catalogue number `hr` (the
// first entry with that number), or an empty view when it has none.
std::string_view ProperNameOf(int hr);

// The Greek letter (0 alpha .. 23 omega) whose name's first three characters
// equal the first three of a Bayer field, ignoring case; -1 when none does.
// Two-letter names are followed by a space ("Mu ", "Nu ", "Xi ", "Pi ").
int GreekLetterIndex(std::string_view bayer);
std::string_view GreekLetterName(int index);

// The first constellation whose abbreviation equals `abbreviation`, ignoring
// case; null when none does.
const ConstellationEntry* FindConstellation(std::string_view abbreviation);

}  // namespace orbisto
