// The whole window started on the data folder: the sky view exists inside the
// frame, its keys and commands reach the shared state, and the animation runs.
#include "app/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_frame.h"
#include "catalogs/config_file.h"
#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/sky_view.h"

namespace orbisto {
namespace {

void EnsureApplication() {
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "orbisto-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
}

TEST(Application, StartsWithItsSkyViewAndAnimates) {
  EnsureApplication();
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The settings file at the end of a session: another version's file is left
// byte for byte as it was (and said once at the start), a path that cannot
// be written says so, and our own file is written.
TEST(Application, SettingsFileOfAnotherVersionIsKeptAndAFailedSaveIsSaid) {
  EnsureApplication();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string foreign = dir.path().toStdString() + "/foreign.cfg";
  const std::string newer = "1.016" + std::string(kConfigurationFileSize + 40, '\x07');
  std::ofstream(foreign, std::ios::binary) << newer;
  const std::string own = dir.path().toStdString() + "/own.cfg";
  const struct {
    std::string path;
    const char* says;  // on the standard error, empty for nothing
    bool written;
  } cases[] = {
      {foreign, "was written by another version", false},
      {dir.path().toStdString(), "could not be saved", false},
      {own, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    WindowOptions options;
    options.splash = false;
    options.quietStartup = true;
    options.configPath = c.path;
    ::testing::internal::CaptureStderr();
    {
      OrbistoApplication app(options);
      if (!app.Start()) {
        ::testing::internal::GetCapturedStderr();
        GTEST_SKIP() << "no planetary theory in " << app.installPath();
      }
      QApplication::processEvents();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (*c.says != '\0') {
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
      EXPECT_EQ(err.find(c.says), err.rfind(c.says)) << "said once: " << err;
    }
    EXPECT_EQ(std::filesystem::is_regular_file(c.path) &&
                  ReadFile(c.path).rfind(kConfigurationVersion, 0) == 0,
              c.written);
  }
  EXPECT_EQ(ReadFile(foreign), newer);
}

// Two windows open on one settings file: each changes its own setting, and
// the one closed last keeps the other's change instead of writing its whole
// state over it.
TEST(Application, TwoInstancesKeepEachOthersSettingChange) {
  EnsureApplication();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString() + "/orbisto.cfg";
  WindowOptions options;
  options.splash = false;
  options.quietStartup = true;
  options.configPath = path;
  bool starNames = false;
  double stepMinutes = 0;
  {
    OrbistoApplication first(options), second(options);
    if (!first.Start() || !second.Start())
      GTEST_SKIP() << "no planetary theory in " << first.installPath();
    QApplication::processEvents();
    starNames = !first.displayOptions().showStarNames;
    first.displayOptions().showStarNames = starNames;
    stepMinutes = second.displayOptions().stepMinutes + 7;
    second.displayOptions().stepMinutes = stepMinutes;
    // first is destroyed (and saves) after second: the last to exit.
  }
  SkyState s;
  DisplayOptions o;
  ASSERT_TRUE(ReadConfiguration(s, o, path));
  EXPECT_EQ(o.showStarNames, starNames);
  EXPECT_EQ(o.stepMinutes, stepMinutes);
}

}  // namespace
}  // namespace orbisto
