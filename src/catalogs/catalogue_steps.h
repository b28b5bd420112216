// The catalogue steps of ComputeSkyState: horizontal coordinates for the zone
// centres of the faint-star grids, the bright stars and deep-sky objects of the
// zones near the visible sky, the constellation tables and the Milky Way
// outlines, each layer only when it is shown.
#pragma once

namespace orbisto {

struct SkyState;

// Step 8a: the faint-star zone centres of the catalogue in use.
void ConvertFaintZoneCentres(SkyState& s);
// Steps 8b-8d: bright stars and deep-sky objects zone by zone (a zone whose
// centre is not above zoneCullAltitude is skipped whole), then the
// constellation label anchors, borders and figures.
void ConvertCatalogueObjects(SkyState& s);
// Step 10: the Milky Way outlines of the sets the options show. A sky view
// installs its own step, which leaves them out in the projection that does
// not draw them.
void ConvertMilkyWay(SkyState& s);

// Gives the state its catalogue set (allocating it when it has none) and plugs
// the three steps above into its ComputeSkyState (a Milky Way step already
// there, a view's, is kept).
void InstallCatalogueSteps(SkyState& s);

}  // namespace orbisto
