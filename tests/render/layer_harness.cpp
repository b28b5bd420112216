/*
 * Prepares one drawing pass from the fixture's sky, view, options and inputs, then hands that same
 * pass to the given layer functions in turn. Later layers therefore paint over earlier ones and
 * share one label grid. Changes a test makes to the fixture take effect at the next Draw, which
 * prepares the pass afresh.
 */
#include "layer_harness.h"

#include <QPainter>

#include "core/sky_state.h"

namespace orbisto::test {

QImage Uniform(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

LayerHarness::LayerHarness(const std::string& installPath) : pictures(installPath) {
  // The inputs hold the address of a member, so it is good only as long as this harness lives.
  f.inputs.pictures = &pictures;
  // The faint catalogues would recompute the sky state when the zoom brings
  // them in, and undo what a test put into it.
  f.options().useSky2000 = false;
  f.options().useTycho2 = false;
}

QImage LayerHarness::Draw(std::initializer_list<Layer> layers) {
  SkyState& s = f.sky();
  const int width = static_cast<int>(f.view.ViewWidth());
  const int height = static_cast<int>(f.view.ViewHeight());
  const PassPreparation prepared =
      PrepareChartLayers(s, f.options(), f.view, &f.catalogues(), f.inputs);
  QImage image(width + 50, height + 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    // The inner block ends the painter before the image is returned.
    QPainter painter(&image);
    painter.setBackgroundMode(Qt::TransparentMode);
    const ChartTarget target{&image, false, image.rect()};
    ChartPass pass{s,
                   f.view,
                   &f.catalogues(),
                   f.options(),
                   f.inputs,
                   target,
                   painter,
                   f.view.Frame(),
                   width,
                   height,
                   prepared.skyColour.sunAltitudeDeg,
                   prepared.skyColour,
                   prepared.stars,
                   LabelGrid(width + 50, height + 100)};
    for (Layer layer : layers) layer(pass);
  }
  return image;
}

bool LayerHarness::Project(double azimuthDeg, double altitudeDeg, double& x, double& y) {
  // The frame works in radians, and a result of zero or less means the position is not projected.
  return f.view.Frame().ProjectToScreen(azimuthDeg * SkyState::degToRad,
                                        altitudeDeg * SkyState::degToRad, x, y) > 0;
}

}  // namespace orbisto::test
