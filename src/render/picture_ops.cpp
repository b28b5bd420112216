#include "render/picture_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orbisto {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Halvings stop at this width or height: smaller pictures are drawn from it.
constexpr int kSmallestLevel = 4;

// a + (b - a) t for packed 8-bit components, t in 0..256.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
  const std::uint32_t s = 256 - t;
  const std::uint32_t rb = (((a & 0xFF00FFu) * s + (b & 0xFF00FFu) * t) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * s + (b & 0x00FF00u) * t) >> 8) & 0x00FF00u;
  return rb | g;
}

// Every component times k / 256.
inline std::uint32_t Scale(std::uint32_t p, std::uint32_t k) {
  return (((p & 0xFF00FFu) * k >> 8) & 0xFF00FFu) | (((p & 0x00FF00u) * k >> 8) & 0x00FF00u);
}

inline void Combine(std::uint32_t& d, std::uint32_t s, RasterOp op) {
  switch (op) {
    case RasterOp::kCopy: d = s | kOpaque; break;
    case RasterOp::kOr: d |= s; break;
    case RasterOp::kAnd: d &= s | kOpaque; break;
  }
}

// The darkening factor as a multiplier out of 256.
std::uint32_t DarkenMultiplier(double factor) {
  if (!(factor > 1.0)) return 256;
  return static_cast<std::uint32_t>(std::lround(256.0 / factor));
}

}  // namespace

QImage ToChartFormat(const QImage& picture) {
  if (picture.isNull()) return {};
  return picture.format() == QImage::Format_RGB32 ? picture
                                                  : picture.convertToFormat(QImage::Format_RGB32);
}

QImage Rescaled(const QImage& picture, int width, int height) {
  if (picture.isNull()) return {};
  return ToChartFormat(picture.scaled(std::max(1, width), std::max(1, height),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QImage Rotated(const QImage& picture, double degrees) {
  if (picture.isNull()) return {};
  QImage out(picture.size(), QImage::Format_RGB32);
  out.fill(Qt::black);
  Placement p;
  p.width = picture.width();
  p.height = picture.height();
  p.degrees = degrees;
  DrawPlacedPicture(out, ScaledPicture(picture), p, RasterOp::kCopy, out.rect());
  return out;
}

QImage FlippedVertically(const QImage& picture) {
  return ToChartFormat(picture).mirrored(false, true);
}

void Darken(QImage& picture, double factor) {
  const std::uint32_t k = DarkenMultiplier(factor);
  if (k == 256 || picture.isNull()) return;
  picture = ToChartFormat(picture);
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) row[x] = Scale(row[x], k) | kOpaque;
  }
}

QImage Cropped(const QImage& picture, const QRect& rect) {
  return ToChartFormat(picture.copy(rect.intersected(picture.rect())));
}

void CombinePicture(QImage& chart, QPoint at, const QImage& picture, const QRect& source,
                    RasterOp op) {
  if (picture.isNull() || chart.isNull()) return;
  // The source part inside the picture, then the part of that inside the chart.
  QRect src = source.intersected(picture.rect());
  QRect dst = src.translated(at - source.topLeft()).intersected(chart.rect());
  if (dst.isEmpty()) return;
  src = dst.translated(source.topLeft() - at);
  const QImage in = ToChartFormat(picture);
  for (int y = 0; y < dst.height(); ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(chart.scanLine(dst.top() + y)) + dst.left();
    const auto* s = reinterpret_cast<const std::uint32_t*>(in.constScanLine(src.top() + y)) + src.left();
    switch (op) {
      case RasterOp::kCopy:
        for (int x = 0; x < dst.width(); ++x) d[x] = s[x] | kOpaque;
        break;
      case RasterOp::kOr:
        for (int x = 0; x < dst.width(); ++x) d[x] |= s[x];
        break;
      case RasterOp::kAnd:
        for (int x = 0; x < dst.width(); ++x) d[x] &= s[x] | kOpaque;
        break;
    }
  }
}

ScaledPicture::ScaledPicture(const QImage& picture) {
  if (picture.isNull()) return;
  levels_.push_back(ToChartFormat(picture));
  while (levels_.back().width() >= 2 * kSmallestLevel && levels_.back().height() >= 2 * kSmallestLevel) {
    const QImage& last = levels_.back();
    levels_.push_back(Rescaled(last, last.width() / 2, last.height() / 2));
  }
}

const QImage& ScaledPicture::ForSize(int width, int height) const {
  size_t i = 0;
  while (i + 1 < levels_.size() && levels_[i + 1].width() >= width && levels_[i + 1].height() >= height)
    ++i;
  return levels_[i];
}

Placement CentredSquare(double x, double y, int side) {
  Placement p;
  p.left = x - side / 2.0;
  p.top = y - side / 2.0;
  p.width = p.height = side;
  return p;
}

void DrawPlacedPicture(QImage& chart, const ScaledPicture& picture, const Placement& placement,
                       RasterOp op, const QRect& clip) {
  const int w = placement.width, h = placement.height;
  if (picture.isNull() || chart.isNull() || w <= 0 || h <= 0) return;
  const int left = static_cast<int>(placement.left), top = static_cast<int>(placement.top);
  const QRect area = QRect(left, top, w, h).intersected(clip).intersected(chart.rect());
  if (area.isEmpty()) return;

  const QImage& src = picture.ForSize(w, h);
  const int sw = src.width(), sh = src.height();
  const double kx = static_cast<double>(sw) / w, ky = static_cast<double>(sh) / h;
  const double rad = placement.degrees * std::numbers::pi / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double cx = left + w / 2.0, cy = top + h / 2.0;
  const double flip = placement.flip ? -1.0 : 1.0;
  const std::uint32_t darken = DarkenMultiplier(placement.darken);

  // A chart pixel centre (px, py), taken back through the flip and the turn,
  // lands at (u, v) from the centre of the rescaled picture; its place in the
  // source picture is ((u + w / 2) kx, (v + h / 2) ky). Both are linear in px,
  // so each row starts with one evaluation and steps by a constant. Fixed
  // point with 16 fractional bits.
  constexpr double kOne = 65536.0;
  const double dSu = c * kx, dSv = -s * ky;  // per chart pixel to the right
  const std::int64_t stepU = std::llround(dSu * kOne), stepV = std::llround(dSv * kOne);
  const std::int64_t limitU = static_cast<std::int64_t>(sw) << 16;
  const std::int64_t limitV = static_cast<std::int64_t>(sh) << 16;
  const uchar* bits = src.constBits();
  const qsizetype stride = src.bytesPerLine();
  for (int py = area.top(); py <= area.bottom(); ++py) {
    const double dx = area.left() + 0.5 - cx;
    const double dy = (py + 0.5 - cy) * flip;
    const double u = c * dx + s * dy, v = -s * dx + c * dy;
    // Source position of the pixel's centre, and of the sample grid (pixel
    // centres of the source sit at half-integers).
    std::int64_t su = std::llround((u + w / 2.0) * kx * kOne);
    std::int64_t sv = std::llround((v + h / 2.0) * ky * kOne);
    auto* row = reinterpret_cast<std::uint32_t*>(chart.scanLine(py));
    for (int px = area.left(); px <= area.right(); ++px, su += stepU, sv += stepV) {
      std::uint32_t value = 0;  // outside the turned picture: black
      if (su >= 0 && su < limitU && sv >= 0 && sv < limitV) {
        const std::int64_t gu = su - 32768, gv = sv - 32768;  // on the sample grid
        int x0 = static_cast<int>(gu >> 16), y0 = static_cast<int>(gv >> 16);
        const auto fx = static_cast<std::uint32_t>((gu & 0xFFFF) >> 8);
        const auto fy = static_cast<std::uint32_t>((gv & 0xFFFF) >> 8);
        const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(bits + y0 * stride);
        const auto* r1 = reinterpret_cast<const std::uint32_t*>(bits + y1 * stride);
        value = Mix(Mix(r0[x0], r0[x1], fx), Mix(r1[x0], r1[x1], fx), fy);
        if (darken != 256) value = Scale(value, darken);
      }
      Combine(row[px], value, op);
    }
  }
}

}  // namespace orbisto
