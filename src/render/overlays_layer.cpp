// Layers 9 and 15 of the drawing pass: the markers among the sky objects and
// the overlays on top of everything. Not drawn yet; each function is the place
// of its layer in the pass.
#include "render/chart_pass.h"

namespace orbisto {

// Layer 9: the cross on the selected object, the telescope's position and the
// rings of the distributed-computing work unit.
void DrawMarkers(ChartPass&) {}

// Layer 15: the status line, the "Sky rotation" and "Telescope mode" labels,
// the followed-object arrow, the eyepiece, Quickfinder and Telrad circles and
// the frame rate.
void DrawOverlays(ChartPass&) {}

}  // namespace orbisto
