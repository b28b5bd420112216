// Where the chart goes on a printed page. The page is the printable area in
// printer pixels; the chart keeps the window's proportions of width, fills
// the page's width, and leaves a strip under it for the caption. On a
// portrait page the chart box is moved down by a quarter of the height left.
#pragma once

#include <QPointF>
#include <QRect>

namespace orbisto {

struct PageLayout {
  double W = 0;      // right edge of the chart box
  double H = 0;      // bottom of the page less the margin
  double k = 1;      // printer pixels per window pixel
  double x0 = 5;     // left edge of the chart box
  double y0 = 5;     // top edge
  double Hc = 0;     // bottom edge of the chart box
  double d = 0;      // portrait pages: the shift of the box down the page
  int penWidth = 2;  // the page's rule pen: 2 pixels, 4 when k > 4

  // The layout for a page of pageWidth x pageHeight printer pixels and a
  // window viewWidth pixels wide.
  static PageLayout For(double pageWidth, double pageHeight, double viewWidth);

  // A window point on the page.
  QPointF Map(double x, double y) const { return {k * x + x0, k * y + y0}; }
  // Strictly inside the chart box (page coordinates).
  bool Inside(double x, double y) const { return x0 < x && x < W && y0 < y && y < Hc; }
  // The chart box, its edges truncated to whole pixels, as the line clipping
  // takes it: left, top, right, bottom.
  int Left() const { return static_cast<int>(x0); }
  int Top() const { return static_cast<int>(y0); }
  int Right() const { return static_cast<int>(W); }
  int Bottom() const { return static_cast<int>(Hc); }
};

}  // namespace orbisto
