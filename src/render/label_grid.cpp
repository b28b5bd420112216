/*
 * Keeps the names of a drawing pass from covering each other. WriteName measures a name, goes
 * through the places NamePlaces offers, asks the grid whether each is free, and takes and draws
 * the first that is. Names share one LabelGrid, so those written earlier have priority over later
 * ones.
 */
#include "render/label_grid.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "render/chart_style.h"

namespace orbisto {

// Rounds up so that a partly covered cell counts: 800 pixels give 13 columns. An empty picture
// still gets one cell, which the clamping below relies on.
LabelGrid::LabelGrid(int width, int height)
    : columns_(std::max(1, (width + kCell - 1) / kCell)),
      rows_(std::max(1, (height + kCell - 1) / kCell)),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

int LabelGrid::CellColumn(double x) const {
  // Written as a negation so that NaN lands in column 0 along with negative values.
  if (!(x > 0)) return 0;
  // The limit is applied while the value is still a double, because converting one too large for
  // an int is undefined.
  return static_cast<int>(std::min<double>(columns_ - 1, std::floor(x / kCell)));
}

int LabelGrid::CellRow(double y) const {
  if (!(y > 0)) return 0;
  return static_cast<int>(std::min<double>(rows_ - 1, std::floor(y / kCell)));
}

// Two overlapping rectangles share at least one cell, because Take files a name under every cell
// it touches. The cells only narrow the search; the exact rectangles decide, and touching edges do
// not count as overlap.
bool LabelGrid::Free(const QRectF& r) const {
  const int c0 = CellColumn(r.left()), c1 = CellColumn(r.right());
  const int r0 = CellRow(r.top()), r1 = CellRow(r.bottom());
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column)
      for (int i : cells_[static_cast<size_t>(row * columns_ + column)])
        if (placed_[static_cast<size_t>(i)].intersects(r)) return false;
  return true;
}

void LabelGrid::Take(const QRectF& r) {
  const int index = static_cast<int>(placed_.size());
  placed_.push_back(r);
  const int c0 = CellColumn(r.left()), c1 = CellColumn(r.right());
  const int r0 = CellRow(r.top()), r1 = CellRow(r.bottom());
  for (int row = r0; row <= r1; ++row)
    for (int column = c0; column <= c1; ++column)
      cells_[static_cast<size_t>(row * columns_ + column)].push_back(index);
}

QRectF NameRect(const QPainter& p, double x, double y, const QString& text) {
  // Measured on the painter's own device: its resolution sizes the letters.
  const QFontMetricsF m(p.font(), p.device());
  return QRectF(x, y, m.horizontalAdvance(text), m.height());
}

std::vector<QRectF> NamePlaces(double objectX, const QRectF& usual) {
  // The six places share no area, so that each is a real alternative.
  const double w = usual.width(), h = usual.height();
  // For an object at 100 and a name 40 wide starting at 110, the gap is 10 and the mirrored name
  // runs from 50 to 90.
  const double gapX = std::max(2.0, usual.left() - objectX);  // beside the object
  const double leftX = objectX - gapX - w, centredX = objectX - w / 2;
  const double below = usual.bottom();
  return {usual,
          QRectF(usual.left(), below, w, h),
          QRectF(leftX, usual.top(), w, h),
          QRectF(leftX, below, w, h),
          QRectF(centredX, usual.top() - h, w, h),
          QRectF(centredX, below + h, w, h)};
}

bool WriteName(QPainter& p, LabelGrid& grid, double objectX, double x, double y,
               const QString& text) {
  // Names side by side keep a little space between them.
  constexpr double kGap = 2.0;
  for (const QRectF& r : NamePlaces(objectX, NameRect(p, x, y, text))) {
    // Only the tested rectangle is widened, not the stored one, so neighbours end up 2 pixels
    // apart and not 4.
    if (!grid.Free(r.adjusted(-kGap, 0, kGap, 0))) continue;
    grid.Take(r);
    DrawTextAt(p, r.left(), r.top(), text);
    return true;
  }
  return false;
}

}  // namespace orbisto
