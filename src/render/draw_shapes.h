// Drawing helpers shared by the chart layers, the printer page and the
// solar-system view: a line clipped to a rectangle, an ellipse turned about its
// centre, and the lit part of a disc (Moon and planet phases). All draw with
// the painter's current pen, brush and render hints: on a hard-edged painter
// what they draw is exactly the pixels computed here, on a smooth one the
// same shapes with blended edges.
#pragma once

#include <QPoint>
#include <vector>

class QPainter;

namespace orbisto {

// Pixel ends of a segment after clipping; visible is false when the segment
// was rejected whole.
struct ClippedSegment {
  bool visible = false;
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Clips the segment of integer ends (x1, y1)-(x2, y2) to the rectangle: each
// end outside is moved along the line onto the left, right, top and bottom
// edges in that order, truncating toward zero. A segment with both ends beyond
// the same edge is rejected. The ends are reals holding whole values so that
// far points of the gnomonic projection cannot overflow.
ClippedSegment ClipSegment(double x1, double y1, double x2, double y2, int xmin, int ymin, int xmax,
                           int ymax);

// Draws the part of the segment inside the rectangle with the current pen.
void DrawClippedLine(QPainter& p, double x1, double y1, double x2, double y2, int xmin, int ymin,
                     int xmax, int ymax);

// The polygon approximating the ellipse inscribed in the box, turned by angle
// radians about its centre: rx + ry vertices, at most 20; none when a semi-axis
// is 0 in integer arithmetic.
std::vector<QPoint> RotatedEllipseVertices(int left, int top, int right, int bottom, double angle);
void DrawRotatedEllipse(QPainter& p, int left, int top, int right, int bottom, double angle);

// The polygon of the lit part of a disc of radius r at (cx, cy): a limb half
// of radius r x f and a terminator half-ellipse of semi-axes r and
// (0.5 - k) x 2r, turned by angle + pi/2; sign chooses the lit side. k = 0.5
// gives a half disc, k = 0 a full one. n = r truncated (at most 48) points per
// half, the polygon uses the first 2n - 1; none when r < 1.
std::vector<QPoint> PhaseShapeVertices(double cx, double cy, double r, double k, double angle,
                                       double sign, double f);
void DrawPhaseShape(QPainter& p, double cx, double cy, double r, double k, double angle,
                    double sign, double f);

}  // namespace orbisto
