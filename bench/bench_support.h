// What the chart benchmarks share: the data folder they measure on, silent
// start-up messages, and a main that gives text rendering its font database.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/startup.h"
#include "core/sky_state.h"
#include "render/chart_pass.h"

#ifndef ORBISTO_DATA_DIR
#define ORBISTO_DATA_DIR "data"
#endif

namespace orbisto::bench {

// $ORBISTO_DATA, else the data folder of the build.
inline std::string DataFolder() {
  const char* env = std::getenv("ORBISTO_DATA");
  return env && *env ? env : ORBISTO_DATA_DIR;
}

class QuietMessages : public StartupMessages {
 public:
  void Message(const std::string&, const std::string&, MessageIcon) override {}
  void Beep() override {}
};

// Pictures count as loaded without being read (the star and line passes do
// not draw them).
class NoPictures : public PictureLoader {
 public:
  bool LoadPicture(const StartupPicture&) override { return true; }
};

// One drawing pass as the window runs it: the preparation, then the drawing
// step into the picture.
inline bool PrepareAndDraw(SkyState& s, DisplayOptions& options, CatalogueSet* catalogues,
                           ViewGeometry& view, const DrawingPassInputs& inputs, QImage& out) {
  const PassPreparation prepared = PrepareDrawingPass(s, options, view, catalogues, inputs);
  return DrawChartPicture(s, view, catalogues, options, inputs, prepared, out);
}

inline int RunChartBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);  // text needs the font database
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace orbisto::bench
