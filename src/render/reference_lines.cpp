/*
 * Draws the chart's reference layers with the pass's painter, from points whose azimuth and
 * altitude are already computed. Borders, figures and grids go piece by piece through one helper,
 * which drops or cuts what lies below the horizon, projects the ends and hands back the higher
 * end, where the grids place their labels. Dots, names and scale marks are projected and checked
 * against the window by their own routines. The equator, the ecliptic and the grids need reference
 * tables that are already built; borders, figures and names need catalogues. The cutting helper
 * and the grid and scale routines use whatever pen and font the painter holds, so callers set
 * these first.
 */
#include "render/reference_lines.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "catalogs/catalogue_set.h"
#include "catalogs/constellations.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"
#include "render/chart_pass.h"
#include "render/chart_style.h"
#include "render/draw_shapes.h"
#include "render/font_mapping.h"
#include "render/label_grid.h"
#include "render/reference_tables.h"

namespace orbisto {

namespace {

using units::kPi;
constexpr double kDeg = SkyState::degToRad;
constexpr double kRadToDeg = SkyState::radToDeg;

// String-table texts of the chart.
constexpr int kZenithText = 1010;
constexpr int kNorthText = 1011;
constexpr int kSouthText = 1012;
constexpr int kEastText = 1013;
constexpr int kWestText = 1014;
constexpr int kEquatorText = 21000;
constexpr int kEclipticText = 21001;
constexpr int kNorthEastText = 21002;
constexpr int kSouthEastText = 21003;
constexpr int kSouthWestText = 21004;
constexpr int kNorthWestText = 21005;
constexpr int kGridDegreesFormat = 21006;   // "%3.0f°"
constexpr int kGridHoursFormat = 21007;     // "%3.0f h"
constexpr int kRulerDegreesFormat = 21008;  // "%i °"
constexpr int kScaleDegreesFormat = 21009;  // "%3i °"

QString Text(int id) { return QString::fromStdString(Str(id)); }

// The label of constellation i in a name style: 1 abbreviation, 2 Latin name,
// 3 English name.
QString ConstellationName(size_t i, int style) {
  // The index comes from the label list of the catalogue, which may be longer than the fixed
  // table; an entry past the table's end gets an empty name. A style other than 1 or 2 gives the
  // English name.
  if (i >= static_cast<size_t>(kConstellationCount)) return {};
  const ConstellationEntry& e = kConstellations[i];
  return QString::fromUtf8(style == 1 ? e.abbreviation : style == 2 ? e.latinName : e.englishName);
}

// Labels are written only when their anchor is within this distance of the
// window: far gnomonic points would only cost the text engine time.
constexpr double kLabelReach = 200.0;

bool NearWindow(const ChartPass& pass, double x, double y) {
  return x > -kLabelReach && x < pass.width + kLabelReach && y > -kLabelReach &&
         y < pass.height + kLabelReach;
}

// ---- horizon cut ---------------------------------------------------------------

enum class PieceKind {
  kBorder,    // drawn when one end is above the horizon; ends at or below 0 are cut
  kFigure,    // drawn when one end is above the horizon; ends below 0 are cut
  kGrid,      // drawn when the higher end is not below the horizon
  kMeridian,  // a grid line that runs to the zenith or a pole: also accepts depth 0
};

struct PieceEnd {
  bool visible = false;  // the higher end was projected and usable
  double x = 0, y = 0;   // its position (truncated pixels)
  double azimuth = 0, altitude = 0;
};

// Draws the part above the horizon of the piece from P1 to P2 with the current
// pen; returns the higher end, for labels.
PieceEnd DrawHorizonCutPiece(ChartPass& pass, double a1, double h1, double a2, double h2,
                             PieceKind kind) {
  // Returned with visible false whenever nothing can be placed: the piece is below the horizon or
  // its higher end does not project.
  PieceEnd high;
  const bool lineOrFigure = kind == PieceKind::kBorder || kind == PieceKind::kFigure;
  // Borders and figures need an end strictly above 0, while grid pieces also pass at exactly 0;
  // that is how the altitude circle of the horizon itself gets drawn.
  if (lineOrFigure ? !(h1 > 0 || h2 > 0) : !(std::max(h1, h2) >= 0)) return high;
  double aH = a1, hH = h1, aL = a2, hL = h2;
  // The swap happens only when the second end is strictly higher, so at equal altitudes the first
  // end counts as the higher one. The grid routines choose the table point for their label by the
  // same comparison and must stay in step with it.
  if (h2 > h1) std::swap(aH, aL), std::swap(hH, hL);
  auto usable = [kind](double flag) { return kind == PieceKind::kMeridian ? flag >= 0 : flag > 0; };

  double xH, yH;
  if (!usable(pass.frame.ProjectToScreen(aH, hH, xH, yH))) return high;
  high.visible = true;
  // Truncated to whole pixels, as the lower end is below, so that neighbouring pieces sharing a
  // point meet on the same pixel.
  high.x = std::trunc(xH);
  high.y = std::trunc(yH);
  high.azimuth = aH;
  high.altitude = hH;

  const bool lowIsBelow = kind == PieceKind::kBorder ? hL <= 0 : hL < 0;
  if (lowIsBelow) {
    // The azimuth has to be found before hL is set to 0, because the slope is taken from the real
    // altitude of the lower end.
    aL = HorizonCrossingAzimuth(aH, hH, aL, hL);
    hL = 0;
  }
  double xL, yL;
  // When only the lower end fails to project, no line is drawn, but the higher end is still
  // reported as visible and can carry a label.
  if (!usable(pass.frame.ProjectToScreen(aL, hL, xL, yL))) return high;
  DrawClippedLine(pass.painter, high.x, high.y, std::trunc(xL), std::trunc(yL), 0, 0, pass.width,
                  pass.height);
  return high;
}

// ---- equator and ecliptic --------------------------------------------------------

void DrawDottedCircle(ChartPass& pass,
                      const std::array<ReferencePoint, ReferenceTables::kLinePoints>& points,
                      ColorRef colour, const LogFont& font, int textId) {
  QPainter& p = pass.painter;
  const QColor c = ColourOf(colour);
  p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(c);
  // Position of the leftmost dot, where the name goes. The start value lies right of any ordinary
  // window, so the first dot drawn replaces it.
  double leftX = 10000, leftY = 0;
  bool drawn = false;
  for (const ReferencePoint& pt : points) {
    double x, y;
    if (!(pass.frame.ProjectToScreen(pt.azimuth, pt.altitude, x, y) > 0)) continue;
    if (!(x > 0 && x < pass.width && y > 0 && y < pass.height && pt.altitude > 0)) continue;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // A box of one pixel: the dot is as wide as the pen.
    p.drawEllipse(QRect(ix, iy, 1, 1));
    drawn = true;
    if (ix < leftX) {
      leftX = ix;
      leftY = iy;
    }
  }
  p.setBrush(Qt::NoBrush);
  // Without a drawn dot there is no place for the name; from zoom 5 up the name is left out while
  // the dots remain.
  if (drawn && pass.view.zoom < 5) {
    p.setFont(LogFontToQFont(font));
    p.setPen(c);
    DrawTextAt(p, leftX, leftY, Text(textId));
  }
}

// ---- constellations --------------------------------------------------------------

// Whole zoom steps above 3 make borders and figures fainter, so that they
// give way to the stars in close views.
QColor FadedColour(ColorRef colour, double zoom, int step, bool paper) {
  const QColor c = ColourOf(colour);
  return QColor(FadedComponent(c.red(), zoom, step, paper),
                FadedComponent(c.green(), zoom, step, paper),
                FadedComponent(c.blue(), zoom, step, paper));
}

bool IsBlack(const QColor& c) { return c.red() == 0 && c.green() == 0 && c.blue() == 0; }

void DrawBorders(ChartPass& pass, const CatalogueSet& c) {
  const QColor colour =
      FadedColour(pass.options.constellationBordersColor, pass.view.zoom, 10, pass.target.print);
  // On the screen fading ends in black, and the whole layer is then skipped. With step 10 a
  // component of 100 reaches 0 after ten whole steps, at zoom 13.
  if (IsBlack(colour)) return;
  pass.painter.setPen(QPen(colour, 1, Qt::DotLine));
  const int points = static_cast<int>(c.borderPoints.size());
  for (const BorderSegmentRecord& g : c.borderSegments) {
    // Segment ends are indices into the point list; a segment with an index outside it is skipped
    // before anything is read.
    if (g.from < 0 || g.to < 0 || g.from >= points || g.to >= points) continue;
    const BorderPointRecord& a = c.borderPoints[static_cast<size_t>(g.from)];
    const BorderPointRecord& b = c.borderPoints[static_cast<size_t>(g.to)];
    // A segment carries two intermediate points of its own, so it is drawn as three pieces: from
    // point a to the first, between the two, and from point b back to the second. Each piece is
    // cut at the horizon separately.
    DrawHorizonCutPiece(pass, a.azimuth, a.altitude, g.azimuth1, g.altitude1, PieceKind::kBorder);
    DrawHorizonCutPiece(pass, g.azimuth1, g.altitude1, g.azimuth2, g.altitude2, PieceKind::kBorder);
    DrawHorizonCutPiece(pass, b.azimuth, b.altitude, g.azimuth2, g.altitude2, PieceKind::kBorder);
  }
}

void DrawFigures(ChartPass& pass, const CatalogueSet& c) {
  const QColor colour =
      FadedColour(pass.options.constellationFiguresColor, pass.view.zoom, 20, pass.target.print);
  if (IsBlack(colour)) return;
  pass.painter.setPen(QPen(colour, 1, Qt::SolidLine));
  const std::vector<FigurePointRecord>& f = c.figurePoints;
  // Writing the test as e + 1 < size keeps an empty list from wrapping the unsigned count round.
  for (size_t e = 0; e + 1 < f.size(); ++e) {
    // The pen value of a point tells whether a line leads to it from the point before: 1 draws,
    // anything else starts a new stroke there.
    if (f[e + 1].pen != 1) continue;
    DrawHorizonCutPiece(pass, f[e].azimuth, f[e].altitude, f[e + 1].azimuth, f[e + 1].altitude,
                        PieceKind::kFigure);
  }
}

void DrawConstellationNames(ChartPass& pass, const CatalogueSet& c) {
  const DisplayOptions& o = pass.options;
  QPainter& p = pass.painter;
  p.setFont(LogFontToQFont(o.constellationNamesFont));
  p.setPen(ColourOf(o.constellationNamesColor));
  // Label i belongs to entry i of the constellation table, so both lists must keep the same order.
  for (size_t i = 0; i < c.constellationLabels.size(); ++i) {
    const ConstellationLabel& l = c.constellationLabels[i];
    if (!(l.altitude > 0)) continue;
    double x, y;
    if (!(pass.frame.ProjectToScreen(l.azimuth, l.altitude, x, y) > 0)) continue;
    // The margins on the left and at the top let a name that starts outside the window still show
    // its end inside.
    if (!(x > -200 && x < pass.width && y > -50 && y < pass.height)) continue;
    WriteName(p, pass.names, x, x, y, ConstellationName(i, o.constellationNameStyle));
  }
}

// ---- grids ---------------------------------------------------------------------------

QString Format(text_format::Text<double> text, double v) {
  return QString::fromStdString(StrFormat(text, v));
}

void DrawEquatorialGrid(ChartPass& pass) {
  const ReferenceTables& t = pass.view.referenceTables;
  QPainter& p = pass.painter;
  // Text takes the colour of the grid's pen.
  auto label = [&](double x, double y, const QString& text) {
    if (NearWindow(pass, x, y)) DrawTextAt(p, x, y, text);
  };
  // Hour circles, every hour of right ascension, from pole to pole.
  for (int i = 0; i <= 46; i += 2) {
    for (int j = 0; j <= 23; ++j) {
      const ReferencePoint& a = t.equatorialGrid[i][j];
      const ReferencePoint& b = t.equatorialGrid[i][j + 1];
      const PieceEnd h = DrawHorizonCutPiece(pass, a.azimuth, a.altitude, b.azimuth, b.altitude,
                                             PieceKind::kMeridian);
      if (!h.visible || !(h.altitude > 0)) continue;
      const ReferencePoint& high = (b.altitude > a.altitude) ? b : a;
      // Rounding removes the error left by the trip through radians, without which the fmod test
      // could miss an exact multiple. It also filters the labels: 15 passes, while 22.5 becomes 23
      // and gets none.
      const double decDeg = RoundHalfAway(high.declination * kRadToDeg);
      if (std::fmod(decDeg, 5.0) == 0) label(h.x + 3, h.y + 3, Format(kGridDegreesFormat, decDeg));
    }
  }
  // Declination circles, every 15 degrees from the south pole to +75.
  for (int j = 0; j <= 22; j += 2) {
    // The last piece runs from row 47 to row 48 and closes the circle.
    for (int i = 0; i <= 47; ++i) {
      const ReferencePoint& a = t.equatorialGrid[i][j];
      const ReferencePoint& b = t.equatorialGrid[i + 1][j];
      const PieceEnd h =
          DrawHorizonCutPiece(pass, a.azimuth, a.altitude, b.azimuth, b.altitude, PieceKind::kGrid);
      if (!h.visible) continue;
      const ReferencePoint& high = (b.altitude > a.altitude) ? b : a;
      // The same rounding filter as for declination: 30 degrees is labelled as 2 h, while the
      // half-hour row at 37.5 becomes 38 and stays bare.
      const double raDeg = RoundHalfAway(high.rightAscension * kRadToDeg);
      if (std::fmod(raDeg, 15.0) == 0)
        label(h.x - 35, h.y - 15, Format(kGridHoursFormat, raDeg / 15.0));
    }
  }
}

void DrawHorizontalGrid(ChartPass& pass) {
  const ReferenceTables& t = pass.view.referenceTables;
  QPainter& p = pass.painter;
  // Text takes the colour of the grid's pen.
  auto label = [&](double x, double y, const QString& text) {
    if (NearWindow(pass, x, y)) DrawTextAt(p, x, y, text);
  };
  // Azimuth lines every 15 degrees, from the horizon to the zenith.
  for (int i = 0; i <= 46; i += 2) {
    // Altitude is 7.5 * (j - 2) degrees, so the pieces run from 0 at j = 2 up to 90 at j + 1 = 14.
    for (int j = 2; j <= 13; ++j) {
      const ReferencePoint& a = t.horizontalGrid[i][j];
      const ReferencePoint& b = t.horizontalGrid[i][j + 1];
      const PieceEnd h = DrawHorizonCutPiece(pass, a.azimuth, a.altitude, b.azimuth, b.altitude,
                                             PieceKind::kMeridian);
      // The label sits at the upper end of the piece: j = 3 puts it at 15 degrees, j = 11 at 75.
      // The piece with j = 13 is left out because all azimuth lines meet at the zenith and their
      // labels would pile up there.
      if (h.visible && j % 2 == 1 && j != 13)
        label(h.x - 30, h.y - 15, Format(kGridDegreesFormat, RoundHalfAway(a.azimuth * kRadToDeg)));
    }
  }
  // Altitude circles every 15 degrees (the one at -15 never shows).
  for (int j = 0; j <= 12; j += 2) {
    for (int i = 0; i <= 47; ++i) {
      const ReferencePoint& a = t.horizontalGrid[i][j];
      const ReferencePoint& b = t.horizontalGrid[i + 1][j];
      const PieceEnd h =
          DrawHorizonCutPiece(pass, a.azimuth, a.altitude, b.azimuth, b.altitude, PieceKind::kGrid);
      // Both ends of a piece have the same altitude, so the reported end is point a, and even rows
      // give a label every 15 degrees of azimuth.
      if (h.visible && i % 2 == 0)
        label(h.x + 3, h.y + 3, Format(kGridDegreesFormat, RoundHalfAway(a.altitude * kRadToDeg)));
    }
  }
}

// ---- horizon and scales -------------------------------------------------------------

bool LandscapeInUse(const ChartPass& pass) {
  const double z = pass.view.zoom;
  return pass.options.showLandscape && z >= 0.7 && z <= 2.0;
}

void DrawHorizonLine(ChartPass& pass) {
  const int projection = pass.view.projection;
  // Projection 1 shows the line at every zoom. The others drop it from zoom 10 up, and also while
  // the landscape picture is in use.
  if (projection != 1 && (pass.view.zoom >= 10 || LandscapeInUse(pass))) return;
  QPainter& p = pass.painter;
  p.setPen(QPen(ColourOf(pass.options.horizonColor), 1, Qt::DotLine));
  double px = 0, py = 0;
  // The result is not checked here because the first turn of the loop projects the same point
  // again: on success it draws a piece of no length, on failure it resets px.
  pass.frame.ProjectToScreen(0, 0, px, py);
  for (int a = 0; a <= 360; a += 10) {
    double x, y;
    if (pass.frame.ProjectToScreen(a * kDeg, 0, x, y) >= 0) {
      // A px of 0 means there is no previous point, so a gap in the projection is not bridged by a
      // line.
      if (px != 0)
        DrawClippedLine(p, std::trunc(px), std::trunc(py), std::trunc(x), std::trunc(y), 0, 0,
                        pass.width, pass.height);
      px = x;
      py = y;
    } else {
      px = py = 0;
    }
  }
}

void DrawAltitudeRuler(ChartPass& pass) {
  const ViewGeometry& v = pass.view;
  // The tilt is in radians, so the ruler disappears from about 29 degrees of tilt.
  if (!(v.viewTilt < 0.5)) return;
  QPainter& p = pass.painter;
  const double R = pass.frame.R, cx = v.centreX, cy = v.centreY, t = v.viewTilt;
  std::vector<ScaleLabel> labels;
  for (int a = 0; a <= 90; ++a) {
    const double ar = a * kDeg;
    double y;
    switch (v.projection) {
      case 1:
        // Linear in altitude: with R = 400, altitude 0 lies 400 pixels below the shifted centre,
        // 45 lies 200 below and 90 falls on it.
        y = std::fabs((1.0 - a / 90.0) * R) + pass.frame.polarShift + cy;
        break;
      case 2:
        y = cy + R * std::cos(ar - t);
        break;
      default:
        // The altitude equal to the tilt falls on the centre; at tilt 0 and R = 500, altitude 45
        // is 500 pixels above it.
        y = cy - R * std::tan(ar - t);
        break;
    }
    if (v.invertVertical) y = pass.height - y;
    // Tested before the conversion to int, since the tangent can give values far too large for
    // one.
    if (!(y > 0 && y < pass.height)) continue;
    const int iy = static_cast<int>(y), icx = static_cast<int>(cx);
    int half = 4;
    if (a % 5 == 0) half = 7;
    if (a % 10 == 0) half = 10;
    p.drawLine(icx - 4, iy, icx + 4, iy);
    if (half > 4) p.drawLine(icx - half, iy, icx + half, iy);
    // Rank 0 lets the zenith label win over the tens of degrees where the marks crowd together.
    if (a == 90)
      labels.push_back({cx + 20, iy - 10.0, Text(kZenithText), 0});
    else if (a % 10 == 0)
      labels.push_back(
          {cx + 20, iy - 10.0, QString::fromStdString(StrFormat(kRulerDegreesFormat, a)), 1});
  }
  WriteScaleLabels(p, std::move(labels));
}

void DrawAzimuthScale(ChartPass& pass) {
  const ViewGeometry& v = pass.view;
  QPainter& p = pass.painter;
  const double R = pass.frame.R, cx = v.centreX, t = v.viewTilt;
  const int h = pass.height;
  std::vector<ScaleLabel> labels;
  for (int a = 0; a < 360; ++a) {
    const double ar = a * kDeg;
    double x;
    bool facing;
    switch (v.projection) {
      case 1:
        // With viewAzimuth 0, azimuth 90 falls on the centre, 0 at R to the left and 180 at R to
        // the right. The other half of the circle would land on the same columns, so only positive
        // sines count as facing.
        x = cx - R * std::cos(ar + v.viewAzimuth);
        facing = std::sin(ar + v.viewAzimuth) > 0;
        break;
      case 2: {
        const double d = ar - v.viewAzimuth;
        x = cx + R * std::sin(d);
        const double side = -std::sin(t) * std::cos(d);
        // The two branches cancel the sign of sin(t), so tilts on either side of 0 keep the same
        // half, the one where cos(d) is positive.
        facing = t > 0 ? -side > 0 : side > 0;
        break;
      }
      default: {
        const double d = ar - v.viewAzimuth;
        // This is a tangent, which repeats every half turn: opposite azimuths give the same x, and
        // only the facing test below tells them apart.
        x = cx - R * std::sin(d) / (std::cos(t) * std::cos(d));
        // Within 90 degrees of the direction the view faces, azimuth viewAzimuth + pi.
        facing = std::cos(ar - (v.viewAzimuth + kPi)) >= 0;
        break;
      }
    }
    if (v.invertHorizontal) x = pass.width - x;
    if (!facing || !(x > 0 && x < pass.width)) continue;
    const int ix = static_cast<int>(x);
    p.drawLine(ix, h - 10, ix, h);
    if (a % 10 == 0) {
      p.drawLine(ix, h - 20, ix, h);
      QString text;
      int rank = 0;
      switch (a) {
        case 0:
          text = Text(kNorthText);
          break;
        case 90:
          text = Text(kEastText);
          break;
        case 180:
          text = Text(kSouthText);
          break;
        case 270:
          text = Text(kWestText);
          break;
        default:
          text = QString::fromStdString(StrFormat(kScaleDegreesFormat, a));
          rank = 2;
          break;
      }
      labels.push_back({x - 15, h - 40.0, text, rank});
    }
    // Multiples of 10 come here too, but their mark of 15 pixels disappears in the one of 20
    // already drawn. The points halfway between the cardinal ones, such as 45, are no multiples of
    // 10 and get their text only here.
    if (a % 5 == 0) {
      p.drawLine(ix, h - 15, ix, h);
      int id = 0;
      switch (a) {
        case 45:
          id = kNorthEastText;
          break;
        case 135:
          id = kSouthEastText;
          break;
        case 225:
          id = kSouthWestText;
          break;
        case 315:
          id = kNorthWestText;
          break;
      }
      // Rank 1 places these after the cardinal points but before the tens, so at 45 the label wins
      // over 40 and 50 when there is no room for all.
      if (id) labels.push_back({x - 15, h - 40.0, Text(id), 1});
    }
  }
  WriteScaleLabels(p, std::move(labels));
}

}  // namespace

std::vector<QRectF> WriteScaleLabels(QPainter& p, std::vector<ScaleLabel> labels) {
  // Scale labels closer than this to a written one are left out.
  constexpr double kGap = 3.0;
  // A stable sort keeps labels of equal rank in the order they were added, so of two crowded
  // neighbours the earlier one is written.
  std::stable_sort(labels.begin(), labels.end(),
                   [](const ScaleLabel& a, const ScaleLabel& b) { return a.rank < b.rank; });
  LabelGrid grid;
  std::vector<QRectF> written;
  for (const ScaleLabel& l : labels) {
    const QRectF r = NameRect(p, l.x, l.y, l.text);
    // Widened only sideways. The widened rectangle is both tested and reserved, while the caller
    // receives the bare text rectangle.
    const QRectF spaced = r.adjusted(-kGap, 0, kGap, 0);
    if (!grid.Free(spaced)) continue;
    grid.Take(spaced);
    DrawTextAt(p, l.x, l.y, l.text);
    written.push_back(r);
  }
  return written;
}

// For a higher end at azimuth 10, altitude 3 and a lower end at 350, -1 (in degrees), dA is 20
// rather than -340, k is 4 / 20 = 0.2, and the result is 10 - 3 / 0.2 = -5, the direction 355.
// Ends of equal azimuth make k infinite, and the result is then aH. The higher end must be
// strictly above the lower one, or k has no usable value.
double HorizonCrossingAzimuth(double aH, double hH, double aL, double hL) {
  double dA = std::remainder(aH - aL, 2.0 * kPi);  // into [-pi, pi]
  const double k = (hH - hL) / dA;
  return aH - hH / k;
}

int FadedComponent(int component, double zoom, int step, bool paper) {
  if (!(zoom > 3)) return component;
  // Only whole steps count: at zoom 5.5 and step 10 the change is 20, so 100 becomes 80 on the
  // screen and 120 on paper. Below zoom 4 the change is still 0.
  const int change = step * static_cast<int>(zoom - 3);
  return paper ? std::min(255, component + change) : std::max(0, component - change);
}

void DrawEquatorAndEcliptic(ChartPass& pass) {
  const DisplayOptions& o = pass.options;
  const ReferenceTables& t = pass.view.referenceTables;
  // Until the tables are built their points are all zero and would project as one false spot.
  if (!t.built) return;
  if (o.showEquator) DrawDottedCircle(pass, t.equator, o.equatorColor, o.equatorFont, kEquatorText);
  if (o.showEcliptic)
    DrawDottedCircle(pass, t.ecliptic, o.eclipticColor, o.eclipticFont, kEclipticText);
}

void DrawConstellationsAndGrids(ChartPass& pass) {
  const DisplayOptions& o = pass.options;
  const double sun = pass.sunAltitudeDeg, zoom = pass.view.zoom;
  if (pass.catalogues) {
    // Each layer has its own limit for the sun's altitude in degrees: as the sky darkens, names
    // appear first, then figures, then borders. Names have no zoom limit.
    if (o.showConstellationBorders && sun < -10 && zoom < 20) DrawBorders(pass, *pass.catalogues);
    if (o.showConstellationFigures && sun < -8 && zoom < 20) DrawFigures(pass, *pass.catalogues);
  }
  if (pass.view.referenceTables.built && zoom < 10 &&
      (o.showEquatorialGrid || o.showHorizontalGrid)) {
    // Set once for both grids, after the borders and figures, which leave their own pens on the
    // painter.
    pass.painter.setPen(QPen(ColourOf(o.gridsColor), 1, Qt::DotLine));
    pass.painter.setFont(LogFontToQFont(o.gridsFont));
    if (o.showEquatorialGrid) DrawEquatorialGrid(pass);
    if (o.showHorizontalGrid) DrawHorizontalGrid(pass);
  }
  if (pass.catalogues && o.showConstellationNames && sun < -5)
    DrawConstellationNames(pass, *pass.catalogues);
}

void DrawHorizonAndScales(ChartPass& pass) {
  DrawHorizonLine(pass);
  const DisplayOptions& o = pass.options;
  if (!o.showCoordinates) return;
  // The horizon line has just set its own dotted pen, so the pen for the scales must be set after
  // it.
  pass.painter.setPen(QPen(ColourOf(o.ruleColor), 1, Qt::SolidLine));
  pass.painter.setFont(LogFontToQFont(o.ruleFont));
  DrawAltitudeRuler(pass);
  DrawAzimuthScale(pass);
}

}  // namespace orbisto
