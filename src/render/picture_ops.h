// Picture work of the chart layers: rescaling, turning, flipping, darkening
// and cropping pictures, and laying them on the chart with one of the three
// raster combinations of the drawing surface:
//
//   kCopy  the picture replaces what is there;
//   kOr    bitwise OR: black leaves the chart as it is, so a picture on a
//          black ground adds its light to the sky behind it;
//   kAnd   bitwise AND: white leaves the chart as it is, black blacks it out
//          (the landscape masks);
//   kAdd   each component added, up to white: a glow over a sky that is not
//          black brightens it smoothly, where OR would scatter its bits into
//          coloured rings.
//
// Every picture here is QImage::Format_RGB32. Screen angles follow the chart's
// convention: x to the right, y downwards, an angle a pointing along
// (cos a, sin a); turning by a positive angle therefore turns clockwise as
// seen on the screen.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace orbisto {

enum class RasterOp { kCopy, kOr, kAnd, kAdd };

// Clears the upper halves of the AVX registers. Painting code run before
// (Qt's raster engine, the text layout) can leave them in use, and then the
// plain SSE arithmetic of our picture, conversion and projection loops runs
// several times slower on AVX processors (the transition penalty) until they
// are cleared. The drawing pass clears them before each layer.
inline void ClearUpperVectorHalves() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if (__builtin_cpu_supports("avx")) asm volatile("vzeroupper" ::: "memory");
#endif
}

// The picture in the chart's pixel format (32-bit, no alpha).
QImage ToChartFormat(const QImage& picture);

// ---- one operation, one new picture ----------------------------------------
// Rescaled to width x height with filtering (at least 1 x 1).
QImage Rescaled(const QImage& picture, int width, int height);
// Turned by `degrees` about its centre; the picture keeps its size, so what
// turns out of the square is lost and the uncovered corners are black.
QImage Rotated(const QImage& picture, double degrees);
// Mirrored top to bottom.
QImage FlippedVertically(const QImage& picture);
// Every colour component divided by `factor` (factors of 1 or less change
// nothing).
void Darken(QImage& picture, double factor);
// The part of the picture inside the rectangle (clipped to the picture).
QImage Cropped(const QImage& picture, const QRect& rect);
// Fades the picture to black from `inner` to `outer` times half its smaller
// side, counted from its centre: a photograph so faded shows no straight edge
// however it is turned.
void FadeOutsideCircle(QImage& picture, double inner, double outer);

// ---- laying pictures on the chart --------------------------------------------
// Combines the `source` rectangle of `picture` into `chart` with its top-left
// corner at `at`. Whatever falls outside either picture contributes nothing.
void CombinePicture(QImage& chart, QPoint at, const QImage& picture, const QRect& source,
                    RasterOp op);

// The landscape's two layers in one sweep: `orPicture` by OR, then
// `andPicture` by AND, both from the same source rectangle (pictures of one
// size).
void CombineOrThenAnd(QImage& chart, QPoint at, const QImage& orPicture, const QImage& andPicture,
                      const QRect& source);

// A picture with its successive halvings, made once, so that it can be drawn
// small without the speckle of dropped pixels.
class ScaledPicture {
 public:
  ScaledPicture() = default;
  explicit ScaledPicture(const QImage& picture);

  bool isNull() const { return levels_.empty(); }
  const QImage& full() const { return levels_.front(); }
  // The smallest halving still at least width x height pixels.
  const QImage& ForSize(int width, int height) const;
  // The same halving with a border of one pixel repeating its edges, so that
  // bilinear sampling never reads outside it.
  const QImage& PaddedForSize(int width, int height) const;

 private:
  size_t LevelIndex(int width, int height) const;

  std::vector<QImage> levels_;
  std::vector<QImage> padded_;
};

// Where and how a picture goes on the chart: rescaled to width x height,
// turned by `degrees` about its centre inside that rectangle, flipped top to
// bottom when asked, darkened by `darken`, and laid with the rectangle's
// top-left corner at (left, top), truncated to whole pixels.
struct Placement {
  double left = 0, top = 0;
  int width = 0, height = 0;
  double degrees = 0;
  bool flip = false;
  double darken = 1;
};

// A square of `side` pixels centred on (x, y): its top-left corner at
// (x - side / 2, y - side / 2).
Placement CentredSquare(double x, double y, int side);

// Lays the picture as placed, combined by `op`, inside `clip` (and the
// chart). The same as Rescaled, Rotated, FlippedVertically, Darken and
// CombinePicture in a row, done in one sweep over the chart pixels that the
// rectangle covers, so that a picture far larger than the window costs no
// more than the window. Sampling is bilinear from the halving nearest above
// the placed size.
void DrawPlacedPicture(QImage& chart, const ScaledPicture& picture, const Placement& placement,
                       RasterOp op, const QRect& clip);

}  // namespace orbisto
