/*
 * Gives each toolbar command its icon, either a standard picture of the widget style or one
 * painted here on a transparent 32 by 32 pixel map. CommandIcon tries the style's pictures first
 * and then Draw, which hands one painter to the helper chosen by the command id; an id known to
 * neither gets an empty icon. Coordinates are pixels with y growing downward and the centre at
 * (16, 16). Some helpers leave the painter moved or rotated, so each picture comes from a single
 * helper call, and anything drawn after such a helper would land elsewhere.
 */
#include "app/command_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <cmath>

#include "interaction/command_ids.h"

namespace orbisto {

namespace {

// Many helpers write their coordinates as plain numbers for a side of 32, so changing this value
// alone would not rescale them.
constexpr int kSize = 32;  // drawn at twice the button size, scaled down by the toolbar

const QColor kInk(40, 40, 90);
const QColor kSky(20, 30, 70);
const QColor kStar(255, 230, 120);

QPixmap Blank() {
  QPixmap pm(kSize, kSize);
  // A new pixmap has undefined contents, so it must be filled before painting; transparent lets
  // the button show through.
  pm.fill(Qt::transparent);
  return pm;
}

// Centres the text in the whole picture. The size is in pixels, so it does not vary with the
// screen's resolution, and longer texts need a smaller one: "A" is drawn at 24, "DSS" at 11.
void Glyph(QPainter& p, const QString& text, const QColor& colour, int pixelSize) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixelSize);
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// The arrow is defined pointing right, from a tail at -12 to a tip at 13 around the origin, so the
// origin moves to the centre before the turn. Angles run clockwise on the screen: 0 is right, 90
// down, 180 left and -90 up.
void Arrow(QPainter& p, double angleDeg) {
  p.translate(kSize / 2.0, kSize / 2.0);
  p.rotate(angleDeg);
  const QPolygonF head({{13, 0}, {1, -11}, {1, -5}, {-12, -5}, {-12, 5}, {1, 5}, {1, 11}});
  p.setBrush(QColor(30, 110, 60));
  p.setPen(QPen(QColor(10, 60, 30), 1.5));
  p.drawPolygon(head);
}

void Magnifier(QPainter& p, const QString& sign) {
  p.setPen(QPen(kInk, 3));
  p.setBrush(QColor(220, 235, 255));
  p.drawEllipse(QPointF(13, 13), 10, 10);
  // The handle starts on the rim: 45 degrees down from the centre at 13, a radius of 10 reaches
  // about 13 + 7.07 = 20.07 on both axes.
  p.drawLine(QPointF(20, 20), QPointF(29, 29));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(16);
  f.setBold(true);
  p.setFont(f);
  // The box is the lens's own square, from 13 - 10 = 3 and 20 wide. Glyph would centre the sign in
  // the whole picture, off the lens.
  p.drawText(QRectF(3, 3, 20, 20), Qt::AlignCenter, sign);
}

// The disc is centred at (16, 16), where Glyph centres its text too. Radius 14 plus half the pen's
// width reaches 15, which leaves a pixel free at the edge.
void Compass(QPainter& p, const QString& letter) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(235, 240, 250));
  p.drawEllipse(QPointF(16, 16), 14, 14);
  Glyph(p, letter, kInk, 18);
}

void Constellation(QPainter& p) {
  const QPointF stars[] = {{5, 24}, {11, 12}, {19, 17}, {27, 6}, {24, 27}};
  p.setPen(QPen(QColor(90, 120, 200), 2));
  // Joins the first four stars with three lines; the fifth hangs from the third as a branch.
  for (int i = 0; i + 1 < 4; ++i) p.drawLine(stars[i], stars[i + 1]);
  p.drawLine(stars[2], stars[4]);
  // The stars come after the lines so that their discs cover the line ends; without a pen they
  // keep their radius of 3.
  p.setPen(Qt::NoPen);
  p.setBrush(kStar.darker(115));
  for (const QPointF& s : stars) p.drawEllipse(s, 3, 3);
}

void Nebula(QPainter& p) {
  p.translate(16, 16);
  // The negative angle turns counter-clockwise on the screen, raising the right end of the
  // ellipse. It is drawn around the origin, which now lies at the centre, so it tilts in place.
  p.rotate(-30);
  p.setPen(QPen(QColor(150, 60, 150), 2));
  p.setBrush(QColor(230, 180, 230));
  p.drawEllipse(QPointF(0, 0), 14, 7);
}

void Grid(QPainter& p) {
  p.setPen(QPen(QColor(60, 110, 160), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(16, 16), 13, 13);
  // The ellipse spans 3 to 29 in height, the same as the circle (16 - 13 and 16 + 13), so the two
  // meet at top and bottom like meridians at the poles.
  p.drawEllipse(QRectF(10, 3, 12, 26));
  p.drawLine(QPointF(3, 16), QPointF(29, 16));
}

void Landscape(QPainter& p) {
  QLinearGradient g(0, 0, 0, kSize);
  g.setColorAt(0, QColor(90, 140, 220));
  g.setColorAt(1, QColor(200, 220, 250));
  p.fillRect(QRect(2, 4, 28, 24), g);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(50, 110, 50));
  // The outline closes along the lower edge of the sky, 4 + 24 = 28, and its sides at 2 and 30 are
  // those of the sky rectangle, so no gap shows.
  p.drawPolygon(QPolygonF({{2, 28}, {2, 20}, {10, 12}, {16, 19}, {22, 14}, {30, 22}, {30, 28}}));
}

void SkyColour(QPainter& p) {
  QLinearGradient g(0, 0, 0, kSize);
  g.setColorAt(0, QColor(10, 20, 60));
  // Positions refer to the picture's full height, not to the square: 0.6 falls at y = 19.2, in the
  // lower half.
  g.setColorAt(0.6, QColor(90, 130, 200));
  g.setColorAt(1, QColor(250, 170, 80));
  p.setPen(QPen(kInk, 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
}

void FullScreen(QPainter& p) {
  p.setPen(QPen(kInk, 3));
  // Each pair of lines below makes one corner, with arms reaching inward: from a they run 4 to 12,
  // from b 28 to 20. As a + b is the side of 32, the corners are symmetrical.
  const int a = 4, b = 28, l = 8;
  p.drawLine(a, a, a + l, a);
  p.drawLine(a, a, a, a + l);
  p.drawLine(b, a, b - l, a);
  p.drawLine(b, a, b, a + l);
  p.drawLine(a, b, a + l, b);
  p.drawLine(a, b, a, b - l);
  p.drawLine(b, b, b - l, b);
  p.drawLine(b, b, b, b - l);
}

// The drawing is laid out for a left-right mirror. For the other case it is turned a quarter about
// the centre: the origin moves there, turns and moves back, so the coordinates below serve both.
// The left tip (2, 16) then lands at the top, (16, 2).
void Mirror(QPainter& p, bool horizontal) {
  if (!horizontal) {
    p.translate(16, 16);
    p.rotate(90);
    p.translate(-16, -16);
  }
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(QColor(200, 80, 60));
  p.drawPolygon(QPolygonF({{2, 16}, {12, 6}, {12, 26}}));
  p.setBrush(Qt::white);
  // The white triangle is the red one reflected in the dashed line at x = 16: 2 becomes 30 and 12
  // becomes 20.
  p.drawPolygon(QPolygonF({{30, 16}, {20, 6}, {20, 26}}));
  p.setPen(QPen(kInk, 1, Qt::DashLine));
  p.drawLine(16, 2, 16, 30);
}

void Clock(QPainter& p) {
  p.setPen(QPen(kInk, 2));
  p.setBrush(QColor(255, 250, 230));
  p.drawEllipse(QPointF(16, 16), 13, 13);
  // The upright hand is 9 pixels long and the other about 7.6, which reads as a little before four
  // o'clock.
  p.drawLine(QPointF(16, 16), QPointF(16, 7));
  p.drawLine(QPointF(16, 16), QPointF(23, 19));
}

void Eyepiece(QPainter& p) {
  p.setPen(QPen(QColor(200, 60, 60), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(16, 16), 13, 13);
  p.drawEllipse(QPointF(16, 16), 6, 6);
  p.drawPoint(QPointF(16, 16));
}

// The picture of one of the program's own commands; null when there is none.
QPixmap Draw(int id) {
  QPixmap pm = Blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (id) {
    case cmd::kLeft:
      Arrow(p, 180);
      break;
    case cmd::kRight:
      Arrow(p, 0);
      break;
    case cmd::kUp:
      Arrow(p, -90);
      break;
    case cmd::kDown:
      Arrow(p, 90);
      break;
    case cmd::kZoomIn:
      Magnifier(p, QStringLiteral("+"));
      break;
    case cmd::kZoomOut:
      // The true minus sign, U+2212, matches the plus in width, where a hyphen would look too
      // short.
      Magnifier(p, QStringLiteral("\u2212"));
      break;
    case cmd::kZoomOne:
      Magnifier(p, QStringLiteral("1"));
      break;
    case cmd::kNorth:
      Compass(p, QStringLiteral("N"));
      break;
    case cmd::kEast:
      Compass(p, QStringLiteral("E"));
      break;
    case cmd::kSouth:
      Compass(p, QStringLiteral("S"));
      break;
    case cmd::kWest:
      Compass(p, QStringLiteral("W"));
      break;
    case cmd::kZenith:
      Compass(p, QStringLiteral("Z"));
      break;
    case cmd::kInvertHorizontally:
      Mirror(p, true);
      break;
    case cmd::kInvertVertically:
      Mirror(p, false);
      break;
    case cmd::kTimeAndLocation:
      Clock(p);
      break;
    case cmd::kConstellations:
      Constellation(p);
      break;
    case cmd::kNebulae:
      Nebula(p);
      break;
    case cmd::kGrids:
      Grid(p);
      break;
    case cmd::kLandscape:
      Landscape(p);
      break;
    case cmd::kNaturalSkyColor:
      SkyColour(p);
      break;
    case cmd::kFullScreen:
      FullScreen(p);
      break;
    case cmd::kEyepieceField:
      Eyepiece(p);
      break;
    case cmd::kConstellationNames:
      Glyph(p, QStringLiteral("Ab"), QColor(0, 110, 0), 17);
      break;
    case cmd::kStarNames:
      Glyph(p, QStringLiteral("\u2605a"), QColor(60, 60, 200), 16);
      break;
    case cmd::kPlanetNames:
      // U+2644 is the sign of Saturn, standing for the planets in general.
      Glyph(p, QStringLiteral("\u2644"), QColor(60, 60, 200), 24);
      break;
    case cmd::kNebulaNames:
      Glyph(p, QStringLiteral("M"), QColor(150, 60, 150), 20);
      break;
    case cmd::kComets:
      Glyph(p, QStringLiteral("\u2604"), QColor(60, 130, 170), 24);
      break;
    case cmd::kAsteroids:
      Glyph(p, QStringLiteral("\u2218\u2022"), QColor(140, 110, 40), 20);
      break;
    case cmd::kMilkyWay:
      Glyph(p, QStringLiteral("MW"), QColor(100, 100, 140), 14);
      break;
    case cmd::kCoordinates:
      Glyph(p, QStringLiteral("\u00b0"), kInk, 28);
      break;
    case cmd::kEclipticEquator:
      // Epsilon is the customary letter for the obliquity, the angle between the ecliptic and the
      // equator.
      Glyph(p, QStringLiteral("\u03b5"), QColor(200, 100, 100), 24);
      break;
    case cmd::kFontsAndColors:
      Glyph(p, QStringLiteral("A"), QColor(170, 40, 40), 24);
      break;
    case cmd::kConfiguration:
      Glyph(p, QStringLiteral("\u2699"), kInk, 24);
      break;
    case cmd::kAnimationParameters:
      Glyph(p, QStringLiteral("\u2026"), kInk, 24);
      break;
    case cmd::kSkyRotation:
      // The three animation commands use the signs of a player: a triangle to the right, one to
      // the left, and a square for stop.
      Glyph(p, QStringLiteral("\u25b6"), QColor(30, 110, 60), 22);
      break;
    case cmd::kInvertedSkyRotation:
      Glyph(p, QStringLiteral("\u25c0"), QColor(30, 110, 60), 22);
      break;
    case cmd::kStopAnimation:
      Glyph(p, QStringLiteral("\u25a0"), QColor(170, 40, 40), 22);
      break;
    case cmd::kLookInDirection:
      Glyph(p, QStringLiteral("\u2316"), kInk, 24);
      break;
    case cmd::kEphemeris:
      Glyph(p, QStringLiteral("Ep"), kInk, 16);
      break;
    case cmd::kLastEphemeris:
      Glyph(p, QStringLiteral("Ep\u2026"), kInk, 12);
      break;
    case cmd::kFindObject:
      Glyph(p, QStringLiteral("?"), kInk, 24);
      break;
    case cmd::kDssServer:
      Glyph(p, QStringLiteral("DSS"), kInk, 11);
      break;
    case cmd::kOpenTelescope:
      Glyph(p, QStringLiteral("LX"), kInk, 15);
      break;
    case cmd::kHeliocentric:
      // U+2609 is the astronomical sign of the Sun.
      Glyph(p, QStringLiteral("\u2609"), QColor(200, 140, 0), 26);
      break;
    case cmd::kNightVision:
      Glyph(p, QStringLiteral("\u263e"), QColor(200, 0, 0), 26);
      break;
    case cmd::kCut:
      Glyph(p, QStringLiteral("\u2702"), kInk, 24);
      break;
    case cmd::kPaste:
      Glyph(p, QStringLiteral("\u2398"), kInk, 22);
      break;
    default:
      p.end();
      // A null map, not the blank one made above, so that CommandIcon can tell a missing picture
      // from a drawn one.
      return {};
  }
  return pm;
}

}  // namespace

// The style must not be null, as it is used without a check. A command listed in this switch never
// reaches Draw, so a picture added there for the same id would not show.
QIcon CommandIcon(int id, const QStyle* style) {
  switch (id) {
    case cmd::kNew:
      return style->standardIcon(QStyle::SP_FileIcon);
    case cmd::kOpen:
      return style->standardIcon(QStyle::SP_DialogOpenButton);
    case cmd::kSave:
      return style->standardIcon(QStyle::SP_DialogSaveButton);
    case cmd::kCopy:
      return style->standardIcon(QStyle::SP_FileLinkIcon);
    case cmd::kPrint:
      return style->standardIcon(QStyle::SP_ComputerIcon);
    case cmd::kAbout:
      return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case cmd::kContextHelp:
      return style->standardIcon(QStyle::SP_TitleBarContextHelpButton);
    default:
      break;
  }
  const QPixmap pm = Draw(id);
  if (pm.isNull()) return {};
  // The icon holds this one size; Qt shrinks it for smaller buttons but does not enlarge it for
  // bigger ones.
  return QIcon(pm);
}

// The ":/" prefix names a Qt resource rather than a file on disk, so the picture does not depend
// on the data folder.
QIcon ProgramIcon() { return QIcon(QStringLiteral(":/orbisto/orbisto.svg")); }

}  // namespace orbisto
