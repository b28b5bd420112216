// A sky with a stand-in planetary theory, its view geometry and the view's
// interaction state, wired the way the application wires them.
#pragma once

#include <QApplication>
#include <memory>

#include "catalogs/display_options.h"
#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "interaction/interaction_state.h"
#include "qt_application.h"
#include "render/view_geometry.h"

namespace orbisto::testing {

// Fixed, well-separated positions: enough for ComputeSkyState to run.
class StandInTheory : public PlanetaryTheory {
 public:
  double Tarvune(double, int body, int quantity) const override {
    if (quantity == kDistance) return body == kMoon ? 0.00257 : 1.0 + 0.5 * body;
    if (quantity == kLatitude) return 0.01 * body;
    return 0.6 * body + 0.1;
  }
};

struct SkyFixture {
  SkyFixture() {
    sky.planetLibrary = std::make_shared<StandInTheory>();
    sky.year = 2024, sky.month = 3, sky.day = 20;
    sky.hour = 21, sky.minute = 0, sky.second = 0;
    view.centreX = 400;
    view.centreY = 300;
    ComputeSkyState(sky);
  }
  SkyState sky;
  DisplayOptions options;  // beside the sky, as the application keeps them
  ViewGeometry view;
  InteractionState state;
};

}  // namespace orbisto::testing
