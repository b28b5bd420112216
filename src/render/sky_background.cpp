// Layers 1-4, 12 and 13 of the drawing pass: the sky colour, the glow along
// the horizon, the Milky Way, the Sun's halo and the landscape.
// ComputeSkyColour (drawing_pass.cpp) gives the colour these layers, the stars
// and the bodies use.
//
// The glow strips and the landscape belong to the horizon straight ahead and
// are drawn only where that horizon is a horizontal line across the window:
// in projections 2 and 3, the chart not mirrored top to bottom, looking at or
// below the zenith, between zoom 0.7 and 2 (the landscape picture has a fixed
// scale of 16.7 pixels per degree, about the chart's own at zoom 1).
//
// catalogue_set.h names a parameter `slots`, which Qt defines as a macro:
// it comes before any Qt header.
#include "catalogs/catalogue_set.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/picture_ops.h"

namespace orbisto {

namespace {

constexpr double kPi = std::numbers::pi;

// The strips: the day strip is copied whole with the horizon on its row 100;
// the night strip is added to the sky, 197 columns from its column 3, with the
// horizon on its row 300.
constexpr int kGlowWidth = 200, kGlowHeight = 400;
constexpr int kDayGlowHorizonRow = 100;
constexpr int kNightGlowFirstColumn = 3, kNightGlowWidth = 197, kNightGlowHorizonRow = 300;
// The day strip is used from this Sun altitude (degrees) up; the sky colour
// reaches its full day blue there too.
constexpr double kDaylightDeg = 10.0;
// The landscape's vertical position setting moves it by this many pixels a step.
constexpr int kPixelsPerPositionStep = 4;

// Milky Way points further below the horizon than this are left out (radians).
constexpr double kMilkyWayLowestAltitude = -0.3;
// The Milky Way shows once the Sun is this far down (degrees).
constexpr double kMilkyWayDarkDeg = -13.0;
// The middle of the luminosity slider, and the change of each component per step.
constexpr int kMiddleLuminosity = 3;
constexpr double kLuminosityStep = 6.0;

// The halo is drawn while the Sun is above this altitude (degrees).
constexpr double kHaloSunDeg = -5.0;
constexpr double kHaloMargin = 100.0;

bool IsOrthographicOrGnomonic(const ViewFrame& f) { return f.projection == 2 || f.projection == 3; }

// The screen row of the horizon straight ahead (projections 2 and 3), before
// any mirroring.
double HorizonRow(const ViewFrame& f) {
  return f.projection == 2 ? f.R * std::cos(f.viewTilt) + f.centreY
                           : f.R * std::tan(f.viewTilt) + f.centreY;
}

// Whether the glow and the landscape go on the horizon in this pass.
bool HorizonPicturesShown(const ChartPass& pass) {
  const ViewFrame& f = pass.frame;
  return IsOrthographicOrGnomonic(f) && pass.sky.options.showLandscape && !f.invertVertical &&
         f.viewTilt < 0 && f.zoom > 0.7 && f.zoom < 2;
}

// Whether the horizon point straight ahead lies in front of the viewer:
// projection 2 faces the view centre at altitude tilt + pi/2, projection 3 at
// tilt + pi; the horizon ahead is less than 90 degrees from it.
bool HorizonAhead(const ViewFrame& f) { return f.projection == 2 ? f.sT < 0 : f.cT < 0; }

// Above this row (far above the window) nothing of the strips or the
// landscape standing on the horizon shows; only the ground below it does.
constexpr double kHighestHorizonRow = -2000.0;

// The row the landscape's horizon and the glow strips stand on; false when
// the horizon ahead is not in front of the viewer. Looking straight up or
// down, the gnomonic horizon row runs off towards infinity (and at the exact
// zenith to the wrong side): rows far above the window are held at one that
// still leaves every picture out of it, so that every pixel sum stays small.
bool LandscapeRow(const ChartPass& pass, double& y) {
  if (!HorizonAhead(pass.frame)) return false;
  y = HorizonRow(pass.frame) - kPixelsPerPositionStep * pass.sky.options.landscapeVerticalPosition;
  if (std::isnan(y)) return false;
  y = std::max(y, kHighestHorizonRow);
  return true;
}

void DrawNightGlow(ChartPass& pass, double y) {
  const ChartPictures& pictures = *pass.inputs.pictures;
  const QImage& night = pictures.NightGlow();
  if (night.isNull()) return;
  // Only the part that is not black adds anything.
  const QRect used(kNightGlowFirstColumn, 0, kNightGlowWidth, kGlowHeight);
  const QRect source = used.intersected(pictures.NightGlowLit());
  if (source.isEmpty()) return;
  const int top = static_cast<int>(y - kNightGlowHorizonRow);
  const QPoint offset = source.topLeft() - used.topLeft();
  for (int k = 0; k <= pass.width / kNightGlowWidth; ++k)
    CombinePicture(pass.image, QPoint(kNightGlowWidth * k, top) + offset, night, source, RasterOp::kAdd);
}

// ---- Milky Way ----------------------------------------------------------------

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The colour of an outline set: set 1 the band itself, set 2 its brighter
// clouds. It grows with the darkness of the sky, follows the luminosity
// setting, fades at low zoom (the band spread over a small chart) and at
// high zoom (a magnified patch of faint glow is fainter still).
Rgb MilkyWayColour(int set, const ChartPass& pass) {
  const DisplayOptions& o = pass.sky.options;
  const double h = pass.sunAltitudeDeg;
  const double zoom = pass.frame.zoom;
  const Rgb top = set == 1 ? Rgb{5, 5, 30} : Rgb{10, 10, 40};
  Rgb c;
  if (!o.naturalSkyColors) {
    c = top;
  } else if (h <= kMilkyWayDarkDeg) {
    const double v = kMilkyWayDarkDeg - h;  // degrees below the darkness threshold
    const double rg = set == 1 ? 8 * v : 5 * v;
    const double b = set == 1 ? 12 * v : 9 * v;
    c.r = std::clamp(rg, 0.0, top.r);
    c.g = std::clamp(rg, 0.0, top.g);
    c.b = std::clamp(b, 0.0, top.b);
  }
  if (o.milkyWayLuminosity != kMiddleLuminosity && h <= kMilkyWayDarkDeg) {
    const double add = (o.milkyWayLuminosity - kMiddleLuminosity) * kLuminosityStep;
    c.r = std::max(0.0, c.r + add);
    c.g = std::max(0.0, c.g + add);
    c.b = std::max(0.0, c.b + add);
  }
  if (zoom < 1) {
    c.r *= zoom;
    c.g *= zoom;
    c.b *= zoom;
  }
  if (zoom > 5) {
    const double d = (zoom + 3) * 0.125;
    c.r = RoundHalfAway(c.r / d);
    c.g = RoundHalfAway(c.g / d);
    c.b = RoundHalfAway(c.b / d);
  }
  return c;
}

// Builds and fills one Milky Way polygon from contour slots [1, count) of
// each contour given, each point kept above the horizon row and inside the
// window.
class MilkyWayPolygon {
 public:
  MilkyWayPolygon(ChartPass& pass, double horizonRow) : pass_(pass), yh_(horizonRow) {
    points_.reserve(2 * kMilkyWay1Points);
  }

  void Begin() { points_.clear(); }

  void Add(const MilkyWayContour& contour) {
    const ViewFrame& f = pass_.frame;
    for (int i = 1; i < contour.count; ++i) {
      const MilkyWayPoint& p = contour.points[static_cast<size_t>(i)];
      if (!(p.altitude >= kMilkyWayLowestAltitude)) continue;
      double x, y;
      if (!(f.ProjectToScreen(p.azimuth, p.altitude, x, y) >= 0)) continue;
      y = f.invertVertical ? std::max(y, yh_) : std::min(y, yh_);
      x = std::clamp(x, 0.0, f.width);
      y = std::clamp(y, 0.0, f.height);
      points_.push_back(QPoint(static_cast<int>(x), static_cast<int>(y)));
    }
  }

  // The polygon leaves out its last point.
  void Fill() {
    if (points_.size() < 2) return;
    pass_.painter.drawPolygon(points_.data(), static_cast<int>(points_.size()) - 1);
  }

 private:
  ChartPass& pass_;
  double yh_;
  std::vector<QPoint> points_;
};

// Selects a one-pixel pen and a brush of the colour; false when the colour is
// too dark to be worth drawing.
bool SelectMilkyWayColour(ChartPass& pass, const Rgb& c) {
  if (c.b <= 5) return false;
  const QColor colour(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b));
  pass.painter.setPen(QPen(colour, 1));
  pass.painter.setBrush(colour);
  return true;
}

}  // namespace

// Layer 1: the sky colour over the whole picture. The picture starts black,
// the colour of the sky when natural colours are off and at night.
void DrawSkyColour(ChartPass& pass) {
  const QColor c = pass.skyColour.colour;
  if (c.red() == 0 && c.green() == 0 && c.blue() == 0) return;
  pass.painter.fillRect(pass.image.rect(), c);
}

// Layer 2: the day strip by day, the night strip (added to the sky) otherwise.
void DrawHorizonGlow(ChartPass& pass) {
  if (!pass.inputs.pictures || !HorizonPicturesShown(pass)) return;
  const ChartPictures& pictures = *pass.inputs.pictures;
  double y = 0;
  if (!LandscapeRow(pass, y) || y >= pass.height + 200) return;
  if (pass.sunAltitudeDeg >= kDaylightDeg) {
    const QImage& day = pictures.DayGlow();
    if (day.isNull()) return;
    const int top = static_cast<int>(y - kDayGlowHorizonRow);
    for (int k = 0; k <= pass.width / kGlowWidth; ++k)
      CombinePicture(pass.image, QPoint(kGlowWidth * k, top), day, QRect(0, 0, kGlowWidth, kGlowHeight),
                     RasterOp::kCopy);
  } else {
    DrawNightGlow(pass, y);
  }
}

// Layer 3: the Milky Way, set 1 and then set 2 over it. The outlines are
// converted to horizontal coordinates in projections 2 and 3 only; in
// projection 1 the band is not drawn.
void DrawMilkyWay(ChartPass& pass) {
  const SkyState& s = pass.sky;
  const DisplayOptions& o = s.options;
  if (!pass.catalogues || !s.milkyWayActive || o.milkyWayMode < 1) return;
  if (!IsOrthographicOrGnomonic(pass.frame)) return;
  const CatalogueSet& c = *pass.catalogues;
  double yh = HorizonRow(pass.frame);
  if (pass.frame.invertVertical) yh = pass.frame.height - yh;
  MilkyWayPolygon polygon(pass, yh);

  // Set 1: contour d and contour d + 10 are the two edges of one stretch of
  // the band, joined into one polygon.
  if (SelectMilkyWayColour(pass, MilkyWayColour(1, pass))) {
    const auto& contours = c.milkyWay1.contours;
    const int half = kMilkyWay1Contours / 2;
    for (int d = 0; d < half; ++d) {
      const MilkyWayContour& a = contours[static_cast<size_t>(d)];
      const MilkyWayContour& b = contours[static_cast<size_t>(d + half)];
      if (!a.visible && !b.visible) continue;
      polygon.Begin();
      polygon.Add(a);
      polygon.Add(b);
      polygon.Fill();
    }
  }
  if (o.milkyWayMode == 2 && SelectMilkyWayColour(pass, MilkyWayColour(2, pass))) {
    for (const MilkyWayContour& k : c.milkyWay2.contours) {
      if (!k.visible || k.count < 2) continue;
      polygon.Begin();
      polygon.Add(k);
      polygon.Fill();
    }
  }
  pass.painter.setBrush(Qt::NoBrush);
}

// Layer 4: the halo, a grey glow added to the sky, growing with the zoom.
void DrawSunHalo(ChartPass& pass) {
  if (!pass.inputs.pictures) return;
  const BodyState& sun = pass.sky.bodies[kSun];
  if (!(sun.altitude * SkyState::radToDeg > kHaloSunDeg)) return;
  double x, y;
  if (!(pass.frame.ProjectToScreen(sun.azimuth, sun.altitude, x, y) > 0)) return;
  if (!(x > -kHaloMargin && x < pass.width + kHaloMargin && y > -kHaloMargin &&
        y < pass.height + kHaloMargin))
    return;
  const double zoom = pass.frame.zoom;
  const double k = (zoom - 1) * 0.5 + 1;
  const double w = ChartPictures::kHaloWidth * k, h = ChartPictures::kHaloHeight * k;
  Placement p;
  p.left = x + 3 - w / 2 + 3 * zoom;
  p.top = y + 2 - h / 2 + 3 * zoom;
  p.width = static_cast<int>(w);
  p.height = static_cast<int>(h);
  DrawPlacedPicture(pass.image, pass.inputs.pictures->SunHalo(), p, RasterOp::kAdd, pass.image.rect());
}

// Layer 12: with the Milky Way set dimmer than the middle, the night strip
// again over the stars, so that the glow dims the stars near the horizon too.
void DrawHorizonGlowOverStars(ChartPass& pass) {
  const SkyState& s = pass.sky;
  if (!pass.inputs.pictures || !s.milkyWayActive ||
      !(s.options.milkyWayLuminosity < kMiddleLuminosity) || !(pass.sunAltitudeDeg < kDaylightDeg) ||
      !HorizonPicturesShown(pass))
    return;
  double y = 0;
  if (!LandscapeRow(pass, y) || y >= pass.height + 200) return;
  DrawNightGlow(pass, y);
}

// Layer 13: the landscape, 3000 pixels for 180 degrees, the column under the
// window's centre given by the view's azimuth. Two copies, 3000 columns apart,
// cover a window that straddles the picture's seam.
void DrawLandscape(ChartPass& pass) {
  if (!pass.inputs.pictures || !HorizonPicturesShown(pass)) return;
  Landscape& landscape = pass.inputs.pictures->landscape();
  DisplayOptions& o = pass.sky.options;
  landscape.EnsureLoaded(o, pass.sunAltitudeDeg);
  landscape.SelectMask(o, pass.sunAltitudeDeg);

  const ViewFrame& f = pass.frame;
  double y = 0;
  if (!LandscapeRow(pass, y)) return;
  constexpr double kPanorama = 2.0 * Landscape::kWidth;  // columns for 360 degrees
  double x = NormalizeAngle(f.viewAzimuth) * Landscape::kWidth / kPi;
  if (f.invertHorizontal) x = kPanorama - x;
  if (!(y < pass.height + 170)) return;

  const int top = static_cast<int>(y) - Landscape::kHorizonRow;
  // Both copies round the same way, so that they meet without a gap.
  const double firstColumns[2] = {
      std::floor((x > 5000 ? x - kPanorama : x) - f.centreX),
      std::floor((x < 1000 ? x + kPanorama : x) - Landscape::kWidth - f.centreX),
  };
  for (double column : firstColumns) {
    const QRect source(static_cast<int>(column), 0, pass.width, Landscape::kHeight);
    CombineOrThenAnd(pass.image, QPoint(0, top), landscape.colour(), landscape.mask(), source);
  }
  // Below the pictures the ground goes on, black, when the sky is not.
  const QColor c = pass.skyColour.colour;
  if (c.red() != 0 || c.green() != 0 || c.blue() != 0) {
    const int below = top + Landscape::kHeight;
    if (below < pass.image.height())
      pass.painter.fillRect(0, below, pass.image.width(), pass.image.height() - below, Qt::black);
  }
}

}  // namespace orbisto
