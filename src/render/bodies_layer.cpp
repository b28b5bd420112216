// Two layers of the drawing pass: comets and asteroids, then the Sun,
// the Moon, the planets and their satellites.
//
// A body small on the chart is drawn like a star (a disc, or a glowing star
// picture, sized by its magnitude); once its true size on the chart exceeds
// that, it becomes its picture, scaled to its apparent diameter and turned so
// that the picture's horizontal runs along the ecliptic through the body, so
// that the lit side of a phase faces the Sun. The Moon always shows its phase
// picture, darkened in a lunar eclipse; Mercury and Venus get a computed
// shadow over their pictures. With natural sky colours the Sun reddens near
// the horizon and the planets vanish in daylight.
//
// catalogue_set.h names a parameter `slots`, which Qt defines as a macro:
// it comes before any Qt header.
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalogs/catalogue_set.h"
#include "catalogs/element_files.h"
#include "catalogs/generated/constellation_tables.h"
#include "core/bodies.h"
#include "core/coordinates.h"
#include "core/satellites.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"
#include "render/chart_style.h"
#include "render/draw_shapes.h"
#include "render/font_mapping.h"
#include "render/label_grid.h"
#include "render/picture_ops.h"
#include "render/star_pictures.h"

namespace orbisto {

namespace {

using units::kKmPerAu;
using units::kPi;
using units::kTwoPi;
constexpr double kEarthRadiusKm = 6378.0;

// Comets and asteroids are drawn while the Sun is lower than this (degrees),
// and up to this far outside the window (pixels).
constexpr double kSmallBodySunDeg = -10.0;
constexpr double kSmallBodyMargin = 150.0;
// Bodies are looked at up to this far outside the window: a large picture
// centred outside still reaches in.
constexpr double kBodyMargin = 1000.0;
// The step along the ecliptic that gives a body's orientation (radians).
constexpr double kOrientationStep = 0.01;
// Above this Sun altitude (degrees) the sky is not black: the Moon and the
// phases are laid over the sky colour rather than over black.
constexpr double kNightDeg = -18.0;

const QColor kGreyStarPen(100, 100, 100);
const QColor kMarsColour(255, 160, 160);
const QColor kEarthshine(40, 40, 40);
// The Moon's unlit part on paper.
const QColor kPaperMoonShadow(150, 150, 150);
const QColor kSatelliteDot(150, 150, 150);

bool OneMirror(const ViewFrame& f) { return f.invertHorizontal != f.invertVertical; }

bool InsideMargin(const ChartPass& pass, double x, double y, double margin) {
  return x > -margin && x < pass.width + margin && y > -margin && y < pass.height + margin;
}

// A filled disc of diameter d centred on (x, y), in the painter's pen and
// brush: the box from (x - d/2, y - d/2) to (x + d/2, y + d/2) truncated, its
// right and bottom edges outside the disc. Nothing for a disc smaller than a
// pixel.
void DrawDisc(QPainter& p, double x, double y, double d) {
  if (!(d >= 1.0)) return;
  const int left = static_cast<int>(x - d / 2), top = static_cast<int>(y - d / 2);
  const int right = static_cast<int>(x + d / 2), bottom = static_cast<int>(y + d / 2);
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

// One pixel of the colour, through the painter (a dot on a printer).
void SetPixel(QPainter& p, int x, int y, const QColor& colour) {
  p.fillRect(QRect(x, y, 1, 1), colour);
}

// A star picture of the realistic-star models stretched to a square of side
// 2s centred on (x, y), laid by OR.
void DrawStarPicture(QPainter& p, const QImage& picture, double x, double y, double s) {
  const int side = static_cast<int>(2 * s);
  p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  p.drawImage(QRect(static_cast<int>(x - s), static_cast<int>(y - s), side, side), picture);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Writes an object's name near (x, y), its usual top-left corner (x + dx,
// y + dy), where it covers no other name of the pass.
void WriteLabel(ChartPass& pass, const QFont& font, const QColor& colour, double x, double y,
                double dx, double dy, const QString& text) {
  QPainter& p = pass.painter;
  p.setFont(font);
  p.setPen(colour);
  WriteName(p, pass.names, x, x + dx, y + dy, text);
}

// ---- comets and asteroids -------------------------------------------------------

void DrawComets(ChartPass& pass) {
  const SkyState& s = pass.sky;
  const DisplayOptions& o = pass.options;
  const ViewFrame& f = pass.frame;
  const QFont font = LogFontToQFont(o.cometNamesFont);
  const QColor colour = ColourOf(o.cometNamesColor);
  const ScaledPicture* picture = pass.inputs.pictures && !pass.inputs.pictures->Comet().isNull()
                                     ? &pass.inputs.pictures->Comet()
                                     : nullptr;
  for (const CometRecord& c : s.comets) {
    const double m = c.magnitude;
    if (c.altitude < 0 || m > o.cometLimitMagnitude) continue;
    double x, y;
    if (!(f.ProjectToScreen(c.azimuth, c.altitude, x, y) > 0) ||
        !InsideMargin(pass, x, y, kSmallBodyMargin))
      continue;
    // The picture grows with the zoom and shrinks with the magnitude; a comet
    // of magnitude -5 or brighter has none (q infinite or negative).
    const double q = f.zoom * 200.0 / ((m + 5.0) * 5.0);
    if (picture && pass.target.pixels && q > 2 && q < f.centreX) {
      Placement place;
      place.left = x - q;
      place.top = y - q;
      place.width = place.height = static_cast<int>(2 * q);
      place.darken = std::max(1.0, (m - 1.0) * 5.0 / f.zoom + 1.0);
      LayPicture(pass, *picture, place, RasterOp::kOr);
    }
    WriteLabel(pass, font, colour, x, y, 6, -9,
               QString::fromStdString(SingleByteNameToUtf8(c.name)));
  }
}

void DrawAsteroids(ChartPass& pass) {
  const SkyState& s = pass.sky;
  const DisplayOptions& o = pass.options;
  QPainter& p = pass.painter;
  const ViewFrame& f = pass.frame;
  const QFont font = LogFontToQFont(o.asteroidNamesFont);
  const QColor colour = ColourOf(o.asteroidNamesColor);
  const QImage& starPicture =
      StarPictures::Shared().Picture(o.starBitmapModel, StarPictures::kWhite);
  const QPen greyPen(kGreyStarPen, 1);
  for (const AsteroidRecord& a : s.asteroids) {
    const double m = a.magnitude;
    if (a.altitude < 0 || m > o.asteroidLimitMagnitude) continue;
    double x, y;
    if (!(f.ProjectToScreen(a.azimuth, a.altitude, x, y) > 0) ||
        !InsideMargin(pass, x, y, kSmallBodyMargin))
      continue;
    WriteLabel(pass, font, colour, x, y, 6, -9,
               QString::fromStdString(SingleByteNameToUtf8(a.name)));
    const double folded = m > 0 ? m : m / 1.6;
    double size = std::pow(1.45, -folded) * pass.stars.starScale * 0.9;
    const int v = static_cast<int>(std::min(255.0, RoundHalfAway(50.0 * size)));
    x = RoundHalfAway(x);
    y = RoundHalfAway(y);
    bool pictured = false;
    if (o.realisticStars && pass.target.pixels && size > 5) {
      DrawStarPicture(p, starPicture, x, y, size);
      pictured = true;
    }
    if (pictured) continue;
    if (size > 1) {
      p.setPen(greyPen);
      p.setBrush(Qt::white);
      DrawDisc(p, x, y, size);
    } else {
      SetPixel(p, static_cast<int>(x), static_cast<int>(y), QColor(v, v, v));
    }
  }
}

// ---- Sun, Moon and planets --------------------------------------------------------

// The screen direction in which the ecliptic runs through body i at (x, y):
// the angle (radians, 0..2pi) of the direction from the point one step east
// along the ecliptic back towards the body, that is towards the west, where
// the Sun is seen from a waxing Moon. With exactly one mirror the slope is
// taken unmirrored and the direction comes out turned by pi; the pictures are
// then flipped, which makes up for it.
double EclipticAngle(const ChartPass& pass, int i, double x, double y) {
  const SkyState& s = pass.sky;
  const BodyState& b = s.bodies[i];
  double ra, dec;
  EclipticToEquatorial(s, b.eclipticLongitude + kOrientationStep, b.eclipticLatitude, ra, dec);
  if (i == kMoon) {
    // The Moon's own position is topocentric: move the step's point by the
    // same parallax, or the direction would be off by up to a degree.
    const double hp = std::asin(kEarthRadiusKm / (b.distance * kKmPerAu));
    const double hourAngle = s.localSiderealTime - ra;
    const double dRa = hp * s.rhoCosPhi * std::sin(hourAngle) / std::cos(dec);
    const double dDec =
        hp * (s.rhoSinPhi * std::cos(dec) - s.rhoCosPhi * std::cos(hourAngle) * std::sin(dec));
    ra = NormalizeAngle(ra - dRa);
    dec -= dDec;
  }
  double azimuth, altitude, x2, y2;
  EquatorialToHorizontal(s, s.localSiderealTime, ra, dec, azimuth, altitude);
  if (!(pass.frame.ProjectToScreen(azimuth, altitude, x2, y2) > 0)) return 0;
  const double dx = x2 - x, dy = y2 - y;
  if (dx == 0 && dy == 0) return 0;
  double slope = dy / dx;
  if (OneMirror(pass.frame)) slope = -slope;
  double angle = std::atan(slope) + kPi;
  if (dx < 0) angle += kPi;
  return NormalizeAngle(angle);
}

double Degrees(double radians) { return radians * SkyState::radToDeg; }

// Body names come from the built-in planet-name table; satellite names from
// the satellite theories.
QString BodyName(int i) { return QString::fromUtf8(kPlanetNames[i]); }

class BodyPainter {
 public:
  explicit BodyPainter(ChartPass& pass)
      : pass_(pass),
        s_(pass.sky),
        o_(pass.options),
        f_(pass.frame),
        p_(pass.painter),
        // Photographs are laid on pixels: a printed chart draws what
        // stands in for them.
        pictures_(pass.target.pixels ? pass.inputs.pictures : nullptr),
        nameFont_(LogFontToQFont(o_.planetNamesFont)),
        nameColour_(ColourOf(o_.planetNamesColor)),
        greyPen_(kGreyStarPen, 1),
        // Past twilight the sky behind the bodies is black; before, the sky
        // colour (-90 when natural colours are off).
        overSkyColour_(pass.sunAltitudeDeg > kNightDeg) {}

  void Draw(int i) {
    const BodyState& b = s_.bodies[i];
    if (!(b.altitude > 0) && i != kSun) return;
    double x, y;
    if (!(f_.ProjectToScreen(b.azimuth, b.altitude, x, y) > 0) ||
        !InsideMargin(pass_, x, y, kBodyMargin))
      return;
    if (i == kMoon) {
      DrawMoon(x, y);
    } else {
      DrawSunOrPlanet(i, x, y);
    }
  }

 private:
  void DrawMoon(double px, double py) {
    const BodyState& moon = s_.bodies[kMoon];
    const double x = RoundHalfAway(px), y = RoundHalfAway(py);

    // Distance of the Moon from the axis of the Earth's shadow, from the
    // Earth's centre (degrees).
    const double shadowDistance = MoonShadowDistance(s_);

    // Phase position: 0 at new Moon, 1 at full Moon, 2 at the next new Moon.
    const double q = (s_.earthLongitude - moon.eclipticLongitude) / kPi;
    const double phase = (q < 0 ? -1.0 : 1.0) - q;
    const double lunation = phase < 0 ? phase + 2.0 : phase;
    const int n = MoonPictureNumber(lunation);

    if (n == 0) {
      p_.setPen(QPen(Qt::black, 1));
      p_.setBrush(Qt::black);
      DrawDisc(p_, x, y, RoundHalfAway(f_.R * moon.apparentDiameter));
    } else if (pass_.target.print) {
      // On paper no picture: the Moon's outline dotted, its dark part grey.
      const double r = moon.apparentDiameter * f_.R / 2;
      double angle = EclipticAngle(pass_, kMoon, px, py);
      if (OneMirror(f_)) angle = kTwoPi - angle;
      p_.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p_.setBrush(Qt::NoBrush);
      p_.drawEllipse(QPointF(x, y), r, r);
      p_.setPen(QPen(Qt::black, 1));
      p_.setBrush(kPaperMoonShadow);
      DrawPhaseShape(p_, x, y, r, moon.illumination, angle + kPi, phase, 1.0);
    } else if (pictures_ && !pictures_->MoonPhase(n).isNull()) {
      double size = moon.apparentDiameter * f_.R * 1.1;
      double angle = EclipticAngle(pass_, kMoon, px, py);
      Placement place = CentredSquare(x, y, static_cast<int>(size));
      place.degrees = Degrees(angle);
      if (OneMirror(f_)) {
        place.flip = true;
        angle = kTwoPi - angle;
      }
      // Lunar eclipse: darker the deeper in the shadow.
      if (shadowDistance < 1.3) place.darken = shadowDistance < 1.0 ? 2.0 / shadowDistance : 1.4;
      const ScaledPicture& picture = pictures_->MoonPhase(n);
      p_.setPen(QPen(Qt::black, 1));
      p_.setBrush(Qt::black);
      if (overSkyColour_) {
        // Black out the lit part first, out to the edge of the picture's
        // disc, so that the picture laid by OR shows its own colours there
        // and not the sky's added to them.
        DrawPhaseShape(p_, x, y, size / 2 * kMoonDiscFraction, 1 - moon.illumination, angle + kPi,
                       -phase, 1.0);
      } else {
        // The Moon hides what is behind it: its disc (0.9 of the picture)
        // is blacked out before the picture goes on.
        DrawDisc(p_, x, y, place.width * kMoonDiscFraction);
      }
      LayPicture(pass_, picture, place, RasterOp::kOr);

      // The unlit part: black, dark grey for a thin crescent whose night side
      // is lit by the Earth, or the sky colour by day.
      size *= 0.9;
      if (overSkyColour_) {
        p_.setPen(QPen(pass_.skyColour.colour, 1));
        p_.setBrush(pass_.skyColour.colour);
      } else {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(std::fabs(phase) > 0.1 && std::fabs(phase) < 0.3 ? kEarthshine
                                                                     : QColor(Qt::black));
      }
      DrawPhaseShape(p_, x, y, size / 2, moon.illumination, angle + kPi, phase, 1.02);
    }
    if (o_.showPlanetNames)
      WriteLabel(pass_, nameFont_, nameColour_, x, y, 10, -10, BodyName(kMoon));
  }

  void DrawSunOrPlanet(int i, double px, double py) {
    if (i != kSun && pass_.sunAltitudeDeg >= 0) return;  // planets fade out in daylight
    const BodyState& b = s_.bodies[i];
    const double x = RoundHalfAway(px), y = RoundHalfAway(py);
    const bool natural = o_.naturalSkyColors;
    const double sunAltitudeDeg = Degrees(s_.bodies[kSun].altitude);

    // Star-like size, and the true size on the chart.
    const double folded = b.magnitude > 0 ? b.magnitude : b.magnitude / 2.5;
    double s = std::pow(1.5, -folded) * ((f_.zoom - 1) / 50 + o_.starSizeScale + 2.5);
    if (b.magnitude > pass_.stars.passStarLimit) s = 0;
    const double trueSize = f_.R * b.apparentDiameter;

    // A glow picture on the screen; on paper (no pixels) the disc below.
    if (o_.realisticStars && pass_.target.pixels && i != kSun && s > 4 && trueSize < s) {
      const StarPictures::Tint tint = i == kMars ? StarPictures::kM : StarPictures::kWhite;
      DrawStarPicture(p_, StarPictures::Shared().Picture(o_.starBitmapModel, tint), x, y, s);
      s = 0;
    }

    const bool disc =
        (s > trueSize && f_.zoom > 0.5) ||
        (i == kSun && ((natural && sunAltitudeDeg > -2) || (!natural && f_.zoom > 1)));
    // On paper the planets are black discs (Mars in its colour), the Sun white.
    const bool paper = pass_.target.print;
    const QColor planetBrush = i == kMars           ? kMarsColour
                               : paper && i != kSun ? QColor(Qt::black)
                                                    : QColor(Qt::white);
    if (disc) {
      p_.setPen(greyPen_);
      p_.setBrush(planetBrush);
      bool draw = true;
      if (i == kSun) {
        s = trueSize;
        if (!natural && f_.zoom < 1.5) draw = false;
        if (natural && s_.sunMoonSeparation > 0.1) {
          // Low in the sky the Sun reddens, and its glare makes it look larger.
          int c = 255;
          if (sunAltitudeDeg < 10) {
            const double d = 10 - sunAltitudeDeg;
            c = std::clamp(static_cast<int>(255 - 14 * d), 0, 255);
            s += d / 1.5;
          }
          const QColor colour(255, c, c);
          p_.setPen(QPen(colour, 1));
          p_.setBrush(colour);
        }
      }
      if (draw && s != 0) DrawDisc(p_, x, y, s);
    } else if (i == kPluto) {
      p_.setPen(greyPen_);
      p_.setBrush(Qt::white);
      DrawDisc(p_, x, y, trueSize);
    } else if (paper && i != kSun && s <= trueSize && s != 0) {
      // No picture on paper: the globe as a disc of its true size.
      p_.setPen(greyPen_);
      p_.setBrush(planetBrush);
      DrawDisc(p_, x, y, trueSize);
    } else if (i == kSaturn && s <= trueSize && s != 0) {
      DrawSaturn(x, y, trueSize);
    } else if (i != kSun && s <= trueSize && s != 0 && pictures_) {
      DrawPlanetPicture(i, px, py, x, y, trueSize);
    }

    if (o_.showPlanetNames && b.altitude > 0)
      WriteLabel(pass_, nameFont_, nameColour_, x, y, 5, -10, BodyName(i));
    if (s_.satelliteLibraryLoaded && f_.zoom > 3) DrawSatellites(i, trueSize);
  }

  void DrawPlanetPicture(int i, double px, double py, double x, double y, double trueSize) {
    const ScaledPicture& picture = pictures_->PlanetOfBody(i);
    const double side = trueSize * PictureToGlobe(i);
    if (picture.isNull() || !(side < pass_.width)) return;
    const BodyState& b = s_.bodies[i];
    double angle = EclipticAngle(pass_, i, px, py);
    Placement place = CentredSquare(x, y, static_cast<int>(side));
    place.degrees = Degrees(angle) - PictureTiltDeg(i);
    if (OneMirror(f_)) {
      place.flip = true;
      angle = kTwoPi - angle;
    }
    LayPicture(pass_, picture, place, RasterOp::kOr);

    if (i == kMercury || i == kVenus) {
      // Phase: the shadow over the picture; its side follows the planet's
      // place east or west of the Sun.
      if (overSkyColour_) {
        p_.setPen(QPen(pass_.skyColour.colour, 1));
        p_.setBrush(pass_.skyColour.colour);
      } else {
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(Qt::black);
      }
      const double sunLongitude = NormalizeAngle(s_.bodies[kSun].eclipticLongitude + kPi);
      double e = sunLongitude - NormalizeAngle(b.eclipticLongitude);
      if (e > kPi) e -= kTwoPi;
      if (e < -kPi) e += kTwoPi;
      DrawPhaseShape(p_, x, y, trueSize * 0.94 / 2, b.illumination, angle, e, 1.1);
    }
  }

  // Saturn with its rings as they are seen on the date: the rings' opening
  // and the position angle of their minor axis (Meeus, chapter 45), the
  // globe flattened, the far half of the rings behind the globe and the near
  // half in front of it. trueSize is the globe's equatorial diameter.
  void DrawSaturn(double x, double y, double trueSize) {
    const double globeRadius = trueSize / 2;
    if (!(4 * globeRadius < pass_.width)) return;
    const BodyState& b = s_.bodies[kSaturn];
    const SaturnRingView view = SaturnRings(s_);
    // Screen directions of north and east at Saturn (mirrors included).
    auto screenStep = [&](double ra, double dec, double& dx, double& dy) {
      double azimuth, altitude, x2, y2;
      EquatorialToHorizontal(s_, s_.localSiderealTime, ra, dec, azimuth, altitude);
      if (!(f_.ProjectToScreen(azimuth, altitude, x2, y2) > 0)) return false;
      const double n = std::hypot(x2 - x, y2 - y);
      if (!(n > 0)) return false;
      dx = (x2 - x) / n;
      dy = (y2 - y) / n;
      return true;
    };
    double nx, ny, ex, ey;
    if (!screenStep(b.rightAscension, b.declination + kOrientationStep, nx, ny) ||
        !screenStep(NormalizeAngle(b.rightAscension + kOrientationStep), b.declination, ex, ey))
      return;
    // East made square to north, keeping its side.
    const double along = ex * nx + ey * ny;
    ex -= along * nx;
    ey -= along * ny;
    const double en = std::hypot(ex, ey);
    if (!(en > 0)) return;
    ex /= en;
    ey /= en;
    // v: the rings' northern minor axis on the screen; u: their major axis.
    const double cp = std::cos(view.positionAngle), sp = std::sin(view.positionAngle);
    const double vx = cp * nx + sp * ex, vy = cp * ny + sp * ey;
    const double ux = -vy, uy = vx;
    const double sinB = std::sin(view.earthLatitude);
    const double opening = std::max(std::fabs(sinB), 0.002);

    QPainter& p = p_;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(QTransform(ux, uy, vx, vy, x, y), true);
    p.setPen(Qt::NoPen);
    auto ellipse = [&](double radius) {
      QPainterPath path;
      path.addEllipse(QPointF(0, 0), radius * globeRadius, radius * globeRadius * opening);
      return path;
    };
    // The far half of the rings lies on the side of the visible pole.
    const double far = sinB >= 0 ? 1.0 : -1.0;
    const double reach = 2.4 * globeRadius;
    QPainterPath farSide, nearSide;
    farSide.addRect(QRectF(-reach, far > 0 ? 0 : -reach, 2 * reach, reach));
    nearSide.addRect(QRectF(-reach, far > 0 ? -reach : 0, 2 * reach, reach));
    struct Ring {
      double inner, outer;
      QColor colour;
    };
    // Radii in equatorial radii of the globe: the C ring, the B ring, and the
    // A ring beyond the Cassini division.
    const Ring rings[] = {{1.239, 1.527, QColor(105, 98, 84)},
                          {1.527, 1.950, QColor(240, 232, 205)},
                          {2.025, 2.270, QColor(200, 190, 162)}};
    auto drawRings = [&](const QPainterPath& side) {
      for (const Ring& r : rings) {
        p.setBrush(r.colour);
        p.drawPath(ellipse(r.outer).subtracted(ellipse(r.inner)).intersected(side));
      }
    };
    drawRings(farSide);
    // The globe: polar radius 0.902 of the equatorial one, seen from B.
    const double polar = std::sqrt(sinB * sinB + 0.902 * 0.902 * (1 - sinB * sinB));
    p.setBrush(QColor(205, 172, 112));  // darker than the B ring, which shows across it
    p.drawEllipse(QPointF(0, 0), globeRadius, globeRadius * polar);
    drawRings(nearSide);
    p.restore();
  }

  // The satellites of Mars, Jupiter, Saturn and Uranus, from their offsets
  // east and north of the planet.
  void DrawSatellites(int i, double trueSize) {
    if (i != kMars && i != kJupiter && i != kSaturn && i != kUranus) return;
    if (!s_.planetLibrary) return;
    const int planet = i + 1;  // the satellite tables' planet number
    const int count = SatelliteCount(planet);
    // A little earlier, to tell a satellite moving east (behind the planet)
    // from one moving west (in front of it).
    double earlierX[9] = {}, earlierY[9] = {};
    Moonrel(*s_.planetLibrary, s_.julianDay - 0.001, planet, earlierX, earlierY);
    const BodyState& b = s_.bodies[i];
    const double labelZoom = i == kJupiter ? 100 : i == kUranus ? 400 : 200;
    p_.setPen(greyPen_);
    p_.setBrush(Qt::white);
    for (int k = 1; k <= count; ++k) {
      const double ex = s_.satelliteX[planet][k] / 3600.0 * SkyState::degToRad;
      const double ny = s_.satelliteY[planet][k] / 3600.0 * SkyState::degToRad;
      const double r = std::hypot(ex, ny);
      const bool behind = r * f_.R < trueSize / 2 && s_.satelliteX[planet][k] - earlierX[k] > 0;
      if (behind) continue;
      // The offsets are on the tangent plane at the planet: back to the sky.
      const double cd = std::cos(b.declination), sd = std::sin(b.declination);
      const double denominator = cd - ny * sd;
      const double ra = NormalizeAngle(b.rightAscension + std::atan2(ex, denominator));
      const double dec = std::atan2(sd + ny * cd, std::hypot(ex, denominator));
      double azimuth, altitude, x, y;
      EquatorialToHorizontal(s_, s_.localSiderealTime, ra, dec, azimuth, altitude);
      if (!(f_.ProjectToScreen(azimuth, altitude, x, y) > 0)) continue;
      x = RoundHalfAway(x);
      y = RoundHalfAway(y);
      const double magnitude = s_.satelliteMagnitude[planet][k - 1];
      double d = (f_.zoom / 2000 + 4) * (1 - magnitude / 13);
      if (magnitude > pass_.stars.passStarLimit) d = 0;
      d = RoundHalfAway(d);
      if (d == 0) {
        SetPixel(p_, static_cast<int>(x), static_cast<int>(y), kSatelliteDot);
      } else if (d > 0) {
        p_.drawEllipse(QRect(static_cast<int>(x - d), static_cast<int>(y - d),
                             static_cast<int>(2 * d) - 1, static_cast<int>(2 * d) - 1));
      }
      if (o_.showPlanetNames && f_.zoom > labelZoom) {
        WriteLabel(pass_, nameFont_, nameColour_, x, y, 5, -10,
                   QString::fromUtf8(SatelliteName(planet, k)));
        p_.setPen(greyPen_);
      }
    }
  }

  // The phase picture for a place in the lunation: pictures 2..13 while
  // waxing, 11..22 while waning, none (0: a black disc) within about 4
  // degrees of new Moon.
  static int MoonPictureNumber(double lunation) {
    int n = static_cast<int>(RoundHalfAway(12 * lunation));
    if (lunation < 1 && n >= 1) ++n;
    if (lunation >= 1 && n <= 23) --n;
    if (n >= 24) n = 0;
    return n;
  }

  // The Moon's disc spans this fraction of its phase pictures' width.
  static constexpr double kMoonDiscFraction = 0.9;

  // Saturn's picture holds its rings: the globe spans 0.4 of its width, so
  // the picture is drawn 2.5 times the globe's diameter. The other planets'
  // globes fill their pictures.
  static double PictureToGlobe(int i) { return i == kSaturn ? 2.5 : 1.0; }

  // Saturn's rings run 11.2 degrees clockwise from the horizontal of its
  // picture: turned back by that, they lie along the ecliptic like the other
  // pictures' horizontals.
  static double PictureTiltDeg(int i) { return i == kSaturn ? 11.2 : 0.0; }

  ChartPass& pass_;
  const SkyState& s_;
  const DisplayOptions& o_;
  const ViewFrame& f_;
  QPainter& p_;
  const ChartPictures* pictures_;
  QFont nameFont_;
  QColor nameColour_;
  QPen greyPen_;
  bool overSkyColour_;
};

}  // namespace

// The small bodies layer: comets, then asteroids, each when shown, while the sky is dark.
void DrawCometsAndAsteroids(ChartPass& pass) {
  const DisplayOptions& o = pass.options;
  if (!(pass.sunAltitudeDeg < kSmallBodySunDeg)) return;
  if (o.showComets) DrawComets(pass);
  if (o.showAsteroids) DrawAsteroids(pass);
  pass.painter.setBrush(Qt::NoBrush);
}

// The solar-system layer: the Sun, the Moon and the planets in body order, each with its
// name and satellites.
void DrawSolarSystemBodies(ChartPass& pass) {
  BodyPainter painter(pass);
  for (int i = 0; i < kBodyCount; ++i) painter.Draw(i);
  pass.painter.setBrush(Qt::NoBrush);
}

}  // namespace orbisto
