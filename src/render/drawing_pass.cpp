#include <QPainter>
#include <algorithm>

#include "catalogs/catalogue_set.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"

namespace orbisto {

namespace {

// The off-screen picture is larger than the window so that layers may draw a
// little past its right and bottom edges without a test.
constexpr int kExtraWidth = 50;
constexpr int kExtraHeight = 100;

bool AnyMilkyWayPoint(const CatalogueSet& c) {
  for (const MilkyWayContour& k : c.milkyWay1.contours)
    if (k.count > 0) return true;
  for (const MilkyWayContour& k : c.milkyWay2.contours)
    if (k.count > 0) return true;
  return false;
}

}  // namespace

SkyColour ComputeSkyColour(const SkyState& s) {
  SkyColour out;
  if (!s.options.naturalSkyColors) return out;  // black, Sun taken at -90
  double h = s.bodies[kSun].altitude * SkyState::radToDeg;
  out.sunAltitudeDeg = h;
  // A solar eclipse darkens the day sky as the Moon covers the Sun.
  if (s.sunMoonSeparation < 0.1 && h > 0) h = 10.0 - 0.5 / s.sunMoonSeparation;
  double r = 160, g = 200, b = 255;
  if (h < 10) {
    const double l = 43.0 - 4.3 * h;
    r = std::clamp(160.0 - 2.0 * l, 0.0, 255.0);
    g = std::clamp(200.0 - 2.5 * l, 0.0, 255.0);
    b = std::clamp(255.0 - 2.5 * l, 0.0, 255.0);
    out.dimsStars = true;
  }
  out.colour = QColor(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
  return out;
}

bool RunDrawingPass(SkyState& s, ViewGeometry& view, const DrawingPassInputs& inputs, QImage& out) {
  CatalogueSet* c = s.catalogues.get();
  // 1: without catalogues there is no chart at all; without the star files
  // the Sun, the Moon and the planets are still drawn.
  if (!c) return false;
  if (s.comets.empty()) s.options.showComets = false;
  if (s.asteroids.empty()) s.options.showAsteroids = false;
  if (!AnyMilkyWayPoint(*c)) {
    s.milkyWayActive = false;
    s.options.milkyWayMode = 0;
  }

  // 2: the pass's constants and the star catalogues for this zoom.
  const int width = static_cast<int>(view.ViewWidth());
  const int height = static_cast<int>(view.ViewHeight());
  StarSelection stars = SelectStarCatalogues(s, view);
  const SkyColour sky = ComputeSkyColour(s);
  if (sky.dimsStars) stars.starScale /= 1.0 + 3.0 * sky.colour.blue() / 255.0;

  // 3: the off-screen picture, black until the sky colour is laid. The
  // previous pass's picture is reused when its size still fits.
  const QSize size(std::max(1, width + kExtraWidth), std::max(1, height + kExtraHeight));
  QImage image = std::move(out);
  if (image.size() != size || image.format() != QImage::Format_RGB32)
    image = QImage(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    // Hard edges stretch pictures by dropping scans; smooth drawing blends.
    painter.setRenderHint(QPainter::Antialiasing, inputs.smooth);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, inputs.smooth);
    if (inputs.smooth) painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
    ChartPass pass{s, view, c, inputs, image, painter, view.Frame(), width, height,
                   sky.sunAltitudeDeg, sky, stars,
                   LabelGrid(width + kExtraWidth, height + kExtraHeight)};

    // 4: the layers, back to front.
    DrawSkyColour(pass);
    DrawHorizonGlow(pass);
    DrawMilkyWay(pass);
    DrawSunHalo(pass);
    DrawEquatorAndEcliptic(pass);
    DrawCometsAndAsteroids(pass);
    DrawDeepSkyObjects(pass);
    DrawConstellationsAndGrids(pass);
    DrawMarkers(pass);
    DrawStars(pass);
    DrawSolarSystemBodies(pass);
    DrawHorizonGlowOverStars(pass);
    DrawLandscape(pass);
    DrawHorizonAndScales(pass);
    DrawOverlays(pass);
    if (inputs.nameRects) *inputs.nameRects = pass.names.Placed();
  }

  // 5: hand the finished picture over in one piece.
  out = std::move(image);
  view.drawnOnce = true;
  view.frameCounter += 1;
  view.lastStarScale = stars.starScale;
  return true;
}

}  // namespace orbisto
