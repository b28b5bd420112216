// The background layers of the drawing pass: the sky colour, the glow along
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
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "catalogs/catalogue_set.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/picture_ops.h"

namespace orbisto {

namespace {

using units::kPi;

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
bool HorizonPicturesShown(const ViewFrame& f, const DisplayOptions& o) {
  return IsOrthographicOrGnomonic(f) && o.showLandscape && !f.invertVertical && f.viewTilt < 0 &&
         f.zoom > 0.7 && f.zoom < 2;
}

bool HorizonPicturesShown(const ChartPass& pass) {
  return HorizonPicturesShown(pass.frame, pass.options);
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
  y = HorizonRow(pass.frame) - kPixelsPerPositionStep * pass.options.landscapeVerticalPosition;
  if (std::isnan(y)) return false;
  y = std::max(y, kHighestHorizonRow);
  return true;
}

void DrawNightGlow(ChartPass& pass, double y) {
  if (!pass.target.pixels) return;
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
    CombinePicture(*pass.target.pixels, QPoint(kNightGlowWidth * k, top) + offset, night, source,
                   RasterOp::kAdd);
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
  const DisplayOptions& o = pass.options;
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

using Direction = std::array<double, 3>;  // unit vector: x north, y east, z zenith

Direction HorizontalDirection(double azimuth, double altitude) {
  const double ch = std::cos(altitude);
  return {ch * std::cos(azimuth), ch * std::sin(azimuth), std::sin(altitude)};
}

double Dot(const Direction& a, const Direction& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Direction Normalized(const Direction& v) {
  const double n = std::sqrt(Dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

Direction Cross(const Direction& a, const Direction& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The angle by which the direction turns about the axis n from a to b, seen
// from the tip of n (anticlockwise positive), -pi..pi.
double TurnAbout(const Direction& n, const Direction& a, const Direction& b) {
  const double an = Dot(a, n), bn = Dot(b, n);
  const double along = Dot(a, b) - an * bn;  // dot product of the parts across n
  return std::atan2(Dot(n, Cross(a, b)), along);
}

// Clips a closed polygon of directions to the side of a plane where
// dot(v, normal) >= offset (Sutherland-Hodgman; the outline's edges are a few
// degrees long, so the straight chords between points are close enough to
// great circles). Where the outline leaves the kept side and comes back, the
// hidden stretch is replaced by the circle where the plane cuts the sphere
// (the horizon, the limb of the orthographic view, the edge of the gnomonic
// one), walked round the normal by as much as the hidden stretch turned about
// it, in steps of 2 degrees: the stretch's shadow on the circle. Choosing the
// shorter way round instead would fill the rest of the sky whenever a hidden
// stretch goes more than half way round.
void ClipToHalfSpace(const std::vector<Direction>& polygon, const Direction& normal, double offset,
                     std::vector<Direction>& out) {
  out.clear();
  const std::size_t n = polygon.size();
  if (n == 0) return;
  constexpr double kArcStep = 2.0 * kPi / 180.0;
  auto walkRound = [&](const Direction& from, double turn) {
    const double height = Dot(from, normal);
    Direction u = {from[0] - height * normal[0], from[1] - height * normal[1],
                   from[2] - height * normal[2]};
    const double radius = std::sqrt(Dot(u, u));
    if (!(radius > 1e-12)) return;
    u = {u[0] / radius, u[1] / radius, u[2] / radius};
    const Direction w = Cross(normal, u);
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) / kArcStep));
    for (int k = 1; k < steps; ++k) {
      const double a = turn * k / steps, c = radius * std::cos(a), s = radius * std::sin(a);
      out.push_back({height * normal[0] + c * u[0] + s * w[0],
                     height * normal[1] + c * u[1] + s * w[1],
                     height * normal[2] + c * u[2] + s * w[2]});
    }
  };
  auto inside = [&](const Direction& v) { return Dot(v, normal) - offset >= 0; };

  // The hidden stretch being walked: where it left, the last hidden point and
  // how far it has turned. A polygon that starts hidden has its first stretch
  // finished by its last one.
  bool walking = false, leading = !inside(polygon[0]), entered = false;
  Direction exitPoint{}, previous{}, leadPrevious = polygon[0];
  double turn = 0, leadTurn = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Direction& p = polygon[i];
    const Direction& q = polygon[(i + 1) % n];
    const double dp = Dot(p, normal) - offset, dq = Dot(q, normal) - offset;
    if (dp >= 0) {
      out.push_back(p);
    } else {
      if (walking) {
        turn += TurnAbout(normal, previous, p);
        previous = p;
      }
      if (leading) {
        leadTurn += TurnAbout(normal, leadPrevious, p);
        leadPrevious = p;
      }
    }
    if ((dp >= 0) == (dq >= 0)) continue;
    const double f = dp / (dp - dq);
    const Direction r =
        Normalized({p[0] + f * (q[0] - p[0]), p[1] + f * (q[1] - p[1]), p[2] + f * (q[2] - p[2])});
    if (dp >= 0) {  // leaving
      out.push_back(r);
      walking = true;
      exitPoint = previous = r;
      turn = 0;
    } else {  // coming back
      if (walking) {
        walkRound(exitPoint, turn + TurnAbout(normal, previous, r));
      } else if (leading) {
        leadTurn += TurnAbout(normal, leadPrevious, r);
        leading = false;
        entered = true;
      }
      out.push_back(r);
      walking = false;
    }
  }
  // The last hidden stretch runs on through the polygon's start to its first
  // way back in, which is out.front().
  if (walking && entered)
    walkRound(exitPoint, turn + TurnAbout(normal, previous, polygon[0]) + leadTurn);
}

// Builds and fills one Milky Way polygon from contour slots [1, count) of
// each contour given (the polygon leaving out its last point), clipped on the
// sphere to the sky above the horizon and to the side of the view that the
// projection shows, then projected. The window clips the rest.
class MilkyWayPolygon {
 public:
  explicit MilkyWayPolygon(ChartPass& pass) : pass_(pass), centre_(pass.frame.CentreDirection()) {
    points_.reserve(2 * kMilkyWay1Points);
  }

  void Begin() { points_.clear(); }

  void Add(const MilkyWayContour& contour) {
    for (int i = 1; i < contour.count; ++i) {
      const MilkyWayPoint& p = contour.points[static_cast<size_t>(i)];
      const bool converted = p.horizontal[0] != 0 || p.horizontal[1] != 0 || p.horizontal[2] != 0;
      points_.push_back(converted ? p.horizontal : HorizontalDirection(p.azimuth, p.altitude));
    }
  }

  // The band file strings its pieces together with paths walked out and
  // back and loops closed on a repeated point; those enclose nothing, but a
  // hidden one can wind round the hidden side of a clipping plane and turn
  // the clipped polygon inside out. So the polygon is cut at every point it
  // comes back to, and each loop with an inside is clipped and filled alone.
  void Fill() {
    if (points_.size() < 3) return;
    points_.pop_back();
    chain_.clear();
    seen_.clear();
    for (const Direction& v : points_) {
      const auto found = seen_.find(v);
      if (found == seen_.end()) {
        seen_.emplace(v, chain_.size());
        chain_.push_back(v);
        continue;
      }
      // Back at an earlier point: the chain from there on is a closed loop.
      const std::size_t from = found->second;
      if (chain_.size() - from >= 3)
        FillLoop(chain_.begin() + static_cast<std::ptrdiff_t>(from), chain_.end());
      for (std::size_t k = from + 1; k < chain_.size(); ++k) seen_.erase(chain_[k]);
      chain_.resize(from + 1);
    }
    if (chain_.size() >= 3) FillLoop(chain_.begin(), chain_.end());
  }

 private:
  struct DirectionHash {
    std::size_t operator()(const Direction& v) const {
      const std::hash<double> h;
      return h(v[0]) ^ (h(v[1]) * 31) ^ (h(v[2]) * 1009);
    }
  };

  void FillLoop(std::vector<Direction>::const_iterator begin,
                std::vector<Direction>::const_iterator end) {
    loop_.assign(begin, end);
    ClipToHalfSpace(loop_, {0.0, 0.0, 1.0}, 0.0, clipped_);
    // Orthographic: the near hemisphere. Gnomonic: a little short of 90
    // degrees from the centre, where the projection runs off to infinity.
    const double front = pass_.frame.projection == 2 ? 0.0 : kGnomonicEdge;
    ClipToHalfSpace(clipped_, centre_, front, loop_);
    if (loop_.size() < 3) return;
    screen_.clear();
    for (const Direction& v : loop_) {
      double x, y;
      if (pass_.frame.ProjectDirection(v, x, y) >= 0) screen_.push_back(QPointF(x, y));
    }
    if (screen_.size() >= 3)
      pass_.painter.drawPolygon(screen_.data(), static_cast<int>(screen_.size()));
  }

  static constexpr double kGnomonicEdge = 0.05;  // cosine of 87 degrees

  ChartPass& pass_;
  Direction centre_;
  std::vector<Direction> points_, chain_, loop_, clipped_;
  std::unordered_map<Direction, std::size_t, DirectionHash> seen_;
  std::vector<QPointF> screen_;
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

// The sky colour over the whole picture. The picture starts black,
// the colour of the sky when natural colours are off and at night.
void DrawSkyColour(ChartPass& pass) {
  const QColor c = pass.skyColour.colour;
  if (c.red() == 0 && c.green() == 0 && c.blue() == 0) return;
  pass.painter.fillRect(pass.target.area, c);
}

// The horizon glow: the day strip by day, the night strip (added to the sky) otherwise.
void DrawHorizonGlow(ChartPass& pass) {
  if (!pass.inputs.pictures || !HorizonPicturesShown(pass)) return;
  const ChartPictures& pictures = *pass.inputs.pictures;
  double y = 0;
  if (!LandscapeRow(pass, y) || y >= pass.height + 200) return;
  if (pass.sunAltitudeDeg >= kDaylightDeg) {
    const QImage& day = pictures.DayGlow();
    if (day.isNull() || !pass.target.pixels) return;
    const int top = static_cast<int>(y - kDayGlowHorizonRow);
    for (int k = 0; k <= pass.width / kGlowWidth; ++k)
      CombinePicture(*pass.target.pixels, QPoint(kGlowWidth * k, top), day,
                     QRect(0, 0, kGlowWidth, kGlowHeight), RasterOp::kCopy);
  } else {
    DrawNightGlow(pass, y);
  }
}

// The Milky Way, set 1 and then set 2 over it. The outlines are
// converted to horizontal coordinates in projections 2 and 3 only; in
// projection 1 the band is not drawn.
void DrawMilkyWay(ChartPass& pass) {
  const SkyState& s = pass.sky;
  const DisplayOptions& o = pass.options;
  if (!pass.catalogues || !s.milkyWayActive || o.milkyWayMode < 1) return;
  if (!IsOrthographicOrGnomonic(pass.frame)) return;
  const CatalogueSet& c = *pass.catalogues;
  MilkyWayPolygon polygon(pass);
  // The band's stretches abut: blended edges would leave faint seams where
  // they meet, and the band is a soft glow anyway. Filled hard-edged always.
  const bool smooth = pass.painter.testRenderHint(QPainter::Antialiasing);
  pass.painter.setRenderHint(QPainter::Antialiasing, false);

  // Set 1: contour d and contour d + 10 are the two edges of one stretch of
  // the band, joined into one polygon.
  // On paper the two sets are plain greys, light under dark.
  const bool paper = pass.target.print;
  if (SelectMilkyWayColour(pass, paper ? Rgb{200, 200, 200} : MilkyWayColour(1, pass))) {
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
  if (o.milkyWayMode == 2 &&
      SelectMilkyWayColour(pass, paper ? Rgb{150, 150, 150} : MilkyWayColour(2, pass))) {
    for (const MilkyWayContour& k : c.milkyWay2.contours) {
      if (!k.visible || k.count < 2) continue;
      polygon.Begin();
      polygon.Add(k);
      polygon.Fill();
    }
  }
  pass.painter.setBrush(Qt::NoBrush);
  pass.painter.setRenderHint(QPainter::Antialiasing, smooth);
}

// The Sun's halo, a grey glow added to the sky, growing with the zoom.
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
  LayPicture(pass, pass.inputs.pictures->SunHalo(), p, RasterOp::kAdd);
}

void PrepareLandscape(DisplayOptions& o, const ViewFrame& frame, const DrawingPassInputs& inputs,
                      double sunAltitudeDeg) {
  if (!inputs.pictures || !HorizonPicturesShown(frame, o)) return;
  Landscape& landscape = inputs.pictures->landscape();
  landscape.EnsureLoaded(o, sunAltitudeDeg);
  landscape.SelectMask(o, sunAltitudeDeg);
}

// The glow over the stars: with the Milky Way set dimmer than the middle, the night strip
// again over the stars, so that the glow dims the stars near the horizon too.
void DrawHorizonGlowOverStars(ChartPass& pass) {
  const SkyState& s = pass.sky;
  if (!pass.inputs.pictures || !s.milkyWayActive ||
      !(pass.options.milkyWayLuminosity < kMiddleLuminosity) ||
      !(pass.sunAltitudeDeg < kDaylightDeg) || !HorizonPicturesShown(pass))
    return;
  double y = 0;
  if (!LandscapeRow(pass, y) || y >= pass.height + 200) return;
  DrawNightGlow(pass, y);
}

// The landscape, 3000 pixels for 180 degrees, the column under the
// window's centre given by the view's azimuth. Two copies, 3000 columns apart,
// cover a window that straddles the picture's seam.
void DrawLandscape(ChartPass& pass) {
  if (!pass.inputs.pictures || !HorizonPicturesShown(pass)) return;
  // Loaded with its mask for the Sun's altitude by PrepareLandscape.
  const Landscape& landscape = pass.inputs.pictures->landscape();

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
    if (pass.target.pixels)
      CombineOrThenAnd(*pass.target.pixels, QPoint(0, top), landscape.colour(), landscape.mask(),
                       source);
  }
  // Below the pictures the ground goes on, black, when the sky is not.
  const QColor c = pass.skyColour.colour;
  if (c.red() != 0 || c.green() != 0 || c.blue() != 0) {
    const int below = top + Landscape::kHeight;
    const QRect& area = pass.target.area;
    if (below < area.bottom() + 1)
      pass.painter.fillRect(area.left(), below, area.width(), area.bottom() + 1 - below, Qt::black);
  }
}

}  // namespace orbisto
