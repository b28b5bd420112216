// The whole window driving the INDI telescope simulator: Telescope > Config
// set to an INDI server on 127.0.0.1, Open connection, the module window with
// the position read back, and the telescope's marker on the chart where the
// followed point is. With ORBISTO_SCREENSHOT=FILE.png the screen (under a
// real display such as Xvfb) or else the two windows are saved there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "app/application.h"
#include "app/main_frame.h"
#include "core/coordinates.h"
#include "core/sky_state.h"
#include "interaction/command_ids.h"
#include "interaction/telescope_control.h"
#include "interaction/telescope_window.h"
#include "telescope/indi_server.h"

namespace orbisto {
namespace {

void SaveScreenshot(const QString& path, QWidget& frame, QWidget& module) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (QGuiApplication::platformName() != u"offscreen" && screen != nullptr) {
    screen->grabWindow(0).save(path);
    return;
  }
  // No screen to grab: the main window with the module window laid over it
  // where it stands.
  QPixmap picture = frame.grab();
  QPainter p(&picture);
  p.drawPixmap(module.mapTo(&frame, QPoint(0, 0)), module.grab());
  p.end();
  picture.save(path);
}

TEST(TelescopeThroughIndi, TheModuleWindowAndTheMarkerFollowTheSimulator) {
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "orbisto-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  if (testing::IndiServer::Executable().isEmpty())
    GTEST_SKIP() << "indiserver not found (Debian package indi-bin): no INDI server to drive";
  testing::IndiServer server;
  const std::string failure = server.Start({QStringLiteral("indi_simulator_telescope")});
  ASSERT_TRUE(failure.empty()) << failure;

  WindowOptions options;
  options.splash = false;
  options.quietStartup = true;
  options.saveConfiguration = false;
  OrbistoApplication app(options);
  if (!app.Start()) GTEST_SKIP() << "no planetary theory in " << app.installPath();
  app.frame().resize(1100, 760);
  TelescopeControl& telescope = *app.telescope();
  std::vector<std::string> errors;
  telescope.notify = [](const std::string&) {};
  telescope.showError = [&](const std::string& e) { errors.push_back(e); };
  QTemporaryDir logs;
  telescope.indiLink().logPath = logs.filePath(QStringLiteral("Telescope.log"));
  telescope.indiLink().limits.deviceKnown = 20000;
  TelescopeConfiguration& c = telescope.configuration();
  c.kind = TelescopeConfiguration::kIndi;
  c.indi.host = "127.0.0.1";
  c.indi.port = server.Port();
  c.indi.device = "Telescope Simulator";

  app.frame().Action(cmd::kOpenTelescope)->trigger();
  testing::EventLoopWatch loop;
  ASSERT_TRUE(loop.RunUntil([&] { return telescope.Connected(); }, 40000))
      << testing::ReadFile(telescope.indiLink().logPath);
  TelescopeWindow* module = telescope.window();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->windowTitle().contains(QStringLiteral("INDI")));
  module->showPositionBox()->setChecked(true);
  // Beside the chart's centre, where the marker will be.
  module->move(app.frame().mapToGlobal(QPoint(20, app.frame().height() - module->height() - 40)));

  // Follow a J2000 point high in the sky, and look there.
  SkyState& sky = app.sky();
  sky.followOn = true;
  sky.followedObject = -1;
  sky.followRightAscension = NormalizeAngle(sky.localSiderealTime + 10 * SkyState::degToRad);
  sky.followDeclination = sky.latitude - 15 * SkyState::degToRad;
  double azimuth = 0, altitude = 0;
  CatalogueToHorizontal(sky, sky.followRightAscension, sky.followDeclination, azimuth, altitude);
  app.view().CentreOnPoint(azimuth, altitude);
  const MountTarget target = FollowedTarget(sky);
  ASSERT_TRUE(loop.RunUntil(
      [&] {
        return sky.telescope.positionRead &&
               AngularSeparation(sky.telescope.rightAscension, sky.telescope.declination,
                                 target.rightAscension,
                                 target.declination) < SkyState::degToRad / 60;
      },
      120000));
  loop.Run(1500);  // a tick more: the chart and the fields drawn with it
  // The marker stands where the chart shows the followed point (the chart
  // leaves out nutation and aberration, well under 2').
  CatalogueToHorizontal(sky, sky.followRightAscension, sky.followDeclination, azimuth, altitude);
  EXPECT_NEAR(sky.telescope.altitude, altitude, 2 * SkyState::degToRad / 60);
  EXPECT_NEAR(std::cos(altitude) * std::remainder(sky.telescope.azimuth - azimuth, SkyState::twoPi),
              0, 2 * SkyState::degToRad / 60);
  EXPECT_FALSE(module->field(0)->text().isEmpty());
  EXPECT_FALSE(module->field(2)->text().isEmpty());
  EXPECT_TRUE(errors.empty());
  std::printf("[ module   ] RA %s  Dec %s  AL %s  AZ %s\n",
              module->field(0)->text().toStdString().c_str(),
              module->field(1)->text().toStdString().c_str(),
              module->field(2)->text().toStdString().c_str(),
              module->field(3)->text().toStdString().c_str());
  std::printf("[ stall    ] longest event-loop stall: %lld ms\n",
              static_cast<long long>(loop.LongestStallMs()));

  const QByteArray shot = qgetenv("ORBISTO_SCREENSHOT");
  if (!shot.isEmpty()) SaveScreenshot(QString::fromLocal8Bit(shot), app.frame(), *module);

  app.frame().Action(cmd::kCloseTelescope)->trigger();
  EXPECT_TRUE(loop.RunUntil([&] { return telescope.window() == nullptr; }, 5000));
}

}  // namespace
}  // namespace orbisto
