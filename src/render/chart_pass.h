// One drawing pass of the planetarium chart: the off-screen picture, the
// values computed once at its start, and the layers in the order they are
// drawn. Everything is drawn into a QImage with QPainter, so the same pass
// serves the window, the command line and the tests.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <string>
#include <vector>

#include "render/label_grid.h"
#include "render/overlays.h"
#include "render/star_selection.h"
#include "render/view_geometry.h"

class QPainter;

namespace orbisto {

struct SkyState;
struct CatalogueSet;
class ChartPictures;

// What the pass needs from outside the sky state and the view.
struct DrawingPassInputs {
  std::string installPath;         // the data folder, for faint-star zone loads
  bool animationRunning = false;   // the animation timer runs: reload faint zones every pass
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
SkyColour ComputeSkyColour(const SkyState& s);

// The values shared by the layers of one pass.
struct ChartPass {
  SkyState& sky;
  ViewGeometry& view;
  CatalogueSet* catalogues;  // may be null: then only the reference lines are drawn
  const DrawingPassInputs& inputs;
  QImage& image;             // (viewWidth + 50) x (viewHeight + 100)
  QPainter& painter;
  ViewFrame frame;           // the pointing's trigonometry
  int width = 0, height = 0; // viewWidth, viewHeight
  // The Sun's altitude in degrees that gates the layers: -90 when natural sky
  // colours are off, so that every layer is drawn.
  double sunAltitudeDeg = -90;
  SkyColour skyColour;
  StarSelection stars;
  // The object names written so far in this pass; a new name goes where it
  // does not cover one of them.
  LabelGrid names;
};

// Runs the drawing pass into `out`, which is made (viewWidth + 50) x
// (viewHeight + 100) pixels. Returns false, leaving `out` as it was, when no
// bright star is loaded: then there is nothing to draw at all.
bool RunDrawingPass(SkyState& s, ViewGeometry& view, const DrawingPassInputs& inputs, QImage& out);

// ---- the layers, in the order of the pass -----------------------------------
// Each draws only when its option is on and its own conditions hold.
void DrawSkyColour(ChartPass& pass);                 // 1
void DrawHorizonGlow(ChartPass& pass);               // 2
void DrawMilkyWay(ChartPass& pass);                  // 3
void DrawSunHalo(ChartPass& pass);                   // 4
void DrawEquatorAndEcliptic(ChartPass& pass);        // 5
void DrawCometsAndAsteroids(ChartPass& pass);        // 6
void DrawDeepSkyObjects(ChartPass& pass);            // 7
void DrawConstellationsAndGrids(ChartPass& pass);    // 8
void DrawMarkers(ChartPass& pass);                   // 9
void DrawStars(ChartPass& pass);                     // 10
void DrawSolarSystemBodies(ChartPass& pass);         // 11
void DrawHorizonGlowOverStars(ChartPass& pass);      // 12
void DrawLandscape(ChartPass& pass);                 // 13
void DrawHorizonAndScales(ChartPass& pass);          // 14
void DrawOverlays(ChartPass& pass);                  // 15

}  // namespace orbisto
