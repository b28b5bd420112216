#include "render/picture_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>

#include "core/units.h"
#endif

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

// Component by component, at most 255, four bytes at once: the low seven
// bits of each byte are added without carrying into the next byte, the top
// bits are added by exclusive or, and a byte whose sum reached 256 is set to
// 255.
inline std::uint32_t AddSaturated(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
  const std::uint32_t differ = a ^ b;
  const std::uint32_t carry = ((a & b) | (differ & low)) & 0x80808080u;
  return (low ^ (differ & 0x80808080u)) | ((carry >> 7) * 0xFFu);
}

template <RasterOp op>
inline void Combine(std::uint32_t& d, std::uint32_t s) {
  if constexpr (op == RasterOp::kCopy) d = s | kOpaque;
  if constexpr (op == RasterOp::kOr) d |= s;
  if constexpr (op == RasterOp::kAnd) d &= s | kOpaque;
  if constexpr (op == RasterOp::kAdd) d = AddSaturated(d, s);
}

#if defined(__SSE2__)
// Four pixels at once.
template <RasterOp op>
inline __m128i Combine4(__m128i d, __m128i s) {
  if constexpr (op == RasterOp::kCopy)
    return _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(kOpaque)));
  if constexpr (op == RasterOp::kOr) return _mm_or_si128(d, s);
  if constexpr (op == RasterOp::kAnd)
    return _mm_and_si128(d, _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(kOpaque))));
  if constexpr (op == RasterOp::kAdd) return _mm_adds_epu8(d, s);
}
#endif

template <RasterOp op>
void CombineRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= n; x += 4) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), Combine4<op>(dv, sv));
  }
#endif
  for (; x < n; ++x) Combine<op>(d[x], s[x]);
}

// Two pictures combined in turn into the same chart pixels, in one sweep.
template <RasterOp first, RasterOp second>
void CombineRowTwice(std::uint32_t* __restrict d, const std::uint32_t* __restrict s1,
                     const std::uint32_t* __restrict s2, int n) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= n; x += 4) {
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    dv = Combine4<first>(dv, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + x)));
    dv = Combine4<second>(dv, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + x)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), dv);
  }
#endif
  for (; x < n; ++x) {
    Combine<first>(d[x], s1[x]);
    Combine<second>(d[x], s2[x]);
  }
}

// The darkening factor as a multiplier out of 256.
std::uint32_t DarkenMultiplier(double factor) {
  if (!(factor > 1.0)) return 256;
  return static_cast<std::uint32_t>(std::lround(256.0 / factor));
}

// One axis of a transfer: source pixels [s0, s1] of a picture spanning
// [p0, p1], laid from chart coordinate `at` onwards on a chart spanning
// [c0, c1]. Narrows [s0, s1] to what lands on both; 64-bit, so that no
// offset overflows whatever the rectangles hold. False when nothing lands.
bool ClipAxis(std::int64_t c0, std::int64_t c1, std::int64_t at, std::int64_t p0, std::int64_t p1,
              std::int64_t& s0, std::int64_t& s1) {
  const std::int64_t shift = at - s0;  // chart coordinate minus source coordinate
  s0 = std::max({s0, p0, c0 - shift});
  s1 = std::min({s1, p1, c1 - shift});
  return s0 <= s1;
}

// The parts of a transfer of `source` (a rectangle of a picture spanning
// `pictureRect`) to `at` on a chart spanning `chartRect` that fall on both:
// `src` in the picture, `dst` on the chart, of one size. False when none.
bool ClipTransfer(const QRect& chartRect, QPoint at, const QRect& pictureRect, const QRect& source,
                  QRect& src, QRect& dst) {
  std::int64_t x0 = source.left(), x1 = source.right(), y0 = source.top(), y1 = source.bottom();
  if (!ClipAxis(chartRect.left(), chartRect.right(), at.x(), pictureRect.left(),
                pictureRect.right(), x0, x1) ||
      !ClipAxis(chartRect.top(), chartRect.bottom(), at.y(), pictureRect.top(),
                pictureRect.bottom(), y0, y1))
    return false;
  // Every value is now inside the picture, and the shifted ones inside the chart.
  src = QRect(QPoint(static_cast<int>(x0), static_cast<int>(y0)),
              QPoint(static_cast<int>(x1), static_cast<int>(y1)));
  const std::int64_t dx = std::int64_t{at.x()} - source.left(),
                     dy = std::int64_t{at.y()} - source.top();
  dst = QRect(static_cast<int>(x0 + dx), static_cast<int>(y0 + dy), src.width(), src.height());
  return true;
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

void FadeOutsideCircle(QImage& picture, double inner, double outer) {
  if (picture.isNull() || !(outer > inner)) return;
  picture = ToChartFormat(picture);
  const double half = std::min(picture.width(), picture.height()) / 2.0;
  const double cx = picture.width() / 2.0, cy = picture.height() / 2.0;
  const double r0 = inner * half, r1 = outer * half;
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (r <= r0) continue;
      const double t = std::min(1.0, (r - r0) / (r1 - r0));
      const double keep = 1.0 - t * t * (3.0 - 2.0 * t);  // smooth step down
      row[x] = Scale(row[x], static_cast<std::uint32_t>(std::lround(256.0 * keep))) | kOpaque;
    }
  }
}

void CombinePicture(QImage& chart, QPoint at, const QImage& picture, const QRect& source,
                    RasterOp op) {
  if (picture.isNull() || chart.isNull()) return;
  QRect src, dst;
  if (!ClipTransfer(chart.rect(), at, picture.rect(), source, src, dst)) return;
  const QImage in = ToChartFormat(picture);
  for (int y = 0; y < dst.height(); ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(chart.scanLine(dst.top() + y)) + dst.left();
    const auto* s =
        reinterpret_cast<const std::uint32_t*>(in.constScanLine(src.top() + y)) + src.left();
    switch (op) {
      case RasterOp::kCopy:
        CombineRow<RasterOp::kCopy>(d, s, dst.width());
        break;
      case RasterOp::kOr:
        CombineRow<RasterOp::kOr>(d, s, dst.width());
        break;
      case RasterOp::kAnd:
        CombineRow<RasterOp::kAnd>(d, s, dst.width());
        break;
      case RasterOp::kAdd:
        CombineRow<RasterOp::kAdd>(d, s, dst.width());
        break;
    }
  }
}

void CombineOrThenAnd(QImage& chart, QPoint at, const QImage& orPicture, const QImage& andPicture,
                      const QRect& source) {
  if (orPicture.isNull() || andPicture.isNull() || chart.isNull()) return;
  if (orPicture.size() != andPicture.size()) {
    CombinePicture(chart, at, orPicture, source, RasterOp::kOr);
    CombinePicture(chart, at, andPicture, source, RasterOp::kAnd);
    return;
  }
  QRect src, dst;
  if (!ClipTransfer(chart.rect(), at, orPicture.rect(), source, src, dst)) return;
  const QImage a = ToChartFormat(orPicture), b = ToChartFormat(andPicture);
  for (int y = 0; y < dst.height(); ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(chart.scanLine(dst.top() + y)) + dst.left();
    const auto* s1 =
        reinterpret_cast<const std::uint32_t*>(a.constScanLine(src.top() + y)) + src.left();
    const auto* s2 =
        reinterpret_cast<const std::uint32_t*>(b.constScanLine(src.top() + y)) + src.left();
    CombineRowTwice<RasterOp::kOr, RasterOp::kAnd>(d, s1, s2, dst.width());
  }
}

namespace {

// The picture with a one-pixel border repeating its edge pixels.
QImage Padded(const QImage& level) {
  const int w = level.width(), h = level.height();
  QImage out(w + 2, h + 2, QImage::Format_RGB32);
  for (int y = 0; y < h + 2; ++y) {
    const auto* s =
        reinterpret_cast<const std::uint32_t*>(level.constScanLine(std::clamp(y - 1, 0, h - 1)));
    auto* d = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    d[0] = s[0];
    for (int x = 0; x < w; ++x) d[x + 1] = s[x];
    d[w + 1] = s[w - 1];
  }
  return out;
}

}  // namespace

ScaledPicture::ScaledPicture(const QImage& picture) {
  if (picture.isNull()) return;
  levels_.push_back(ToChartFormat(picture));
  while (levels_.back().width() >= 2 * kSmallestLevel &&
         levels_.back().height() >= 2 * kSmallestLevel) {
    const QImage& last = levels_.back();
    levels_.push_back(Rescaled(last, last.width() / 2, last.height() / 2));
  }
  for (const QImage& level : levels_) padded_.push_back(Padded(level));
}

size_t ScaledPicture::LevelIndex(int width, int height) const {
  size_t i = 0;
  while (i + 1 < levels_.size() && levels_[i + 1].width() >= width &&
         levels_[i + 1].height() >= height)
    ++i;
  return i;
}

const QImage& ScaledPicture::ForSize(int width, int height) const {
  return levels_[LevelIndex(width, height)];
}

const QImage& ScaledPicture::PaddedForSize(int width, int height) const {
  return padded_[LevelIndex(width, height)];
}

Placement CentredSquare(double x, double y, int side) {
  Placement p;
  p.left = x - side / 2.0;
  p.top = y - side / 2.0;
  p.width = p.height = side;
  return p;
}

namespace {

// One row of a placed picture: chart pixels [from, to) of `row` take the
// bilinear sample at (su, sv), source pixels from the centre of the first
// (16 fractional bits), stepping by (du, dv).
template <RasterOp op, bool darken>
void SampleRow(std::uint32_t* __restrict row, int from, int to, std::int32_t su, std::int32_t sv,
               std::int32_t du, std::int32_t dv, const std::uint32_t* __restrict bits,
               qsizetype stride, std::uint32_t k) {
  for (int px = from; px < to; ++px, su += du, sv += dv) {
    // (su, sv) is measured on the grid of source pixel centres; the padding
    // moves every index up by one.
    const std::int32_t gu = su + 65536, gv = sv + 65536;
    const int x0 = gu >> 16, y0 = gv >> 16;
    const auto fx = static_cast<std::uint32_t>((gu >> 8) & 0xFF);
    const auto fy = static_cast<std::uint32_t>((gv >> 8) & 0xFF);
    const std::uint32_t* r0 = bits + y0 * stride + x0;
    const std::uint32_t* r1 = r0 + stride;
    std::uint32_t value = Mix(Mix(r0[0], r0[1], fx), Mix(r1[0], r1[1], fx), fy);
    if constexpr (darken) value = Scale(value, k);
    Combine<op>(row[px], value);
  }
}

template <RasterOp op>
void SampleRowAny(bool darken, std::uint32_t* row, int from, int to, std::int32_t su,
                  std::int32_t sv, std::int32_t du, std::int32_t dv, const std::uint32_t* bits,
                  qsizetype stride, std::uint32_t k) {
  if (darken) {
    SampleRow<op, true>(row, from, to, su, sv, du, dv, bits, stride, k);
  } else {
    SampleRow<op, false>(row, from, to, su, sv, du, dv, bits, stride, k);
  }
}

// The steps i >= 0 for which start + i step lies in [0, limit), as [first, end).
void InsideRange(std::int64_t start, std::int64_t step, std::int64_t limit, std::int64_t& first,
                 std::int64_t& end) {
  auto ceilDiv = [](std::int64_t a, std::int64_t b) {  // b > 0
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
  };
  if (step == 0) {
    if (start < 0 || start >= limit) first = end = 0;
    return;
  }
  if (step > 0) {
    first = std::max(first, ceilDiv(-start, step));
    end = std::min(end, ceilDiv(limit - start, step));
  } else {
    first = std::max(first, ceilDiv(start - limit + 1, -step));
    end = std::min(end, ceilDiv(start + 1, -step));
  }
}

}  // namespace

namespace {

// The general case: every chart pixel of `area` taken back through the flip
// and the turn onto the padded picture, which the rectangle (left, top, w, h)
// shows rescaled.
void DrawTurned(QImage& chart, const QImage& padded, int left, int top, int w, int h,
                const Placement& placement, RasterOp op, const QRect& area) {
  const int sw = padded.width() - 2, sh = padded.height() - 2;
  const double kx = static_cast<double>(sw) / w, ky = static_cast<double>(sh) / h;
  const double rad = placement.degrees * units::kDegToRad;
  const double c = std::cos(rad), s = std::sin(rad);
  const double cx = left + w / 2.0, cy = top + h / 2.0;
  const double flip = placement.flip ? -1.0 : 1.0;
  const std::uint32_t k = DarkenMultiplier(placement.darken);
  const bool darken = k != 256;
  const auto* bits = reinterpret_cast<const std::uint32_t*>(padded.constBits());
  const qsizetype stride = padded.bytesPerLine() / 4;

  // A chart pixel centre (px, py), taken back through the flip and the turn,
  // lands at (u, v) from the centre of the rescaled picture; its place in the
  // source picture is ((u + w / 2) kx, (v + h / 2) ky), measured from the
  // source's top-left corner. Both are linear in px, so each row starts with
  // one evaluation and steps by a constant. Fixed point with 16 fractional
  // bits.
  constexpr double kOne = 65536.0;
  const auto du = static_cast<std::int32_t>(std::llround(c * kx * kOne));
  const auto dv = static_cast<std::int32_t>(std::llround(-s * ky * kOne));
  const std::int64_t limitU = static_cast<std::int64_t>(sw) << 16;
  const std::int64_t limitV = static_cast<std::int64_t>(sh) << 16;
  const int n = area.width();
  for (int py = area.top(); py <= area.bottom(); ++py) {
    const double dx = area.left() + 0.5 - cx;
    const double dy = (py + 0.5 - cy) * flip;
    const double u = c * dx + s * dy, v = -s * dx + c * dy;
    // Measured from the first source pixel's centre, half a pixel in.
    const std::int64_t su = std::llround((u + w / 2.0) * kx * kOne) - 32768;
    const std::int64_t sv = std::llround((v + h / 2.0) * ky * kOne) - 32768;
    // The pixels of the row that fall on the turned picture: those whose
    // place in the source lies within its width and height.
    std::int64_t first = 0, end = n;
    InsideRange(su + 32768, du, limitU, first, end);
    InsideRange(sv + 32768, dv, limitV, first, end);
    auto* row = reinterpret_cast<std::uint32_t*>(chart.scanLine(py)) + area.left();
    if (first >= end) first = end = 0;
    // Outside the turned picture the picture is black.
    if (op == RasterOp::kCopy || op == RasterOp::kAnd) {
      for (std::int64_t i = 0; i < first; ++i) row[i] = kOpaque;
      for (std::int64_t i = end; i < n; ++i) row[i] = kOpaque;
    }
    if (first >= end) continue;
    const auto u0 = static_cast<std::int32_t>(su + first * du);
    const auto v0 = static_cast<std::int32_t>(sv + first * dv);
    const int from = static_cast<int>(first), to = static_cast<int>(end);
    switch (op) {
      case RasterOp::kCopy:
        SampleRowAny<RasterOp::kCopy>(darken, row, from, to, u0, v0, du, dv, bits, stride, k);
        break;
      case RasterOp::kOr:
        SampleRowAny<RasterOp::kOr>(darken, row, from, to, u0, v0, du, dv, bits, stride, k);
        break;
      case RasterOp::kAnd:
        SampleRowAny<RasterOp::kAnd>(darken, row, from, to, u0, v0, du, dv, bits, stride, k);
        break;
      case RasterOp::kAdd:
        SampleRowAny<RasterOp::kAdd>(darken, row, from, to, u0, v0, du, dv, bits, stride, k);
        break;
    }
  }
}

template <RasterOp op, bool darken>
void ScaledRow(std::uint32_t* __restrict row, int n, const std::uint32_t* __restrict mixed,
               const int* __restrict xs, const std::uint8_t* __restrict fx, std::uint32_t k) {
  for (int i = 0; i < n; ++i) {
    std::uint32_t value = Mix(mixed[xs[i]], mixed[xs[i] + 1], fx[i]);
    if constexpr (darken) value = Scale(value, k);
    Combine<op>(row[i], value);
  }
}

template <RasterOp op>
void ScaledRowAny(bool darken, std::uint32_t* row, int n, const std::uint32_t* mixed, const int* xs,
                  const std::uint8_t* fx, std::uint32_t k) {
  if (darken) {
    ScaledRow<op, true>(row, n, mixed, xs, fx, k);
  } else {
    ScaledRow<op, false>(row, n, mixed, xs, fx, k);
  }
}

// The picture upright, only rescaled: bilinear sampling is then separable.
// Each chart row first mixes the two source rows it falls between, over the
// source columns the area needs; each pixel then mixes two neighbours of that
// row. The area lies inside the rectangle, so every pixel falls on the picture.
void DrawUpright(QImage& chart, const QImage& padded, int left, int top, int w, int h,
                 const Placement& placement, RasterOp op, const QRect& area) {
  const int sw = padded.width() - 2, sh = padded.height() - 2;
  const double kx = static_cast<double>(sw) / w, ky = static_cast<double>(sh) / h;
  const std::uint32_t k = DarkenMultiplier(placement.darken);
  const bool darken = k != 256;
  const auto* bits = reinterpret_cast<const std::uint32_t*>(padded.constBits());
  const qsizetype stride = padded.bytesPerLine() / 4;
  const int n = area.width();

  // Columns: the padded index of the left neighbour and the weight of the right.
  std::vector<int> xs(static_cast<size_t>(n));
  std::vector<std::uint8_t> fx(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double g = (area.left() + i + 0.5 - left) * kx - 0.5;
    const auto fixed = static_cast<std::int32_t>(std::llround((g + 1.0) * 256.0));
    xs[static_cast<size_t>(i)] = std::clamp(fixed >> 8, 0, sw);
    fx[static_cast<size_t>(i)] = static_cast<std::uint8_t>(fixed & 0xFF);
  }
  const int firstColumn = xs.front(), lastColumn = std::min(xs.back() + 1, sw + 1);
  std::vector<std::uint32_t> mixed(static_cast<size_t>(sw + 2));
  for (int py = area.top(); py <= area.bottom(); ++py) {
    const double g = (py + 0.5 - top) * ky - 0.5;
    const auto fixed = static_cast<std::int32_t>(std::llround((g + 1.0) * 256.0));
    const int y0 = std::clamp(fixed >> 8, 0, sh);
    const auto fy = static_cast<std::uint32_t>(fixed & 0xFF);
    const std::uint32_t* r0 = bits + y0 * stride;
    const std::uint32_t* r1 = r0 + stride;
    for (int x = firstColumn; x <= lastColumn; ++x)
      mixed[static_cast<size_t>(x)] = Mix(r0[x], r1[x], fy);
    auto* row = reinterpret_cast<std::uint32_t*>(chart.scanLine(py)) + area.left();
    switch (op) {
      case RasterOp::kCopy:
        ScaledRowAny<RasterOp::kCopy>(darken, row, n, mixed.data(), xs.data(), fx.data(), k);
        break;
      case RasterOp::kOr:
        ScaledRowAny<RasterOp::kOr>(darken, row, n, mixed.data(), xs.data(), fx.data(), k);
        break;
      case RasterOp::kAnd:
        ScaledRowAny<RasterOp::kAnd>(darken, row, n, mixed.data(), xs.data(), fx.data(), k);
        break;
      case RasterOp::kAdd:
        ScaledRowAny<RasterOp::kAdd>(darken, row, n, mixed.data(), xs.data(), fx.data(), k);
        break;
    }
  }
}

}  // namespace

void DrawPlacedPicture(QImage& chart, const ScaledPicture& picture, const Placement& placement,
                       RasterOp op, const QRect& clip) {
  const int w = placement.width, h = placement.height;
  if (picture.isNull() || chart.isNull() || w <= 0 || h <= 0) return;
  // The rectangle's whole pixels inside the clip and the chart, found before
  // any conversion to int: a placement far off the chart (a body near the
  // pole of a projection) or not a number at all draws nothing.
  const QRect bounds = clip.intersected(chart.rect());
  if (bounds.isEmpty()) return;
  const double leftEdge = std::trunc(placement.left), topEdge = std::trunc(placement.top);
  if (!(leftEdge + w > bounds.left() && leftEdge <= bounds.right() && topEdge + h > bounds.top() &&
        topEdge <= bounds.bottom()))
    return;
  // Now -w < left <= bounds.right() and the same for top: both fit an int.
  const int left = static_cast<int>(leftEdge), top = static_cast<int>(topEdge);
  const int x0 = std::max(left, bounds.left()), y0 = std::max(top, bounds.top());
  const int x1 =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{left} + w - 1, bounds.right()));
  const int y1 =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{top} + h - 1, bounds.bottom()));
  const QRect area(QPoint(x0, y0), QPoint(x1, y1));
  if (area.isEmpty()) return;

  const bool upright = placement.degrees == 0 && !placement.flip;
  const QImage& level = picture.ForSize(w, h);
  if (upright) {
    DrawUpright(chart, picture.PaddedForSize(w, h), left, top, w, h, placement, op, area);
  } else if (w > level.width() && h > level.height()) {
    // Enlarged: turn (and flip) the picture at its own size first, then only
    // rescale, so that the costly turn works on the smaller picture. A turn
    // about the centre commutes with the rescaling about it.
    QImage turned = Rotated(level, placement.degrees);
    if (placement.flip) turned = FlippedVertically(turned);
    DrawUpright(chart, Padded(turned), left, top, w, h, placement, op, area);
  } else {
    DrawTurned(chart, picture.PaddedForSize(w, h), left, top, w, h, placement, op, area);
  }
}

}  // namespace orbisto
