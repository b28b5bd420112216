// The deep-sky layer of the drawing pass: the galaxies, clusters and nebulae of the
// deep-sky catalogue. Each object is a grey ellipse of its true size and
// orientation (galaxies with a brighter core), or, for some thirty well-known
// objects and every globular cluster, a photograph scaled, turned and
// darkened to match the sky around it. Open clusters are only named: their
// stars are in the star catalogues.
//
// catalogue_set.h names a parameter `slots`, which Qt defines as a macro:
// it comes before any Qt header.
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "catalogs/catalogue_set.h"
#include "catalogs/deep_sky_pictures.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/chart_style.h"
#include "render/draw_shapes.h"
#include "render/font_mapping.h"
#include "render/label_grid.h"
#include "render/picture_ops.h"

namespace orbisto {

namespace {

using units::kPi;
// Deep-sky objects are drawn while the Sun is lower than this (degrees).
constexpr double kDeepSkySunDeg = -10.0;
// The step in right ascension that gives the direction of east (radians).
constexpr double kOrientationStep = 0.01;
// Position angle of an object without one.
constexpr int kNoPositionAngle = 255;
// The photographs span this many times the object's major axis.
constexpr double kPictureFrame = 1.3;
// Step to the north and east of a photograph's centre that measures its scale
// and turn on the chart (radians, 0.01 degree).
constexpr double kFieldStep = 0.01 * SkyState::degToRad;
// Dark nebulae stay dimmer than the other ellipses.
constexpr int kBrightestEllipse = 50, kBrightestDarkNebula = 30;
constexpr int kCoreBrightening = 50;
// The ellipses on paper: grey, a galaxy's core light grey.
constexpr int kPaperGrey = 100, kPaperCore = 200;

bool Contains(const char* text, const char* part) { return std::strstr(text, part) != nullptr; }

// Open clusters are written " Oc" in the catalogue; the test ignores case.
bool IsOpenCluster(const char* typeCode) {
  for (const char* t = typeCode; t[0] && t[1]; ++t)
    if (std::toupper(static_cast<unsigned char>(t[0])) == 'O' &&
        std::toupper(static_cast<unsigned char>(t[1])) == 'C')
      return true;
  return false;
}

class DeepSkyPainter {
 public:
  explicit DeepSkyPainter(ChartPass& pass)
      : pass_(pass),
        s_(pass.sky),
        o_(pass.options),
        f_(pass.frame),
        p_(pass.painter),
        c_(*pass.catalogues),
        // Photographs are laid on pixels: a printed chart draws what
        // stands in for them.
        pictures_(pass.target.pixels ? pass.inputs.pictures : nullptr),
        picture7Loaded_(pictures_ && !pictures_->DeepSky(7).isNull()),
        passLimit_(static_cast<float>(f_.zoom / 1.3 + 6.5)),
        margin_(10 * f_.zoom),
        grey_(std::min(kBrightestEllipse, static_cast<int>(pass.stars.starScale / 3))),
        nameFont_(LogFontToQFont(o_.deepSkyNamesFont)),
        nameColour_(ColourOf(o_.deepSkyNamesColor)) {}

  void DrawAll() {
    for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
      if (!ZoneReachesHorizon(c_.deepSkyZones[zone])) continue;
      const int end = std::min(c_.deepSkyZones[zone].end, c_.deepSky.count);
      for (int i = std::max(0, c_.deepSkyZones[zone - 1].end); i < end; ++i) Draw(i);
    }
    WriteNames();
  }

 private:
  void Draw(int index) {
    const DeepSkyRecord& r = c_.deepSky[index];
    if (r.magnitude > static_cast<float>(o_.deepSkyLimitMagnitude) || r.magnitude > passLimit_ ||
        r.altitude < 0)
      return;
    double x, y;
    if (!(f_.ProjectToScreen(r.azimuth, r.altitude, x, y) > 0)) return;
    if (!(x > -margin_ && x < pass_.width + margin_ && y > -margin_ && y < pass_.height + margin_))
      return;

    const double a = r.largeSize * f_.R / 2, b = r.smallSize * f_.R / 2;
    if (!IsOpenCluster(r.typeCode) && a > 1 && b > 1) DrawShape(index, r, x, y, a, b);
    if (o_.showDeepSkyNames) names_.push_back({x, y, r.magnitude, index});
  }

  // The names go on after the shapes, brightest object first, each where it
  // covers no name written before.
  void WriteNames() {
    if (names_.empty()) return;
    std::stable_sort(names_.begin(), names_.end(),
                     [](const Pending& a, const Pending& b) { return a.magnitude < b.magnitude; });
    p_.setFont(nameFont_);
    p_.setPen(nameColour_);
    for (const Pending& n : names_)
      WriteName(p_, pass_.names, n.x, n.x + 6, n.y - 9,
                QString::fromLatin1(c_.deepSky[n.index].name));
  }

  void DrawShape(int index, const DeepSkyRecord& r, double x, double y, double a, double b) {
    // The direction of increasing right ascension on the chart, taken
    // unmirrored when exactly one mirror is on (the mirror is applied to the
    // ellipse and the picture below).
    double east = 0;
    {
      double azimuth, altitude, x2, y2;
      CatalogueToHorizontal(s_, NormalizeAngle(r.rightAscension + kOrientationStep), r.declination,
                            azimuth, altitude);
      if (f_.ProjectToScreen(azimuth, altitude, x2, y2) > 0 && (x2 != x || y2 != y)) {
        double slope = (y2 - y) / (x2 - x);
        if (f_.invertHorizontal != f_.invertVertical) slope = -slope;
        east = std::atan(slope) + (x2 - x < 0 ? kPi : 0.0);
      }
    }
    // The major axis lies at the position angle from north through east.
    double angle = east - kPi / 2;
    if (r.positionAngle != kNoPositionAngle) angle -= r.positionAngle * SkyState::degToRad;
    angle = NormalizeAngle(angle);

    if (o_.showDeepSkyPictures && pictures_) {
      double halfSize = a, turned = angle;
      const DeepSkyPicture entry = DeepSkyPictureFor(c_, index, picture7Loaded_, halfSize, turned);
      if (entry.found) {
        if (entry.picture < 0) return;  // inside a neighbour's picture
        const ScaledPicture& picture = pictures_->DeepSky(entry.picture);
        if (!picture.isNull()) {
          const DeepSkyField& field = pictures_->DeepSkyFieldOf(entry.picture);
          if (!entry.standIn && field.known) {
            DrawPictureOnItsField(picture, field, r);
          } else {
            DrawPicture(picture, r, x, y, a, east);
          }
          return;
        }
      }
    }
    DrawEllipse(r, x, y, a, b, angle);
  }

  // The photographs are framed north up, east on the left, the major axis
  // spanning 1 / 1.3 of their width: turned so that their west (right) lies
  // along the chart's west, scaled to 1.3 times the major axis, flipped
  // with one mirror, and darkened for faint objects at low zoom.
  void DrawPicture(const ScaledPicture& picture, const DeepSkyRecord& r, double x, double y,
                   double a, double east) {
    const double half = a * kPictureFrame;
    if (!(half < f_.centreX)) return;  // larger than half the window: only the name
    Placement place = CentredSquare(x, y, static_cast<int>(2 * half));
    place.left = x - half;
    place.top = y - half;
    place.degrees = NormalizeAngle(east - kPi) * SkyState::radToDeg;
    place.flip = f_.invertHorizontal != f_.invertVertical;
    place.darken = std::max(1.0, (r.magnitude - 1.0) * 5.0 / f_.zoom + 1.0);
    LayPicture(pass_, picture, place, RasterOp::kOr);
  }

  // A photograph whose field is known: centred on the place of its centre,
  // as wide as the angle it spans, and turned so that its north (up) lies
  // along the chart's north there. The screen steps to the north and to the
  // east of the centre give the scale and the turn in every projection, and
  // show when a mirror has turned east to the other side.
  void DrawPictureOnItsField(const ScaledPicture& picture, const DeepSkyField& field,
                             const DeepSkyRecord& r) {
    const double ra = field.rightAscension, dec = field.declination;
    double cx, cy, nx, ny, ex, ey;
    if (!ScreenPoint(ra, dec, cx, cy) || !ScreenPoint(ra, dec + kFieldStep, nx, ny) ||
        !ScreenPoint(NormalizeAngle(ra + kFieldStep / std::cos(dec)), dec, ex, ey))
      return;
    const double pixelsPerRadian = std::hypot(nx - cx, ny - cy) / kFieldStep;
    const double half = field.width / 2 * pixelsPerRadian;
    if (!(half < f_.centreX) || !(half >= 1)) return;  // larger than half the window: only the name
    // Screen angles (y down). The picture laid at angle t puts its right (west)
    // along t and its top (north) along t - 90 degrees; flipped, its right
    // along -t and its top along 90 degrees - t. On an unmirrored chart east
    // lies a quarter-turn anticlockwise from north; clockwise, the chart is
    // mirrored and the picture is flipped.
    const double north = std::atan2(ny - cy, nx - cx);
    const double cross = (nx - cx) * (ey - cy) - (ny - cy) * (ex - cx);
    const bool flipped = cross > 0;
    Placement place = CentredSquare(cx, cy, static_cast<int>(2 * half));
    place.left = cx - half;
    place.top = cy - half;
    place.degrees =
        NormalizeAngle(flipped ? kPi / 2 - north : north + kPi / 2) * SkyState::radToDeg;
    place.flip = flipped;
    place.darken = std::max(1.0, (r.magnitude - 1.0) * 5.0 / f_.zoom + 1.0);
    LayPicture(pass_, picture, place, RasterOp::kOr);
  }

  bool ScreenPoint(double ra, double dec, double& x, double& y) const {
    double azimuth, altitude;
    CatalogueToHorizontal(s_, ra, dec, azimuth, altitude);
    return f_.ProjectToScreen(azimuth, altitude, x, y) > 0;
  }

  void DrawEllipse(const DeepSkyRecord& r, double x, double y, double a, double b, double angle) {
    // On paper a mid grey, whatever the zoom, with a light core.
    const bool paper = pass_.target.print;
    const int g = paper                         ? kPaperGrey
                  : Contains(r.typeCode, "Drk") ? std::min(grey_, kBrightestDarkNebula)
                                                : grey_;
    if (!(g > 3)) return;
    // The mirrors turn an ellipse's axis to its mirror image.
    if (f_.invertHorizontal) angle = kPi - angle;
    if (f_.invertVertical) angle = kPi - angle;
    const QColor colour(g, g, g);
    p_.setPen(QPen(colour, 1));
    p_.setBrush(colour);
    DrawRotatedEllipse(p_, static_cast<int>(x - a), static_cast<int>(y - b),
                       static_cast<int>(x + a), static_cast<int>(y + b), angle);
    // A galaxy's brighter core, half its size; irregular galaxies have none.
    if (Contains(r.typeCode, "Gx") && !Contains(r.objectClass, "Ir")) {
      const int v = paper ? kPaperCore : g + kCoreBrightening;
      const QColor core(v, v, v);
      p_.setPen(QPen(core, 1));
      p_.setBrush(core);
      DrawRotatedEllipse(p_, static_cast<int>(x - a / 2), static_cast<int>(y - b / 2),
                         static_cast<int>(x + a / 2), static_cast<int>(y + b / 2), angle);
    }
  }

  ChartPass& pass_;
  const SkyState& s_;
  const DisplayOptions& o_;
  const ViewFrame& f_;
  QPainter& p_;
  const CatalogueSet& c_;
  const ChartPictures* pictures_;
  bool picture7Loaded_;
  float passLimit_;
  double margin_;
  int grey_;
  QFont nameFont_;
  QColor nameColour_;
  struct Pending {
    double x, y;
    float magnitude;
    int index;
  };
  std::vector<Pending> names_;
};

}  // namespace

// Deep-sky symbols, pictures and names, while the sky is dark.
void DrawDeepSkyObjects(ChartPass& pass) {
  if (!pass.catalogues || !pass.options.showDeepSky || !(pass.sunAltitudeDeg < kDeepSkySunDeg))
    return;
  DeepSkyPainter(pass).DrawAll();
  pass.painter.setBrush(Qt::NoBrush);
}

}  // namespace orbisto
