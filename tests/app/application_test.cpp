// The whole window started on the data folder: the sky view exists inside the
// frame, its keys and commands reach the shared state, and the animation runs.
#include "app/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include "app/main_frame.h"
#include "core/sky_state.h"
#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/sky_view.h"

namespace orbisto {
namespace {

TEST(Application, StartsWithItsSkyViewAndAnimates) {
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "orbisto-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  WindowOptions options;
  options.splash = false;
  options.quietStartup = true;
  options.saveConfiguration = false;
  OrbistoApplication app(options);
  if (!app.Start()) GTEST_SKIP() << "no planetary theory in " << app.installPath();
  QApplication::processEvents();

  ASSERT_NE(app.skyView(), nullptr);
  EXPECT_EQ(app.frame().childWindow()->widget(), app.skyView());
  EXPECT_TRUE(app.frame().childWindow()->isMaximized());
  EXPECT_EQ(app.frame().menuBar()->actions().size(), 11);  // the full menu
  // The view's size is the geometry's.
  EXPECT_DOUBLE_EQ(app.view().ViewWidth(), app.skyView()->width());
  EXPECT_DOUBLE_EQ(app.view().ViewHeight(), app.skyView()->height());

  const double zoom = app.view().zoom;
  QTest::keyClick(app.skyView(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_DOUBLE_EQ(app.view().zoom, zoom * app.displayOptions().zoomStep);
  app.frame().Action(cmd::kZoomOne)->trigger();
  EXPECT_EQ(app.view().zoom, 1.0);

  SkyState& s = app.sky();
  DisplayOptions& o = app.displayOptions();
  o.animationAutomatic = true;
  o.animationRealTime = false;
  o.stepDays = 0, o.stepHours = 1, o.stepMinutes = 0, o.stepSeconds = 0;
  s.year = 2024, s.month = 12, s.day = 31, s.hour = 23, s.minute = 0, s.second = 0;
  ComputeSky(s, o, &app.catalogues(), app.view());
  app.frame().Action(cmd::kSkyRotation)->trigger();
  EXPECT_TRUE(app.animation()->TimerActive());
  app.animation()->Tick();
  EXPECT_EQ(s.year, 2025);
  EXPECT_EQ(s.hour, 0);
  app.frame().Action(cmd::kSkyRotation)->trigger();  // the second press stops it
  EXPECT_FALSE(app.animation()->TimerActive());
}

}  // namespace
}  // namespace orbisto
