// The printed page: the chart drawn again on the printer's painter at the
// printer's resolution, on white paper, without any picture, in colours made
// for paper, the window's width filling the page's width. The page has a
// caption under the chart box and a thin black frame around it.
#pragma once

#include <QSizeF>

class QPainter;

namespace orbisto {

struct DisplayOptions;
struct PageLayout;
struct SkyState;
struct ViewGeometry;
struct CatalogueSet;
struct DrawingPassInputs;
struct SolarSystemInputs;
struct SolarSystemView;

// The caption under the chart box and the frame around it, in black.
void DrawPageCaptionAndFrame(QPainter& p, const PageLayout& page, const DisplayOptions& options);

// One page of the planetarium chart: the chart's drawing step on the
// printer's painter, scaled so that the window's width fills the chart box
// and clipped to it, without pictures, the sky left white, no landscape (the
// horizon line instead), the Milky Way in greys, stars ringed in grey with
// their diameters multiplied by printStarFactor. The preparation runs first
// with these paper options, as a repaint would (it may load faint-star zones).
void PrintChartPage(QPainter& p, QSizeF page, SkyState& sky, ViewGeometry& view,
                    CatalogueSet* catalogues, const DisplayOptions& options,
                    const DrawingPassInputs& inputs, double printStarFactor);

// One page of the solar-system view on a painter whose device is page pixels
// (origin at the top-left corner of the printable area). printStarFactor
// multiplies the printed star diameters (1: as on the screen).
void PrintSolarSystemPage(QPainter& p, QSizeF page, const SolarSystemInputs& in,
                          const SolarSystemView& view, double printStarFactor);

}  // namespace orbisto
