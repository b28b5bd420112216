// The catalogue steps that follow ComputeSkyState: horizontal coordinates for
// the zone centres of the faint-star grids, the bright stars and deep-sky
// objects of the zones near the visible sky, the constellation tables and the
// Milky Way outlines, each layer only when it is shown.
#pragma once

#include "core/small_bodies.h"

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct CatalogueSet;

// The faint-star zone centres of the catalogue in use.
void ConvertFaintZoneCentres(const SkyState& s, const DisplayOptions& o, CatalogueSet& c);
// The bright stars' places carried by their proper motions from epoch 2000.0
// to the state's date, when it changed by a day or more since the last move
// (or the stars were loaded since).
void MoveStars(const SkyState& s, CatalogueSet& c);

// Bright stars (at their places of the date's epoch, MoveStars first) and
// deep-sky objects zone by zone (a zone whose centre is not
// above zoneCullAltitude is skipped whole), then the constellation label
// anchors, borders and figures.
void ConvertCatalogueObjects(const SkyState& s, const DisplayOptions& o, CatalogueSet& c);
// The Milky Way outlines of the sets the options show.
void ConvertMilkyWay(const SkyState& s, const DisplayOptions& o, CatalogueSet& c);

// The three above, in that order, in planetarium mode; the Milky Way only
// when `milkyWay` (a chart's view leaves it out in the projection that does
// not draw it).
void ComputeCatalogueSteps(const SkyState& s, const DisplayOptions& o, CatalogueSet& c,
                           bool milkyWay);

// The small bodies the options show, for ComputeSkyState.
SmallBodiesShown ShownSmallBodies(const DisplayOptions& o);

// ComputeSkyState with the small bodies the options show, then the catalogue
// steps (the Milky Way included): everything but a view's steps.
void ComputeSkyAndCatalogues(SkyState& s, const DisplayOptions& o, CatalogueSet& c);

}  // namespace orbisto
