#include <QPainter>
#include <algorithm>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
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

SkyColour ComputeSkyColour(const SkyState& s, const DisplayOptions& options) {
  SkyColour out;
  if (!options.naturalSkyColors) return out;  // black, Sun taken at -90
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

void LayPicture(const ChartPass& pass, const ScaledPicture& picture, const Placement& placement,
                RasterOp op) {
  if (pass.target.pixels)
    DrawPlacedPicture(*pass.target.pixels, picture, placement, op, pass.target.area);
}

QSize ChartPictureSize(const ViewGeometry& view) {
  const int width = static_cast<int>(view.ViewWidth());
  const int height = static_cast<int>(view.ViewHeight());
  return {std::max(1, width + kExtraWidth), std::max(1, height + kExtraHeight)};
}

PassPreparation PrepareChartLayers(SkyState& s, DisplayOptions& options, ViewGeometry& view,
                                   CatalogueSet* catalogues, const DrawingPassInputs& inputs) {
  PassPreparation prepared;
  prepared.drawable = catalogues != nullptr;
  // The star catalogues for this zoom; stars shrink on a twilight sky.
  prepared.stars = SelectStarCatalogues(s, options, catalogues, view);
  prepared.skyColour = ComputeSkyColour(s, options);
  const SkyColour& sky = prepared.skyColour;
  if (sky.dimsStars) prepared.stars.starScale /= 1.0 + 3.0 * sky.colour.blue() / 255.0;
  if (catalogues)
    LoadFaintStarZones(s, options, view, *catalogues, inputs, sky.sunAltitudeDeg, prepared.stars);
  PrepareLandscape(options, view.Frame(), inputs, sky.sunAltitudeDeg);
  return prepared;
}

PassPreparation PrepareDrawingPass(SkyState& s, DisplayOptions& options, ViewGeometry& view,
                                   CatalogueSet* catalogues, const DrawingPassInputs& inputs) {
  // Without catalogues there is no chart at all; without the star files the
  // Sun, the Moon and the planets are still drawn.
  if (!catalogues) return {};
  // Options whose data is missing are switched off for good.
  if (s.comets.empty()) options.showComets = false;
  if (s.asteroids.empty()) options.showAsteroids = false;
  if (!AnyMilkyWayPoint(*catalogues)) {
    s.milkyWayActive = false;
    options.milkyWayMode = 0;
  }
  PassPreparation prepared = PrepareChartLayers(s, options, view, catalogues, inputs);
  view.drawnOnce = true;
  view.frameCounter += 1;
  view.lastStarScale = prepared.stars.starScale;
  return prepared;
}

void DrawChart(const SkyState& s, const ViewGeometry& view, const CatalogueSet* catalogues,
               const DisplayOptions& options, const DrawingPassInputs& inputs,
               const PassPreparation& prepared, QPainter& painter, const ChartTarget& target) {
  if (!prepared.drawable) return;
  const int width = static_cast<int>(view.ViewWidth());
  const int height = static_cast<int>(view.ViewHeight());
  painter.save();
  // Hard edges stretch pictures by dropping scans; smooth drawing blends.
  painter.setRenderHint(QPainter::Antialiasing, inputs.smooth);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, inputs.smooth);
  if (inputs.smooth) painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setBackgroundMode(Qt::TransparentMode);
  ChartPass pass{s,
                 view,
                 catalogues,
                 options,
                 inputs,
                 target,
                 painter,
                 view.Frame(),
                 width,
                 height,
                 prepared.skyColour.sunAltitudeDeg,
                 prepared.skyColour,
                 prepared.stars,
                 LabelGrid(width + kExtraWidth, height + kExtraHeight)};

  // The layers, back to front.
  static constexpr void (*kLayers[])(ChartPass&) = {DrawSkyColour,
                                                    DrawHorizonGlow,
                                                    DrawMilkyWay,
                                                    DrawSunHalo,
                                                    DrawEquatorAndEcliptic,
                                                    DrawCometsAndAsteroids,
                                                    DrawDeepSkyObjects,
                                                    DrawConstellationsAndGrids,
                                                    DrawMarkers,
                                                    DrawStars,
                                                    DrawSolarSystemBodies,
                                                    DrawHorizonGlowOverStars,
                                                    DrawLandscape,
                                                    DrawHorizonAndScales,
                                                    DrawOverlays};
  for (auto layer : kLayers) {
    ClearUpperVectorHalves();
    layer(pass);
  }
  if (inputs.nameRects) *inputs.nameRects = pass.names.Placed();
  painter.restore();
}

bool DrawChartPicture(const SkyState& s, const ViewGeometry& view, const CatalogueSet* catalogues,
                      const DisplayOptions& options, const DrawingPassInputs& inputs,
                      const PassPreparation& prepared, QImage& out) {
  if (!prepared.drawable) return false;
  // The picture is black until the sky colour is laid. The previous pass's
  // picture is reused when its size still fits, and handed back in one piece.
  const QSize size = ChartPictureSize(view);
  QImage image = std::move(out);
  if (image.size() != size || image.format() != QImage::Format_RGB32)
    image = QImage(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    const ChartTarget target{&image, false, image.rect()};
    DrawChart(s, view, catalogues, options, inputs, prepared, painter, target);
  }
  out = std::move(image);
  return true;
}

}  // namespace orbisto
