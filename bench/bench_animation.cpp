// The accelerated animation at 1920 x 1080: one tick of the clock with its sky
// computation and drawing pass, and the whole window animating at 25 images
// per second for ORBISTO_BENCH_SECONDS seconds (default 5), with the images
// drawn per second and the share of one core the process used.
//
// Needs the data folder (ORBISTO_DATA or the build's); the window benchmark
// needs a display (xvfb-run) or QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/install_path.h"
#include "app/main_frame.h"
#include "bench_support.h"
#include "catalogs/startup.h"
#include "core/sky_state.h"
#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/interaction_state.h"
#include "render/chart_pass.h"
#include "render/reference_tables.h"
#include "render/view_geometry.h"

namespace {

using namespace orbisto;

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec +
         u.ru_stime.tv_usec * 1e-6;
}

// One tick of a five-minute-step animation and the drawing pass it asks for.
void BM_AnimationTick(benchmark::State& state) {
  auto sky = std::make_unique<SkyState>();
  DisplayOptions options;
  auto catalogues = std::make_unique<CatalogueSet>();
  ViewGeometry view;
  InteractionState interaction;
  const std::string data = ResolveInstallPath("");
  bench::QuietMessages messages;
  bench::NoPictures pictures;
  StartupHooks hooks;
  hooks.initialViewDirection = [&view](SkyState&) { view.SetHomePointing(); };
  hooks.finalTables = [&view](SkyState& s) { BuildReferenceTables(s, view.referenceTables); };
  if (!InitialiseSkyView(*sky, options, *catalogues, data, "", messages, pictures, hooks)) {
    state.SkipWithError("no planetary theory in the data folder");
    return;
  }
  view.OnViewResized(0, 0, 1920, 1080);
  DrawingPassInputs inputs;
  inputs.installPath = data;
  inputs.animationRunning = true;
  QImage picture;
  Animation animation(*sky, options, view, interaction);
  animation.recompute = [&] { ComputeSky(*sky, options, catalogues.get(), view); };
  animation.redraw = [&] {
    bench::PrepareAndDraw(*sky, options, catalogues.get(), view, inputs, picture);
  };
  options.animationAutomatic = true;
  for (auto _ : state) animation.Tick();
  state.counters["images_per_s"] =
      benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMillisecond);

// The window: "Sky rotation" with Automatic at 25 images per second.
void BM_WindowAnimation(benchmark::State& state) {
  const char* env = std::getenv("ORBISTO_BENCH_SECONDS");
  const int seconds = env ? std::max(1, std::atoi(env)) : 5;
  WindowOptions options;
  options.splash = false;
  options.quietStartup = true;
  options.saveConfiguration = false;
  OrbistoApplication app(options);
  if (!app.Start()) {
    state.SkipWithError("the sky view could not be made");
    return;
  }
  app.frame().setGeometry(0, 0, 1920, 1080);
  QApplication::processEvents();
  DisplayOptions& o = app.displayOptions();
  o.animationAutomatic = true;
  o.animationRealTime = false;
  o.frameInterval = 0.04;
  double frames = 0, cpu = 0, wall = 0;
  for (auto _ : state) {
    app.commands().Run(cmd::kSkyRotation);
    const double frames0 = app.view().frameCounter;  // the start command zeroes it
    const double cpu0 = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    frames += app.view().frameCounter - frames0;
    cpu += CpuSeconds() - cpu0;
    wall += clock.elapsed() / 1000.0;
    app.commands().Run(cmd::kStopAnimation);
  }
  state.counters["images_per_s"] = frames / wall;
  state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
  state.counters["chart_w"] = app.view().ViewWidth();
  state.counters["chart_h"] = app.view().ViewHeight();
}
BENCHMARK(BM_WindowAnimation)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
