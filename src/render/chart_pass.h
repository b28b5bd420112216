// One drawing pass of the planetarium chart, in two steps: a preparation that
// loads and decides (and may change the sky state, the view, the catalogues
// and the options), then a drawing step that only paints, reading all of them
// as const. The drawing step goes through QPainter, so the same pass serves
// the window, the command line, printing and the tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <string>
#include <vector>

#include "catalogs/display_options.h"
#include "render/label_grid.h"
#include "render/overlays.h"
#include "render/picture_ops.h"
#include "render/star_selection.h"
#include "render/view_geometry.h"

class QPainter;

namespace orbisto {

struct SkyState;
struct CatalogueSet;
class ChartPictures;

// What the pass needs from outside the sky state and the view.
struct DrawingPassInputs {
  std::string installPath;            // the data folder, for faint-star zone loads
  bool animationRunning = false;      // the animation timer runs: reload faint zones every pass
  ChartPictures* pictures = nullptr;  // the view's pictures; null: no picture is drawn
  // Antialiased lines, discs and text and smoothly scaled pictures, at the
  // same positions and sizes; off draws hard-edged pixels.
  bool smooth = false;
  // When set, receives the rectangle of every object name written in the pass.
  std::vector<QRectF>* nameRects = nullptr;
  // The markers' and overlays' state kept outside the sky and the view.
  OverlayInputs overlays;
};

// The sky colour of the pass and the Sun's altitude it follows.
struct SkyColour {
  QColor colour{0, 0, 0};
  double sunAltitudeDeg = -90;  // -90 when natural sky colours are off
  bool dimsStars = false;       // twilight or night with natural colours: stars scale down
};

// Natural colour of the sky for the Sun's altitude, black when natural sky
// colours are off; darkens through a solar eclipse.
SkyColour ComputeSkyColour(const SkyState& s, const DisplayOptions& options);

// What the drawing step draws on. The painter may work on a QImage (the
// window, `orbisto render`), on a printer, a PDF or a QPicture: lines, text,
// discs and single stars all go through the painter. Only the picture
// operations (copy, OR, AND and saturating add of whole pictures: the glow
// strips, the Sun's halo, the landscape, star and object pictures) work on the
// pixels themselves; without pixels they are left out, so that a printed chart
// is drawn in vectors only.
struct ChartTarget {
  QImage* pixels = nullptr;  // the painter's picture; null when printing
  bool print = false;        // a printer or a vector device
  QRect area;                // the area drawn, in painter coordinates
  // Paper: the star diameters are multiplied by this ("Print setup...").
  double starFactor = 1;
};

// What the preparation step decided for one pass and the drawing step reads.
struct PassPreparation {
  bool drawable = false;  // false without catalogues: nothing is drawn
  StarSelection stars;
  SkyColour skyColour;
};

// The values shared by the layers of one pass. The sky, the view, the
// catalogues and the display options are read only: everything that loads or
// recomputes happened in PrepareDrawingPass.
struct ChartPass {
  const SkyState& sky;
  const ViewGeometry& view;
  const CatalogueSet* catalogues;  // may be null: then only the reference lines are drawn
  const DisplayOptions& options;
  const DrawingPassInputs& inputs;
  const ChartTarget& target;
  QPainter& painter;
  ViewFrame frame;            // the pointing's trigonometry
  int width = 0, height = 0;  // viewWidth, viewHeight
  // The Sun's altitude in degrees that gates the layers: -90 when natural sky
  // colours are off, so that every layer is drawn.
  double sunAltitudeDeg = -90;
  SkyColour skyColour;
  StarSelection stars;
  // The object names written so far in this pass; a new name goes where it
  // does not cover one of them.
  LabelGrid names;
};

// The size of the chart's picture for a view: (viewWidth + 50) x
// (viewHeight + 100), so that layers may draw a little past the window's
// right and bottom edges without a test.
QSize ChartPictureSize(const ViewGeometry& view);

// The preparation step, run before every drawing step: clears the options
// that have no data (comets, asteroids, Milky Way), selects the star
// catalogues for the zoom (recomputing the sky state when a faint catalogue
// comes or goes), loads the faint-star zones around the window and the
// landscape, and counts the pass in the view. Not drawable without catalogues.
PassPreparation PrepareDrawingPass(SkyState& s, DisplayOptions& options, ViewGeometry& view,
                                   CatalogueSet* catalogues, const DrawingPassInputs& inputs);

// The part of the preparation that the layers rely on (star selection, sky
// colour, faint zones, landscape), without clearing options or counting the
// pass: for running single layers.
PassPreparation PrepareChartLayers(SkyState& s, DisplayOptions& options, ViewGeometry& view,
                                   CatalogueSet* catalogues, const DrawingPassInputs& inputs);

// The drawing step: paints the layers, back to front, with `painter` on
// `target`. Changes nothing but what the painter paints (and the name
// rectangles the inputs ask for).
void DrawChart(const SkyState& s, const ViewGeometry& view, const CatalogueSet* catalogues,
               const DisplayOptions& options, const DrawingPassInputs& inputs,
               const PassPreparation& prepared, QPainter& painter, const ChartTarget& target);

// The drawing step into a picture: `out` is made ChartPictureSize(view),
// black, and drawn. Returns false, leaving `out` as it was, when the
// preparation found nothing to draw.
bool DrawChartPicture(const SkyState& s, const ViewGeometry& view, const CatalogueSet* catalogues,
                      const DisplayOptions& options, const DrawingPassInputs& inputs,
                      const PassPreparation& prepared, QImage& out);

// ---- the layers, in the order of the pass -----------------------------------
// Each draws only when its option is on and its own conditions hold.
void DrawSkyColour(ChartPass& pass);               // the sky's colour over all
void DrawHorizonGlow(ChartPass& pass);             // glow strip on the horizon
void DrawMilkyWay(ChartPass& pass);                // the band and its clouds
void DrawSunHalo(ChartPass& pass);                 // halo round the Sun
void DrawEquatorAndEcliptic(ChartPass& pass);      // equator and ecliptic lines
void DrawCometsAndAsteroids(ChartPass& pass);      // small bodies
void DrawDeepSkyObjects(ChartPass& pass);          // galaxies, clusters, nebulae
void DrawConstellationsAndGrids(ChartPass& pass);  // figures, borders, names, grids
void DrawMarkers(ChartPass& pass);                 // user marks and the telescope
void DrawStars(ChartPass& pass);                   // the star catalogues
void DrawSolarSystemBodies(ChartPass& pass);       // Sun, Moon, planets, satellites
void DrawHorizonGlowOverStars(ChartPass& pass);    // night glow dimming low stars
void DrawLandscape(ChartPass& pass);               // the panorama on the horizon
void DrawHorizonAndScales(ChartPass& pass);        // horizon line and rulers
void DrawOverlays(ChartPass& pass);                // texts over the chart

// Lays a placed picture on the chart's pixels; nothing on a printer.
void LayPicture(const ChartPass& pass, const ScaledPicture& picture, const Placement& placement,
                RasterOp op);

// ---- the preparation's pieces, beside the layers they serve ----------------
// Lists the faint-star zones around the window for the catalogues the
// selection uses and loads them when the list changed (or the animation
// runs), converting their stars to the horizon; a catalogue whose zone cannot
// be read is switched off. Sets the selection's drawn flags (star_layer.cpp).
void LoadFaintStarZones(SkyState& s, DisplayOptions& options, ViewGeometry& view,
                        CatalogueSet& catalogues, const DrawingPassInputs& inputs,
                        double sunAltitudeDeg, StarSelection& stars);
// Loads the landscape and selects its mask for the Sun's altitude when the
// pass draws it (sky_background.cpp).
void PrepareLandscape(DisplayOptions& options, const ViewFrame& frame,
                      const DrawingPassInputs& inputs, double sunAltitudeDeg);

}  // namespace orbisto
