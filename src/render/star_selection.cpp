#include "render/star_selection.h"

#include <algorithm>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {
// Naked-eye depth: the bright-star catalogue goes to about 6.5.
constexpr double kBrightStarDepth = 6.5;
}  // namespace

StarSelection SelectStarCatalogues(SkyState& s, const DisplayOptions& o, CatalogueSet* catalogues,
                                   ViewGeometry& view) {
  const auto recompute = [&] { ComputeSky(s, o, catalogues, view); };
  const double z = view.zoom;
  const double lc = o.starLimitMagnitude;
  StarSelection sel;

  s.brightStarsActive = true;
  double limit = lc;
  if (z < 1.5 && lc > kBrightStarDepth) limit = kBrightStarDepth;
  const bool tycho2WasActive = s.tycho2Active;

  if (z > 3) {
    // Sky2000 between zoom 3 and 10 (or beyond, without Tycho-2).
    const bool skipSky2000 = !o.useSky2000 || (z >= 10 && o.useTycho2);
    if (skipSky2000) {
      s.sky2000Active = false;
    } else {
      if (!s.sky2000Active) {
        s.sky2000Active = true;
        s.tycho2Active = false;
        recompute();
      }
      limit = (z - 1) * 0.5 + 6.5;
      sel.sky2000Used = true;
    }

    const double tycho2Threshold = o.useSky2000 ? 10.0 : 5.0;
    if (!o.useTycho2 || sel.sky2000Used) {
      s.tycho2Active = false;
      if (sel.sky2000Used) s.brightStarsActive = false;
    } else if (z >= tycho2Threshold) {
      if (!tycho2WasActive) {
        s.tycho2Active = true;
        s.sky2000Active = false;
        recompute();
      }
      limit = z * 0.5 + 6.5 - (o.useSky2000 ? 0.0 : 1.0);
      s.brightStarsActive = false;
      sel.tycho2Used = true;
    } else {
      s.tycho2Active = false;
    }

    // The fainter half of Tycho-2 joins above zoom 20.
    if (sel.tycho2Used && !s.tycho2PartTwoActive && z > 20) {
      s.tycho2PartTwoActive = true;
      sel.partTwoReload = true;
      recompute();
    }
    if (z < 20) {
      s.tycho2PartTwoActive = false;
      sel.partTwoReload = false;
    }
    if (!o.useTycho2) {
      s.tycho2Active = false;
      s.tycho2PartTwoActive = false;
      sel.tycho2Used = false;
    }
    if (!o.useSky2000 && z < 5) {
      s.brightStarsActive = true;
      s.tycho2Active = false;
      s.tycho2PartTwoActive = false;
      sel.tycho2Used = false;
    }
  } else {
    // Back to the bright stars alone. While a faint catalogue was in use the
    // bright stars were not converted; recompute so that they are drawn where
    // they are now.
    const bool fainterWasActive = s.sky2000Active || s.tycho2Active;
    s.brightStarsActive = true;
    s.sky2000Active = false;
    s.tycho2Active = false;
    s.tycho2PartTwoActive = false;
    if (fainterWasActive) recompute();
  }

  if (!sel.sky2000Used && !sel.tycho2Used && limit > kBrightStarDepth) limit = kBrightStarDepth;
  sel.passStarLimit = std::min(limit, lc);
  sel.starScale = 2.5 * z + o.starSizeScale;
  return sel;
}

}  // namespace orbisto
