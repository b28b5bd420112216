/*
 * Sizes the Milky Way outlines once and fills the constellation tables as a set is made.
 */
#include "catalogs/catalogue_set.h"

#include "catalogs/constellations.h"

namespace orbisto {

MilkyWayOutline::MilkyWayOutline(int contourSlots, int slotsPerContour, int first)
    : contours(static_cast<std::size_t>(contourSlots), MilkyWayContour(slotsPerContour)),
      firstSlot(first) {}

// Old points stay in their slots; only the counts and flags are reset.
void MilkyWayOutline::Clear() {
  for (MilkyWayContour& c : contours) {
    c.count = 0;
    c.visible = false;
  }
  contourCount = 0;
}

CatalogueSet::CatalogueSet() { FillConstellationTables(*this); }

}  // namespace orbisto
