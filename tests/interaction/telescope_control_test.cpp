// The Telescope menu in the window: the serial dialog, and a connection to a
// mount played on a pseudo-terminal through the animation timer, the module
// window and Escape, to its release.
#include "interaction/telescope_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/navigation.h"
#include "interaction/serial_dialog.h"
#include "interaction/telescope_window.h"
#include "sky_fixture.h"
#include "telescope/link_harness.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;
using testing::EventLoopWatch;
using testing::PtyPeer;
using testing::SkyFixture;

TEST(SerialDialog, OffersClassicAndFoundPortsAndTakesATypedPath) {
  EnsureApplication();
  SerialSettings current;
  current.portName = "COM3";
  current.speed = 19200;
  current.parity = 'E';
  SerialDialog d(current, {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyACM0")});
  QStringList items;
  for (int i = 0; i < d.portBox()->count(); ++i) items << d.portBox()->itemText(i);
  EXPECT_EQ(items, (QStringList{"COM1", "COM2", "COM3", "COM4", "/dev/ttyUSB0", "/dev/ttyACM0"}));
  EXPECT_EQ(d.portBox()->currentText(), "COM3");
  EXPECT_EQ(d.speedBox()->currentText(), "19200");
  EXPECT_EQ(d.parityBox()->currentText(), "E");
  EXPECT_EQ(d.speedBox()->count(), 9);
  EXPECT_EQ(d.dataBitsBox()->count(), 5);

  d.portBox()->setEditText(QStringLiteral("/tmp/lx200"));
  d.stopBitsBox()->setCurrentText(QStringLiteral("2"));
  SerialSettings r = d.Result();
  EXPECT_EQ(r.portName, "/tmp/lx200");
  EXPECT_EQ(r.speed, 19200);
  EXPECT_EQ(r.parity, 'E');
  EXPECT_EQ(r.dataBits, 8);
  EXPECT_EQ(r.stopBits, 2);

  d.SetDefaults();
  EXPECT_TRUE(d.Result() == SerialSettings{});
}

TEST(TelescopeControl, ConnectDriveAndReleaseThroughTheTimer) {
  EnsureApplication();
  SkyFixture f;
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  peer.onReceive = [](PtyPeer& p) {
    if (p.Received() == "\x06") p.Send("P");
    if (p.Saw("#:GR##:GD#") && !p.Saw("#:GA#"))
      p.Send(
          "05:10.5#-00\xDF"
          "30#");
  };
  QTemporaryDir dir;
  f.options.animationRealTime = false;
  f.options.animationAutomatic = true;  // Escape acts only then
  Animation animation(f.sky, f.options, f.view, f.state);
  Navigator navigator(f.sky, f.options, f.view, f.state);
  TelescopeControl control(f.sky, f.options, f.state, animation, nullptr);
  animation.telescope = &control;
  navigator.telescope = &control;
  std::vector<std::string> notices, errors;
  control.notify = [&](const std::string& t) { notices.push_back(t); };
  control.showError = [&](const std::string& t) { errors.push_back(t); };
  control.link().logPath = dir.filePath(QStringLiteral("Telescope.log"));
  CommandTable table(&f.sky, &f.state.animation, &f.options);
  control.RegisterCommands(table);

  // The port comes from the dialog.
  control.askConfiguration = [&](TelescopeConfiguration& c) {
    c.kind = TelescopeConfiguration::kLx200;
    c.serial.portName = peer.SlavePath().toStdString();
    return true;
  };
  EXPECT_TRUE(table.Run(cmd::kSerialConfiguration));
  EXPECT_FALSE(table.Enabled(cmd::kShowTelescopeModule));
  ASSERT_TRUE(table.Run(cmd::kOpenTelescope));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("will try to initialize your telescope"), std::string::npos);
  EXPECT_TRUE(f.options.animationRealTime);
  EXPECT_EQ(animation.TimerPeriodMs(), 1000);
  ASSERT_NE(control.window(), nullptr);
  EXPECT_TRUE(control.window()->speedBox(lx200::kSlew)->isChecked());
  EXPECT_FALSE(control.window()->showPositionBox()->isChecked());
  // A second opening while the first runs does nothing.
  EXPECT_FALSE(table.Enabled(cmd::kOpenTelescope));

  EventLoopWatch loop;
  ASSERT_TRUE(loop.RunUntil([&] { return control.Connected(); }, 5000));
  EXPECT_TRUE(table.Enabled(cmd::kShowTelescopeModule));
  // Guide speed and the position, through the window's own controls.
  QTest::mouseClick(control.window()->speedBox(lx200::kGuide), Qt::LeftButton);
  EXPECT_FALSE(control.window()->speedBox(lx200::kSlew)->isChecked());
  control.window()->showPositionBox()->setChecked(true);
  ASSERT_TRUE(loop.RunUntil([&] { return f.sky.telescope.positionRead; }, 5000));
  EXPECT_TRUE(peer.Saw("#:RG#"));
  control.window()->Refresh();
  EXPECT_EQ(control.window()->field(0)->text(), QStringLiteral("05h10.5'"));
  EXPECT_EQ(control.window()->field(1)->text(), QStringLiteral("-00°30'"));

  // Escape stops the mount and keeps the clock running.
  navigator.KeyDown(vk::kEscape);
  ASSERT_TRUE(loop.RunUntil([&] { return peer.Saw("#:Qn#:Qs#:Qe#:Qw#"); }, 3000));
  EXPECT_TRUE(animation.TimerActive());

  // Close: the next tick releases the port and the window.
  ASSERT_TRUE(table.Run(cmd::kCloseTelescope));
  ASSERT_TRUE(loop.RunUntil([&] { return control.window() == nullptr; }, 3000));
  control.link().WaitForWorker();
  EXPECT_FALSE(testing::ProcessHoldsOpen(peer.SlavePath()));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(table.Enabled(cmd::kOpenTelescope));
}

}  // namespace
}  // namespace orbisto
