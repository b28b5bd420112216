#include "render/page_layout.h"

namespace orbisto {

namespace {
constexpr double kMargin = 10;        // page edge to chart box, both sides together
constexpr double kCaptionStrip = 50;  // window pixels under the chart for the caption
constexpr double kThickPenScale = 4;  // above this scale the rule pen doubles
}  // namespace

PageLayout PageLayout::For(double pageWidth, double pageHeight, double viewWidth) {
  PageLayout p;
  p.W = pageWidth - kMargin;
  p.H = pageHeight - kMargin;
  p.k = viewWidth > 0 ? p.W / viewWidth : 1.0;
  p.Hc = p.H - kCaptionStrip * p.k;
  if (pageHeight > pageWidth) {
    // Portrait: the chart sits a quarter of the way down what is left.
    p.d = (p.H - kCaptionStrip * p.k) / 4.0;
    p.y0 += p.d;
    p.Hc -= p.d;
  }
  p.penWidth = p.k > kThickPenScale ? 4 : 2;
  return p;
}

}  // namespace orbisto
