// Which star catalogues a drawing pass uses, and how faint it goes.
//
// The bright-star catalogue serves the wide fields; as the zoom grows the chart
// switches to Sky2000 (above zoom 3), then to Tycho-2 part 1 (from zoom 10, or
// from 5 without Sky2000), adding Tycho-2 part 2 above zoom 20. The faint
// catalogues replace the bright stars rather than add to them, and the
// limiting magnitude deepens with the zoom.
#pragma once

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct CatalogueSet;
struct ViewGeometry;

struct StarSelection {
  bool sky2000Used = false;    // the Sky2000 layer is drawn in this pass
  bool tycho2Used = false;     // Tycho-2 part 1 (and part 2 when active)
  bool partTwoReload = false;  // Tycho-2 part 2 must reload this pass
  // The layers of loaded faint-star zones drawn in this pass (set when the
  // zones are loaded, before a failed zone can switch a catalogue off).
  bool sky2000Drawn = false;
  bool tycho2Drawn = false;
  bool tycho2FaintDrawn = false;
  double passStarLimit = 6.5;  // faintest magnitude drawn, all catalogues
  double starScale = 0;        // diameter in pixels of a magnitude-0 star before the colour
};

// Decides the four active flags of the state (bright stars, Sky2000, Tycho-2
// and its part 2) for the view's zoom, and recomputes the sky state when a
// faint catalogue is switched on or off (ComputeSky, with the catalogues and
// the view) so that the zone centres (and the bright stars, when they come
// back) have fresh horizontal coordinates.
StarSelection SelectStarCatalogues(SkyState& s, const DisplayOptions& options,
                                   CatalogueSet* catalogues, ViewGeometry& view);

}  // namespace orbisto
