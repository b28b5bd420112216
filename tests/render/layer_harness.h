// Runs chosen layers of the drawing pass on their own, over a black picture,
// with the chart fixture's sky and view and a set of pictures made in the
// test, so that what a layer draws can be read pixel by pixel without the
// other layers in the way.
#pragma once

#include <QImage>
#include <initializer_list>

#include "chart_fixture.h"
#include "render/chart_pass.h"
#include "render/chart_pictures.h"

namespace orbisto::test {

using Layer = void (*)(ChartPass&);

// A picture of one colour.
QImage Uniform(int width, int height, QRgb colour);

class LayerHarness {
 public:
  // installPath: the data folder the pictures object reads landscapes from.
  explicit LayerHarness(const std::string& installPath = "/nonexistent-orbisto-data");

  // Runs the layers in the order given, with the pass's constants computed
  // as the drawing pass computes them.
  QImage Draw(std::initializer_list<Layer> layers);

  // Where a horizontal position lands on the chart; false when it does not.
  bool Project(double azimuthDeg, double altitudeDeg, double& x, double& y);

  ChartFixture f;
  ChartPictures pictures;
};

}  // namespace orbisto::test
