// Two layers of the drawing pass: the markers among the sky objects and
// the overlays on top of everything. Each function is the place of its layer
// in the pass; only the telescope's marker is drawn yet.
#include <QPainter>

#include "core/sky_state.h"
#include "render/chart_pass.h"

namespace orbisto {

namespace {

const QColor kMarkerColour(255, 100, 100);
const QColor kTelescopeFill(100, 100, 100);

}  // namespace

// The markers layer: the cross on the selected object, the telescope's position and the
// rings of the distributed-computing work unit.
void DrawMarkers(ChartPass& pass) {
  const TelescopeMark& t = pass.sky.telescope;
  double x = 0, y = 0;
  if (t.positionRead && t.altitude >= 0 && pass.frame.ProjectToScreen(t.azimuth, t.altitude, x, y) > 0) {
    // A small grey disc ringed with the marker pen, in the box (x-2, y-2, x+2, y+2).
    pass.painter.save();
    pass.painter.setPen(QPen(kMarkerColour, 3));
    pass.painter.setBrush(kTelescopeFill);
    const int xi = static_cast<int>(x), yi = static_cast<int>(y);
    pass.painter.drawEllipse(QRect(QPoint(xi - 2, yi - 2), QPoint(xi + 2, yi + 2)));
    pass.painter.restore();
  }
}

// The overlays layer: the status line, the "Sky rotation" and "Telescope mode" labels,
// the followed-object arrow, the eyepiece, Quickfinder and Telrad circles and
// the frame rate.
void DrawOverlays(ChartPass&) {}

}  // namespace orbisto
