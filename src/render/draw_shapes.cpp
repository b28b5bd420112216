/*
 * Turns segments, ellipses and phase shapes into whole pixel coordinates and hands them to a
 * painter. Each drawing function calls its geometry function first and draws nothing when that
 * reports an invisible segment or returns no vertices. No state is kept between calls, and
 * drawPolygon joins the last vertex to the first.
 */
#include "render/draw_shapes.h"

#include <QLine>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/units.h"

namespace orbisto {

namespace {
using units::kPi;

// Keeps a clipped coordinate within what the painter's integer geometry holds.
// Only ends that stay outside the rectangle after clipping (segments that miss
// it) can be that far, so the change of direction is never seen.
long long ToPixel(double v) {
  constexpr double kLimit = 1e7;
  // Clamping comes before the cast because converting a double beyond the integer's range is
  // undefined; 1e7 also fits the int that DrawClippedLine narrows to.
  return static_cast<long long>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}
}  // namespace

ClippedSegment ClipSegment(double x1, double y1, double x2, double y2, int xmin, int ymin, int xmax,
                           int ymax) {
  ClippedSegment out;
  // Misses past a corner get through: with a rectangle of 0 to 10, (-4, 8)-(4, 16) ends up as the
  // single point (-2, 10), still marked visible.
  if ((x1 < xmin && x2 < xmin) || (x1 > xmax && x2 > xmax) || (y1 < ymin && y2 < ymin) ||
      (y1 > ymax && y2 > ymax))
    return out;
  // A vertical line has no finite slope; with 1e50 and x1 = 5, c is about -5e50 and (ymin - c) / k
  // returns to about 5.
  double k = (x1 == x2) ? 1e50 : (y1 - y2) / (x1 - x2);
  if (k == 0) k = 1e-50;
  const double c = y1 - k * x1;
  auto clip = [&](double& x, double& y) {
    if (x < xmin) {
      x = xmin;
      y = std::trunc(k * xmin + c);
    }
    if (x > xmax) {
      x = xmax;
      y = std::trunc(k * xmax + c);
    }
    if (y < ymin) {
      x = std::trunc((ymin - c) / k);
      y = ymin;
    }
    if (y > ymax) {
      x = std::trunc((ymax - c) / k);
      y = ymax;
    }
  };
  // k and c were taken from the unmoved ends, so both ends slide along the same line.
  clip(x1, y1);
  clip(x2, y2);
  out.visible = true;
  out.x1 = ToPixel(x1);
  out.y1 = ToPixel(y1);
  out.x2 = ToPixel(x2);
  out.y2 = ToPixel(y2);
  return out;
}

void DrawClippedLine(QPainter& p, double x1, double y1, double x2, double y2, int xmin, int ymin,
                     int xmax, int ymax) {
  const ClippedSegment s = ClipSegment(x1, y1, x2, y2, xmin, ymin, xmax, ymax);
  if (!s.visible) return;
  p.drawLine(QLine(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2),
                   static_cast<int>(s.y2)));
}

std::vector<QPoint> RotatedEllipseVertices(int left, int top, int right, int bottom, double angle) {
  std::vector<QPoint> v;
  const int cx = (left + right) / 2, cy = (top + bottom) / 2;
  const int rx = std::abs(right - left) / 2, ry = std::abs(bottom - top) / 2;
  if (rx <= 0 || ry <= 0) return v;
  // Semi-axes of 1 and 1 give two vertices, a bare line.
  const int n = std::min(rx + ry, 20);
  const double step = 2.0 * kPi / n;
  const double ca = std::cos(angle), sa = std::sin(angle);
  v.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const double t = i * step;
    const double u = rx * std::cos(t), w = ry * std::sin(t);
    v.emplace_back(static_cast<int>(cx + u * ca - w * sa), static_cast<int>(cy + u * sa + w * ca));
  }
  return v;
}

void DrawRotatedEllipse(QPainter& p, int left, int top, int right, int bottom, double angle) {
  const std::vector<QPoint> v = RotatedEllipseVertices(left, top, right, bottom, angle);
  if (!v.empty()) p.drawPolygon(v.data(), static_cast<int>(v.size()));
}

std::vector<QPoint> PhaseShapeVertices(double cx, double cy, double r, double k, double angle,
                                       double sign, double f) {
  std::vector<QPoint> v;
  if (r < 1) return v;
  // r is at least 1 here, so n is too: step has a nonzero divisor and pop_back finds a vertex.
  const int n = std::min(static_cast<int>(r), 48);
  const double step = kPi / n;
  const double turn = angle + kPi / 2.0;
  const double c = std::cos(turn), s = std::sin(turn);
  // Semi-axis of the terminator across the cusp line, from the phase as given.
  const double b = (0.5 - k) * r * 2.0;
  // The flip comes after b is computed, so it swaps the start angles below and leaves the
  // terminator's bulge alone: with r = 20 and k = 0.25, b is 10 for either sign.
  if (sign > 0) k = -k;
  v.reserve(static_cast<size_t>(2 * n));
  auto vertex = [&](double u, double w) {
    v.emplace_back(static_cast<int>(cx + u * c - w * s), static_cast<int>(cy + u * s + w * c));
  };
  double t = k > 0 ? 0.0 : kPi;  // the limb
  for (int i = 0; i < n; ++i) {
    t += step;
    vertex(r * f * std::cos(t), r * f * std::sin(t));
  }
  t = k > 0 ? kPi : 0.0;  // the terminator
  for (int i = 0; i < n; ++i) {
    t += step;
    vertex(r * std::cos(t), b * std::sin(t));
  }
  v.pop_back();  // the last terminator point closes onto the first limb point
  return v;
}

void DrawPhaseShape(QPainter& p, double cx, double cy, double r, double k, double angle,
                    double sign, double f) {
  const std::vector<QPoint> v = PhaseShapeVertices(cx, cy, r, k, angle, sign, f);
  if (!v.empty()) p.drawPolygon(v.data(), static_cast<int>(v.size()));
}

}  // namespace orbisto
