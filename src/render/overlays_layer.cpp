// Two layers of the drawing pass: the markers among the sky objects and
// the overlays on top of everything.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "catalogs/work_unit.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "objects/formatting.h"
#include "objects/selected_object.h"
#include "render/chart_pass.h"
#include "render/chart_style.h"
#include "render/font_mapping.h"
#include "render/overlays.h"

namespace orbisto {

namespace {

const QColor kMarkerColour(255, 100, 100);
const QColor kTelescopeFill(100, 100, 100);

enum : int {
  kStatusLine = 1019,
  kInvert = 1020,
  kInvertHoriz = 1021,
  kInvertVerti = 1022,
  kInvertBoth = 1023,
  kSkyRotation = 1024,
  kTelescopeMode = 1025,
  kFramesPerSecond = 1017,
};

// The frame rate is shown once the animation has run this long.
constexpr long long kFrameRateDelaySeconds = 5;

// Pixel positions handed to the surface are truncated toward zero.
int Px(double v) { return static_cast<int>(v); }

// A circle outline in the box (x - r, y - r, x + r, y + r).
void CircleInBox(QPainter& p, double x, double y, double r) {
  const int left = Px(x - r), top = Px(y - r), right = Px(x + r), bottom = Px(y + r);
  p.drawEllipse(QRect(left, top, right - left, bottom - top));
}

// A marker's place: projected in front of the viewer and not below the
// horizon.
bool MarkerAt(const ChartPass& pass, double azimuth, double altitude, double& x, double& y) {
  return altitude >= 0 && pass.frame.ProjectToScreen(azimuth, altitude, x, y) > 0;
}

void WriteRuleText(ChartPass& pass, double x, double y, const std::string& text) {
  DrawTextAt(pass.painter, x, y, QString::fromStdString(text));
}

QImage MakeFollowArrow() {
  // A blue-violet arrow on black, its point at the top centre: drawn from
  // below the followed object, it points up at it.
  QImage arrow(30, 30, QImage::Format_RGB32);
  arrow.fill(Qt::black);
  QPainter p(&arrow);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(138, 43, 226));
  QPainterPath path;
  path.moveTo(15, 1);   // point
  path.lineTo(27, 14);  // right barb
  path.lineTo(19, 14);
  path.lineTo(19, 29);  // shaft
  path.lineTo(11, 29);
  path.lineTo(11, 14);
  path.lineTo(3, 14);  // left barb
  path.closeSubpath();
  p.drawPath(path);
  return arrow;
}

}  // namespace

const QImage& FollowArrow() {
  static const QImage arrow = MakeFollowArrow();
  return arrow;
}

double FramesPerSecond(double framesDrawn, long long elapsedSeconds) {
  if (elapsedSeconds <= kFrameRateDelaySeconds) return -1;
  return framesDrawn / static_cast<double>(elapsedSeconds);
}

std::string StatusLineText(const SkyState& s, double zoom, int dateOrder) {
  const double clock = (s.second / 3600.0 + s.minute / 60.0 + s.hour) * 15.0;
  const double first = dateOrder == 0 ? s.day : s.month;
  const double second = dateOrder == 0 ? s.month : s.day;
  return StrFormat(kStatusLine, FormatTimeOfDay(clock, false).c_str(), first, second, s.year, zoom);
}

std::string StatusLineText(const SkyState& s, const ViewGeometry& view, int dateOrder) {
  std::string text = StatusLineText(s, view.zoom, dateOrder);
  if (view.invertHorizontal || view.invertVertical) {
    // The words name the axis the chart is turned over: a vertical flip
    // exchanges top and bottom ("horiz"), a horizontal one left and right.
    const int word = view.invertHorizontal && view.invertVertical ? kInvertBoth
                     : view.invertVertical                        ? kInvertHoriz
                                                                  : kInvertVerti;
    text += Str(kInvert) + Str(word);
  }
  return text;
}

std::vector<double> FinderCircleRadii(double eyepieceField, bool quickfinder, bool telrad,
                                      double scale, double centreY) {
  static constexpr double kQuickfinder[] = {2.0, 0.5};
  static constexpr double kTelrad[] = {4.0, 2.0, 0.5};
  std::vector<double> diameters;
  if (eyepieceField != 0) {
    diameters.push_back(eyepieceField);
  } else if (quickfinder && !telrad) {
    diameters.assign(std::begin(kQuickfinder), std::end(kQuickfinder));
  } else if (telrad && !quickfinder) {
    diameters.assign(std::begin(kTelrad), std::end(kTelrad));
  }
  std::vector<double> radii;
  for (double d : diameters) {
    const double r = d * units::kDegToRad * scale * 0.5;
    if (centreY - r > 0) radii.push_back(r);
  }
  return radii;
}

bool FollowedPlace(const SkyState& s, double& azimuth, double& altitude) {
  if (!s.followOn) return false;
  const int n = s.followedObject;
  double ra, dec;
  if (n == -1) {
    CatalogueToHorizontal(s, s.followRightAscension, s.followDeclination, azimuth, altitude);
    return true;
  }
  if (n >= 0 && n < kBodyCount) {
    ra = s.bodies[n].rightAscension;
    dec = s.bodies[n].declination;
  } else if (n >= 10 && n < 1000 && static_cast<std::size_t>(n - 10) < s.comets.size()) {
    ra = s.comets[static_cast<std::size_t>(n - 10)].rightAscension;
    dec = s.comets[static_cast<std::size_t>(n - 10)].declination;
  } else if (n >= 1000 && static_cast<std::size_t>(n - 1000) < s.asteroids.size()) {
    ra = s.asteroids[static_cast<std::size_t>(n - 1000)].rightAscension;
    dec = s.asteroids[static_cast<std::size_t>(n - 1000)].declination;
  } else {
    return false;
  }
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, azimuth, altitude);
  return true;
}

bool FollowedObjectHasSet(const SkyState& s, const ViewFrame& frame) {
  double a, h, x, y;
  return FollowedPlace(s, a, h) && frame.ProjectToScreen(a, h, x, y) > 0 && h < 0;
}

// The markers layer: the cross on the selected object, the telescope's position and the
// rings of the distributed-computing work unit.
void DrawMarkers(ChartPass& pass) {
  const OverlayInputs& in = pass.inputs.overlays;
  QPainter& p = pass.painter;
  p.save();
  p.setBrush(Qt::NoBrush);
  double x = 0, y = 0;
  const SelectedObject* selected = in.selected;
  if (selected != nullptr && selected->marked &&
      MarkerAt(pass, selected->azimuth, selected->altitude, x, y)) {
    p.setPen(QPen(kMarkerColour, 3));
    const int xi = Px(x), yi = Px(y);
    p.drawLine(xi - 10, yi, xi + 10, yi);
    p.drawLine(xi, yi - 10, xi, yi + 10);
  }
  const TelescopeMark& t = pass.sky.telescope;
  if (t.positionRead && MarkerAt(pass, t.azimuth, t.altitude, x, y)) {
    // A small grey disc ringed with the marker pen, in the box (x-2, y-2, x+2, y+2).
    p.setPen(QPen(kMarkerColour, 3));
    p.setBrush(kTelescopeFill);
    const int xi = Px(x), yi = Px(y);
    p.drawEllipse(QRect(QPoint(xi - 2, yi - 2), QPoint(xi + 2, yi + 2)));
    p.setBrush(Qt::NoBrush);
  }
  if (in.workUnit != nullptr && MarkerAt(pass, in.workUnit->azimuth, in.workUnit->altitude, x, y)) {
    p.setPen(QPen(kMarkerColour, 1));
    for (double r : {2.0, 6.0, 10.0, 14.0}) CircleInBox(p, x, y, r);
  }
  p.restore();
}

// The overlays layer: the status line, the "Sky rotation" and "Telescope mode" labels,
// the followed-object arrow, the eyepiece, Quickfinder and Telrad circles and
// the frame rate.
void DrawOverlays(ChartPass& pass) {
  const OverlayInputs& in = pass.inputs.overlays;
  const DisplayOptions& o = pass.options;
  QPainter& p = pass.painter;
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ColourOf(o.ruleColor), 1, Qt::SolidLine));
  p.setFont(LogFontToQFont(o.ruleFont));
  if (o.showStatusLine)
    WriteRuleText(pass, 5, 5, StatusLineText(pass.sky, pass.view, in.dateOrder));
  // A printed chart has no animation, telescope or follow to tell of.
  const bool screen = !pass.target.print;
  if (screen && in.skyRotationLabel) WriteRuleText(pass, pass.width - 150, 5, Str(kSkyRotation));
  if (screen && pass.sky.telescope.connected)
    WriteRuleText(pass, pass.width - 200, pass.height - 70, Str(kTelescopeMode));

  double a, h, x, y;
  if (screen && FollowedPlace(pass.sky, a, h) && pass.frame.ProjectToScreen(a, h, x, y) > 0)
    p.drawImage(QPoint(Px(x) - 15, Px(y) + 5), FollowArrow());

  p.setPen(QPen(kMarkerColour, 1));
  const ViewFrame& f = pass.frame;
  for (double r :
       FinderCircleRadii(in.eyepieceField, o.showQuickfinder, o.showTelrad, f.R, f.centreY))
    CircleInBox(p, f.centreX, f.centreY, r);

  if (screen && in.showFrameRate && in.framesPerSecond >= 0) {
    p.setPen(QPen(ColourOf(o.ruleColor), 1, Qt::SolidLine));
    WriteRuleText(pass, 5, 30, StrFormat(kFramesPerSecond, in.framesPerSecond));
  }
  p.restore();
}

}  // namespace orbisto
