// Looking at a printed page drawn on a white picture.
#pragma once

#include <QImage>

namespace orbisto::test {

// Anything but white paper.
inline bool Inked(const QImage& page, int x, int y) {
  return x >= 0 && y >= 0 && x < page.width() && y < page.height() &&
         (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// From the first inked pixel to the last within `reach` pixels either side of
// x on row y: the outer width of a disc ringed in grey, white inside or not.
inline int OutlineWidth(const QImage& page, int x, int y, int reach = 40) {
  int first = -1, last = -1;
  for (int i = x - reach; i <= x + reach; ++i)
    if (Inked(page, i, y)) {
      if (first < 0) first = i;
      last = i;
    }
  return first < 0 ? 0 : last - first + 1;
}

}  // namespace orbisto::test
