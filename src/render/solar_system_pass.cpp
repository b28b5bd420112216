#include "render/solar_system_pass.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "catalogs/catalogue_set.h"
#include "catalogs/generated/constellation_tables.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "render/chart_pictures.h"
#include "render/chart_style.h"
#include "render/draw_shapes.h"
#include "render/font_mapping.h"
#include "render/overlays.h"
#include "render/page_layout.h"
#include "render/picture_ops.h"
#include "render/star_layer.h"
#include "render/star_pictures.h"
#include "render/view_geometry.h"

namespace orbisto {

namespace {

// The off-screen picture is larger than the window, as the chart's is.
constexpr int kExtraWidth = 50;
constexpr int kExtraHeight = 100;
// The backdrop's sphere, in pixels whatever the zoom, and the obliquity that
// turns the catalogue's equatorial places to the ecliptic (J2000, radians).
constexpr double kStarSphere = 1000.0;
constexpr double kBackdropObliquity = 0.40927;
// Stars and planets are placed a little past the window edges.
constexpr double kStarMargin = 100.0;
constexpr double kPlanetMargin = 1000.0;
// The orbits' shading: grey 10 + 90 rp / dist, capped at 180.
constexpr int kBrightestOrbit = 180;
const QColor kGreyPen(100, 100, 100);
// Pictures absent: the Earth is a small blue disc, the Sun a yellow one.
const QColor kEarthColour(70, 130, 255);
const QColor kSunColour(255, 230, 120);
constexpr int kEarthSize = 10;
constexpr double kSunPrintSize = 15;
// Labels sit right of the object and above it.
constexpr double kLabelDx = 10, kLabelDy = -10;
constexpr int kSkyRotation = 1028;
constexpr int kNameOfEarth = 10;  // in the planet-name table, after the Moon
// The inner planets' names are left out when the view is zoomed out below this.
constexpr double kInnerNamesZoom = 0.5;

// Bodies 0..8 of the view, record 2 being the Earth here.
QString PlanetName(int body) {
  return QString::fromUtf8(kPlanetNames[body == kEarth ? kNameOfEarth : body]);
}
QString SunName() { return QString::fromUtf8(kPlanetNames[kSun]); }

bool NameShown(int body, double zoom) { return zoom > kInnerNamesZoom || body >= kJupiter; }

// A colour of the white-to-red spectral scale, or white.
QColor StarBrush(char spectral, bool coloured) {
  return coloured ? SpectralDiscColour(spectral) : QColor(255, 255, 255);
}

}  // namespace

SolarSystemView SolarSystemViewOf(const ViewGeometry& view) {
  return {view.viewAzimuth, view.viewTilt, view.zoom, view.centreX, view.centreY};
}

SolarSystemFrame::SolarSystemFrame(const SolarSystemView& v)
    : cA_(std::cos(v.azimuth)),
      sA_(std::sin(v.azimuth)),
      cT_(std::cos(-v.tilt)),
      sT_(std::sin(-v.tilt)),
      cx_(v.centreX),
      cy_(v.centreY),
      zoom_(v.zoom) {}

ViewPoint SolarSystemFrame::Rotate(double X, double Y, double Z) const {
  const double u = Y * sA_ + X * cA_;
  return {Y * cA_ - X * sA_ + cx_, u * cT_ - Z * sT_ + cy_, Z * cT_ + u * sT_};
}

ViewPoint SolarSystemFrame::Place(double l, double b, double r) const {
  const double rp = PixelsPerAu() * r;
  return Rotate(rp * std::cos(b) * std::cos(l), rp * std::cos(b) * std::sin(l), rp * std::sin(b));
}

double DefaultSolarSystemStarScale(const DisplayOptions& o) { return 2.5 + o.starSizeScale; }

SolarSystemScene LayOutSolarSystem(const SolarSystemInputs& in, const SolarSystemView& view) {
  SolarSystemScene scene;
  const SolarSystemFrame frame(view);
  const SkyState& s = in.sky;
  const double w = view.Width(), h = view.Height();

  // The backdrop: the bright stars on a far sphere. Its Z points to the south
  // ecliptic pole, so that the stars behind the Sun's plane, seen from the
  // north, are those south of the ecliptic.
  if (s.brightStarsActive && in.catalogues != nullptr) {
    const CatalogueSet& c = *in.catalogues;
    const double ce = std::cos(kBackdropObliquity), se = std::sin(kBackdropObliquity);
    const double scale = in.starScale - 2.0;
    for (int zone = 1; zone <= kCatalogueZoneCount; ++zone) {
      const int end = std::min(c.starZones[zone].end, c.stars.count);
      for (int i = std::max(0, c.starZones[zone - 1].end); i < end; ++i) {
        const StarRecord& star = c.stars[i];
        if (!(star.magnitude <= kSolarBackdropMagnitude)) continue;
        const double cd = std::cos(star.declination);
        const double x = kStarSphere * cd * std::cos(star.rightAscension);
        const double y = kStarSphere * cd * std::sin(star.rightAscension);
        const double z = kStarSphere * std::sin(star.declination);
        const ViewPoint p = frame.Rotate(x, y * ce + z * se, y * se - z * ce);
        if (!(p.depth > 0 && p.x > -kStarMargin && p.x < w + kStarMargin && p.y > -kStarMargin &&
              p.y < h + kStarMargin))
          continue;
        const double m = star.magnitude > 0 ? star.magnitude : star.magnitude / 2.5;
        scene.stars.push_back({RoundHalfAway(p.x), RoundHalfAway(p.y), std::pow(1.5, -m) * scale,
                               star.magnitude, star.spectralClass[0], star.hr == 1949});
      }
    }
  }

  // The orbits, shaded by their distance from the point of each orbit's own
  // radius in the direction A0: near it bright, on the far side dim.
  for (int planet = 0; planet < 9; ++planet) {
    std::vector<SolarSystemScene::OrbitPoint>& orbit = scene.orbits[static_cast<size_t>(planet)];
    for (int k = 0; k < 99 && s.orbitTable[planet][k][0] != 0; ++k) {
      const double* q = s.orbitTable[planet][k];
      const double rp = frame.PixelsPerAu() * q[2];
      const double X = rp * std::cos(q[1]) * std::cos(q[0]);
      const double Y = rp * std::cos(q[1]) * std::sin(q[0]);
      const double Z = rp * std::sin(q[1]);
      const ViewPoint p = frame.Rotate(X, Y, Z);
      const double dist =
          std::hypot(X - rp * std::cos(view.azimuth), Y - rp * std::sin(view.azimuth), Z);
      int grey = kBrightestOrbit;
      if (dist != 0) {
        const double g = std::trunc(rp * 90.0 / dist + 10.0);
        if (g < kBrightestOrbit + 1) grey = static_cast<int>(g);
      }
      orbit.push_back({std::trunc(p.x), std::trunc(p.y), grey});
    }
  }

  for (int body = 0; body < 9; ++body) {
    const BodyState& b = s.bodies[body];
    const ViewPoint p = frame.Place(b.helioLongitude, b.helioLatitude, b.sunDistance);
    SolarSystemScene::Planet& planet = scene.planets[static_cast<size_t>(body)];
    planet.x = p.x;
    planet.y = p.y;
    planet.shown = p.x > -kPlanetMargin && p.x < w + kPlanetMargin && p.y > -kPlanetMargin &&
                   p.y < h + kPlanetMargin;
  }
  return scene;
}

void RunSolarSystemPass(const SolarSystemInputs& in, const SolarSystemView& view, QImage& out) {
  const QSize size(std::max(1, static_cast<int>(view.Width()) + kExtraWidth),
                   std::max(1, static_cast<int>(view.Height()) + kExtraHeight));
  QImage image = std::move(out);
  if (image.size() != size || image.format() != QImage::Format_RGB32)
    image = QImage(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    DrawSolarSystem(in, view, p, &image);
  }
  out = std::move(image);
}

void DrawSolarSystem(const SolarSystemInputs& in, const SolarSystemView& view, QPainter& p,
                     QImage* pixels) {
  const DisplayOptions& o = in.options;
  const SolarSystemScene scene = LayOutSolarSystem(in, view);
  const int w = static_cast<int>(view.Width()), h = static_cast<int>(view.Height());
  p.setRenderHint(QPainter::Antialiasing, in.smooth);
  p.setRenderHint(QPainter::SmoothPixmapTransform, in.smooth);
  p.setRenderHint(QPainter::TextAntialiasing, in.smooth);
  p.setBackgroundMode(Qt::TransparentMode);
  const QRect clip = pixels != nullptr ? pixels->rect() : QRect();

  // Stars, as the chart draws its bright stars: a glow picture, a disc or a
  // single grey pixel by the size.
  p.setPen(QPen(kGreyPen, 1));
  const StarPictures& glows = StarPictures::Shared();
  for (const SolarSystemScene::Star& star : scene.stars) {
    const double m = star.magnitude;
    const StarMark mark =
        MarkForStar(StarCatalogue::kBright, m, in.starScale - 2.0, o.realisticStars, star.hr1949);
    switch (mark.kind) {
      case StarMark::kPicture:
        if (pixels != nullptr) {
          const StarPictures::Tint tint =
              o.starColors ? StarPictures::TintOf(star.spectral) : StarPictures::kWhite;
          const double half = mark.pictureSize / 2.0;
          p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
          p.drawImage(QRect(static_cast<int>(star.x - half), static_cast<int>(star.y - half),
                            mark.picturePixels, mark.picturePixels),
                      glows.Picture(o.starBitmapModel, tint));
          p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        break;
      case StarMark::kDisc: {
        p.setBrush(StarBrush(star.spectral, o.starColors && mark.radius >= 2.0));
        const int left = static_cast<int>(star.x - mark.radius),
                  top = static_cast<int>(star.y - mark.radius);
        const int right = static_cast<int>(star.x + mark.radius),
                  bottom = static_cast<int>(star.y + mark.radius);
        p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
        break;
      }
      case StarMark::kPixel: {
        const int v = std::min(mark.intensity, 255);
        p.setPen(QColor(v, v, v));
        p.drawPoint(static_cast<int>(star.x), static_cast<int>(star.y));
        p.setPen(QPen(kGreyPen, 1));
        break;
      }
      case StarMark::kNothing:
        break;
    }
  }

  // Orbits, each segment in the grey of its newer end, closed from the first
  // point to the last.
  for (const std::vector<SolarSystemScene::OrbitPoint>& orbit : scene.orbits) {
    for (size_t k = 1; k < orbit.size(); ++k) {
      const int g = orbit[k].grey;
      p.setPen(QPen(QColor(g, g, g), 1));
      DrawClippedLine(p, orbit[k].x, orbit[k].y, orbit[k - 1].x, orbit[k - 1].y, 0, 0, w, h);
    }
    if (orbit.size() > 1) {
      const int g = orbit.back().grey;
      p.setPen(QPen(QColor(g, g, g), 1));
      DrawClippedLine(p, orbit.front().x, orbit.front().y, orbit.back().x, orbit.back().y, 0, 0, w,
                      h);
    }
  }

  // Planets: their pictures at a fixed size each, laid by OR.
  const QFont nameFont = LogFontToQFont(o.planetNamesFont);
  const QColor nameColour = ColourOf(o.planetNamesColor);
  p.setFont(nameFont);
  for (int body = 0; body < 9; ++body) {
    const SolarSystemScene::Planet& planet = scene.planets[static_cast<size_t>(body)];
    if (!planet.shown) continue;
    const int d = kSolarPlanetSize[body];
    const ScaledPicture* picture =
        pixels != nullptr && in.pictures != nullptr && body != kEarth && body != kPluto
            ? &in.pictures->PlanetOfBody(body)
            : nullptr;
    if (picture != nullptr && !picture->isNull()) {
      DrawPlacedPicture(*pixels, *picture, CentredSquare(planet.x, planet.y, d), RasterOp::kOr,
                        clip);
    } else if (body == kPluto) {
      p.setPen(QPen(kGreyPen, 1));
      p.setBrush(QColor(255, 255, 255));
      p.drawEllipse(QRect(static_cast<int>(planet.x), static_cast<int>(planet.y), d, d));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(body == kEarth ? kEarthColour : QColor(200, 200, 200));
      const int half = d / 2;
      p.drawEllipse(
          QRect(static_cast<int>(planet.x) - half, static_cast<int>(planet.y) - half, d, d));
    }
    if (o.showPlanetNames && NameShown(body, view.zoom)) {
      p.setPen(nameColour);
      DrawTextAt(p, planet.x + kLabelDx, planet.y + kLabelDy, PlanetName(body));
    }
  }

  // The Sun: its halo growing with the zoom.
  const int side = static_cast<int>(50.0 * view.zoom);
  const ScaledPicture* halo =
      pixels != nullptr && in.pictures != nullptr ? &in.pictures->SunHalo() : nullptr;
  if (halo != nullptr && !halo->isNull()) {
    DrawPlacedPicture(*pixels, *halo, CentredSquare(view.centreX, view.centreY, side),
                      RasterOp::kOr, clip);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(kSunColour);
    const int d = std::max(3, side / 4);
    p.drawEllipse(QRectF(view.centreX - d / 2.0, view.centreY - d / 2.0, d, d));
  }
  if (o.showPlanetNames) {
    p.setPen(nameColour);
    DrawTextAt(p, view.centreX + kLabelDx, view.centreY + kLabelDy, SunName());
  }

  // The status line as on the chart, without the mirrors, then "Sky
  // rotation" while the animation runs and blinks.
  p.setFont(LogFontToQFont(o.ruleFont));
  p.setPen(ColourOf(o.ruleColor));
  if (o.showStatusLine)
    DrawTextAt(p, 5, 5, QString::fromStdString(StatusLineText(in.sky, view.zoom, in.dateOrder)));
  if (in.skyRotation) DrawTextAt(p, w - 100, 5, QString::fromStdString(Str(kSkyRotation)));
}

void PrintSolarSystem(const SolarSystemInputs& in, const SolarSystemView& view, QPainter& p,
                      const PageLayout& page, double printStarFactor) {
  const DisplayOptions& o = in.options;
  const SolarSystemScene scene = LayOutSolarSystem(in, view);
  const double k = page.k;
  // Lines as wide as one window pixel on the page, as the printed chart's:
  // a printer's own pixel would be a hair at 1200 dots per inch.
  const QPen linePen(kGreyPen, k);
  p.setBackgroundMode(Qt::TransparentMode);
  p.setPen(QPen(kGreyPen, 1));
  p.setBrush(Qt::black);

  // Stars: discs of the printed diameter, or one grey dot darker for a
  // brighter star.
  for (const SolarSystemScene::Star& star : scene.stars) {
    const QPointF at = page.Map(star.x, star.y);
    if (!page.Inside(at.x(), at.y())) continue;
    const double d = RoundHalfAway(star.size * printStarFactor * k);
    if (d > 1) {
      p.setBrush(StarBrush(star.spectral, o.starColors && d >= 2));
      p.drawEllipse(QRectF(at.x() - d / 2, at.y() - d / 2, d, d));
    } else {
      const int intensity = static_cast<int>(RoundHalfAway(70.0 * star.size));
      const int grey = (200 - intensity) & 0xFF;
      p.setPen(QColor(grey, grey, grey));
      p.drawPoint(at);
      p.setPen(QPen(kGreyPen, 1));
    }
  }

  // Orbits: plain grey lines.
  p.setPen(linePen);
  auto line = [&](const SolarSystemScene::OrbitPoint& a, const SolarSystemScene::OrbitPoint& b) {
    const QPointF u = page.Map(a.x, a.y), v = page.Map(b.x, b.y);
    DrawClippedLine(p, std::trunc(u.x()), std::trunc(u.y()), std::trunc(v.x()), std::trunc(v.y()),
                    page.Left(), page.Top(), page.Right(), page.Bottom());
  };
  for (const std::vector<SolarSystemScene::OrbitPoint>& orbit : scene.orbits) {
    for (size_t i = 1; i < orbit.size(); ++i) line(orbit[i], orbit[i - 1]);
    if (orbit.size() > 1) line(orbit.front(), orbit.back());
  }

  // Planets and the Sun: black discs ringed in grey.
  LogFont pageFont = o.planetNamesFont;
  pageFont.height = static_cast<std::int32_t>(pageFont.height * k);
  p.setFont(LogFontToQFont(pageFont));
  const QColor nameColour = ColourOf(o.planetNamesColor);
  auto disc = [&](const QPointF& at, double d, bool named, const QString& name) {
    p.setPen(QPen(kGreyPen, 1));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(at.x() - d / 2, at.y() - d / 2, d, d));
    if (o.showPlanetNames && named) {
      p.setPen(nameColour);
      DrawTextAt(p, at.x() + kLabelDx * k, at.y() + kLabelDy * k, name);
    }
  };
  for (int body = 0; body < 9; ++body) {
    const SolarSystemScene::Planet& planet = scene.planets[static_cast<size_t>(body)];
    const QPointF at = page.Map(planet.x, planet.y);
    if (planet.shown && page.Inside(at.x(), at.y()))
      disc(at, kSolarPrintPlanetSize[body] * k, NameShown(body, view.zoom), PlanetName(body));
  }
  disc(page.Map(view.centreX, view.centreY), kSunPrintSize * k, true, SunName());
}

}  // namespace orbisto
