// Where the names of one drawing pass go. Every name written is kept as a
// rectangle in a coarse grid of cells, so that a new name is checked only
// against the few names near it; a name that would cover one already written
// tries a few places around its object and is left out when all are taken.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace orbisto {

class LabelGrid {
 public:
  // A grid over a picture of this size; rectangles beyond it fall into the
  // border cells, so that nothing escapes the check.
  LabelGrid(int width = 0, int height = 0);

  bool Free(const QRectF& r) const;
  void Take(const QRectF& r);
  const std::vector<QRectF>& Placed() const { return placed_; }

 private:
  int CellColumn(double x) const;
  int CellRow(double y) const;

  static constexpr int kCell = 64;  // pixels; a name spans one to three cells
  int columns_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_;  // indices into placed_
  std::vector<QRectF> placed_;
};

// The rectangle a name takes when written with its top-left corner at (x, y)
// in the painter's current font.
QRectF NameRect(const QPainter& p, double x, double y, const QString& text);

// The places tried for a name whose usual top-left corner is (x, y) for an
// object at column objectX: the usual one, then just below it, then the
// same two mirrored to the object's left, then centred over the object above
// and below them all.
std::vector<QRectF> NamePlaces(double objectX, const QRectF& usual);

// Writes the name, in the painter's current font and pen, at the first of its
// places that covers no name written before, and keeps that place; false when
// every place is taken and the name is left out.
bool WriteName(QPainter& p, LabelGrid& grid, double objectX, double x, double y,
               const QString& text);

}  // namespace orbisto
