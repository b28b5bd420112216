// The Telescope menu in the window: the serial dialog, and a connection to a
// mount played on a pseudo-terminal through the animation timer, the module
// window and Escape, to its release.
#include "interaction/telescope_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/string_table.h"
#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/navigation.h"
#include "interaction/serial_dialog.h"
#include "interaction/telescope_config_dialog.h"
#include "interaction/telescope_window.h"
#include "objects/selected_object.h"
#include "sky_fixture.h"
#include "telescope/indi_server.h"
#include "telescope/link_harness.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;
using testing::EventLoopWatch;
using testing::PtyPeer;
using testing::SkyFixture;

// The offered ports are the four classic names followed by those found on the machine, in the
// order given. The box can also be edited, so a path in neither group is accepted as typed.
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
  // Data bits were not touched, so this value comes through from the settings the dialog was
  // opened with.
  EXPECT_EQ(r.dataBits, 8);
  EXPECT_EQ(r.stopBits, 2);

  d.SetDefaults();
  // The defaults replace every setting, including the port typed above and the speed and parity
  // passed in.
  EXPECT_TRUE(d.Result() == SerialSettings{});
}

// Nothing here calls the link directly to connect, read or stop. The test runs menu commands,
// clicks and keys, then lets the event loop turn until the animation timer has carried them out.
TEST(TelescopeControl, ConnectDriveAndReleaseThroughTheTimer) {
  EnsureApplication();
  SkyFixture f;
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  peer.onReceive = [](PtyPeer& p) {
    // The answer is given only while this single byte is all that has arrived, so the mount greets
    // once at the start of the connection.
    if (p.Received() == "\x06") p.Send("P");
    // The declination is split into two literals because a hexadecimal escape takes in every
    // hexadecimal digit that follows: written together, \xDF30 would be read as one oversized
    // character.
    if (p.Saw("#:GR##:GD#") && !p.Saw("#:GA#"))
      p.Send(
          "05:10.5#-00\xDF"
          "30#");
  };
  QTemporaryDir dir;
  // Starts as false so that the check after opening proves that the command itself switches real
  // time on.
  f.options.animationRealTime = false;
  f.options.animationAutomatic = true;  // Escape acts only then
  Animation animation(f.sky, f.options, f.view, f.state);
  Navigator navigator(f.sky, f.options, f.view, f.state);
  TelescopeControl control(f.sky, f.options, f.state, animation, nullptr);
  // Both links are needed: the animation passes its timer ticks to the control, and the navigator
  // passes it the Escape key.
  animation.telescope = &control;
  navigator.telescope = &control;
  std::vector<std::string> notices, errors;
  control.notify = [&](const std::string& t) { notices.push_back(t); };
  control.showError = [&](const std::string& t) { errors.push_back(t); };
  // Keeps the log inside the temporary folder. The folder is declared before the control and is
  // therefore destroyed after it.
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
  // The window is there as soon as the command returns, before the mount has answered. Connected()
  // turns true only later, while the event loop runs.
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
  // The speed boxes act as one choice, so choosing the guide speed clears the slew speed that was
  // set on opening.
  EXPECT_FALSE(control.window()->speedBox(lx200::kSlew)->isChecked());
  control.window()->showPositionBox()->setChecked(true);
  ASSERT_TRUE(loop.RunUntil([&] { return f.sky.telescope.positionRead; }, 5000));
  EXPECT_TRUE(peer.Saw("#:RG#"));
  // Brings the fields up to date now, so the texts checked next do not depend on when the window
  // last did so itself.
  control.window()->Refresh();
  EXPECT_EQ(control.window()->field(0)->text(), QStringLiteral("05h10.5'"));
  // The mount sent -00 degrees 30 minutes. The minus belongs to the whole angle and would be lost
  // if the degrees were handled as a plain integer, where -0 equals 0.
  EXPECT_EQ(control.window()->field(1)->text(), QStringLiteral("-00°30'"));

  // Escape stops the mount and keeps the clock running.
  navigator.KeyDown(vk::kEscape);
  // The mount is told to stop in all four directions, in this order and with nothing sent in
  // between.
  ASSERT_TRUE(loop.RunUntil([&] { return peer.Saw("#:Qn#:Qs#:Qe#:Qw#"); }, 3000));
  EXPECT_TRUE(animation.TimerActive());

  // Close: the next tick releases the port and the window.
  ASSERT_TRUE(table.Run(cmd::kCloseTelescope));
  ASSERT_TRUE(loop.RunUntil([&] { return control.window() == nullptr; }, 3000));
  // The link works on a worker of its own, which may still hold the port when the window goes.
  // Without this wait the next check could find the device open.
  control.link().WaitForWorker();
  EXPECT_FALSE(testing::ProcessHoldsOpen(peer.SlavePath()));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(table.Enabled(cmd::kOpenTelescope));
}

}  // namespace
}  // namespace orbisto

namespace orbisto {
namespace {

// Sync asks first, needs a selected object, and sends the LX200's target and
// "match" commands.
TEST(TelescopeControl, SyncsOnTheSelectedObjectAfterTheQuestion) {
  EnsureApplication();
  SkyFixture f;
  PtyPeer peer;
  ASSERT_TRUE(peer.Ok());
  peer.onReceive = [](PtyPeer& p) {
    if (p.Received() == "\x06") p.Send("P");
  };
  QTemporaryDir dir;
  Animation animation(f.sky, f.options, f.view, f.state);
  TelescopeControl control(f.sky, f.options, f.state, animation, nullptr);
  animation.telescope = &control;
  std::vector<std::string> notices, questions;
  bool answer = false;
  SelectedObject selected;
  // Replaces the message window. Opening the telescope already leaves a notice here, which is why
  // the check further down looks at the last one only.
  control.notify = [&](const std::string& t) { notices.push_back(t); };
  control.confirm = [&](const std::string& q) {
    questions.push_back(q);
    return answer;
  };
  // Hands out the address of the test's own object, so the changes made to it below are seen by
  // the next Sync command.
  control.selectedObject = [&] { return &selected; };
  control.link().logPath = dir.filePath(QStringLiteral("Telescope.log"));
  // Sets the port without going through a dialog. The kind of link stays at its default, the
  // LX200.
  control.configuration().serial.portName = peer.SlavePath().toStdString();
  CommandTable table(&f.sky, &f.state.animation, &f.options);
  control.RegisterCommands(table);
  // Sync stays disabled until a mount is connected.
  EXPECT_FALSE(table.Enabled(cmd::kSyncTelescope));
  ASSERT_TRUE(table.Run(cmd::kOpenTelescope));
  EventLoopWatch loop;
  ASSERT_TRUE(loop.RunUntil([&] { return control.Connected(); }, 5000));
  ASSERT_TRUE(table.Enabled(cmd::kSyncTelescope));

  // Nothing selected: said so, nothing asked.
  ASSERT_TRUE(table.Run(cmd::kSyncTelescope));
  EXPECT_EQ(notices.back(), Str(60802));
  EXPECT_TRUE(questions.empty());

  // Selected, but the answer is no: nothing sent.
  selected.marked = true;
  // Marks the place as a J2000 one, so it has to be brought to the date of the sky before it is
  // sent.
  selected.catalogueFrame = true;
  selected.rightAscension = 83.8221 * SkyState::degToRad;  // Betelgeuse-like, J2000
  selected.declination = 7.4071 * SkyState::degToRad;
  ASSERT_TRUE(table.Run(cmd::kSyncTelescope));
  ASSERT_EQ(questions.size(), 1u);
  // The question was asked this time, but a refusal must leave nothing waiting for the next tick.
  EXPECT_FALSE(control.link().SyncPending());

  // Yes: the next tick sends the object's place of date and the match.
  answer = true;
  ASSERT_TRUE(table.Run(cmd::kSyncTelescope));
  // No event has been handled since the command ran, so the request is still waiting here. It is
  // cleared once a tick has sent it, which is checked at the end.
  EXPECT_TRUE(control.link().SyncPending());
  ASSERT_TRUE(loop.RunUntil([&] { return peer.Saw("#:CM#"); }, 5000));
  const MountTarget t = TargetFromCatalogue(f.sky, selected.rightAscension, selected.declination);
  // The three commands must arrive as one unbroken run with the match last, since an LX200 matches
  // on the target that was set before it.
  const std::string expected = lx200::RightAscensionCommand(t.rightAscension) +
                               lx200::DeclinationCommand(t.declination) + "#:CM#";
  EXPECT_NE(peer.Received().find(expected), std::string::npos) << peer.Received();
  EXPECT_FALSE(control.link().SyncPending());
  ASSERT_TRUE(table.Run(cmd::kCloseTelescope));
}

// The first half needs no server and checks how the choice of link governs the fields. The second
// half reads a device list from a real INDI server and ends early as skipped where none is
// installed.
TEST(TelescopeConfigDialog, ChoosesTheLinkAndListsTheServersDevices) {
  EnsureApplication();
  TelescopeConfiguration current;
  current.indi.host = "127.0.0.1";
  current.indi.device = "Typed Mount";
  int serialAsked = 0;
  // The callback stands in for the serial dialog. What it writes into the settings must show up in
  // the result, since it returns true.
  TelescopeConfigDialog d(current, [&](SerialSettings& s) {
    ++serialAsked;
    s.portName = "/dev/ttyUSB1";
    return true;
  });
  EXPECT_TRUE(d.lx200Button()->isChecked());
  EXPECT_FALSE(d.hostEdit()->isEnabled());
  EXPECT_EQ(d.portBox()->value(), 7624);
  EXPECT_DOUBLE_EQ(d.thresholdBox()->value(), 1.0);
  QTest::mouseClick(d.serialButton(), Qt::LeftButton);
  EXPECT_EQ(serialAsked, 1);
  EXPECT_EQ(d.Result().serial.portName, "/dev/ttyUSB1");
  EXPECT_EQ(d.Result().kind, TelescopeConfiguration::kLx200);

  d.indiButton()->setChecked(true);
  EXPECT_TRUE(d.hostEdit()->isEnabled());
  d.thresholdBox()->setValue(2.5);
  TelescopeConfiguration r = d.Result();
  EXPECT_EQ(r.kind, TelescopeConfiguration::kIndi);
  // The device name given at the start is kept although no list has been read yet.
  EXPECT_EQ(r.indi.device, "Typed Mount");
  EXPECT_DOUBLE_EQ(r.followThresholdArcmin, 2.5);

  if (testing::IndiServer::Executable().isEmpty())
    GTEST_SKIP() << "indiserver not found (Debian package indi-bin): no device list to read";
  testing::IndiServer server;
  const std::string failure = server.Start({QStringLiteral("indi_simulator_telescope")});
  ASSERT_TRUE(failure.empty()) << failure;
  // The server picks its own port, so the dialog has to be told which one before it asks for
  // devices.
  d.portBox()->setValue(server.Port());
  d.ListDevices();
  EventLoopWatch loop;
  // The list is read in the background. Listing() turns false when the attempt ends, whether or
  // not it succeeded, so the checks that follow tell the two apart.
  ASSERT_TRUE(loop.RunUntil([&] { return !d.Listing(); }, 15000));
  EXPECT_GE(d.deviceBox()->findText(QStringLiteral("Telescope Simulator")), 0);
  EXPECT_TRUE(d.statusLabel()->text().isEmpty());
  d.deviceBox()->setCurrentText(QStringLiteral("Telescope Simulator"));
  EXPECT_EQ(d.Result().indi.device, "Telescope Simulator");
  EXPECT_EQ(d.Result().indi.port, server.Port());

  // A server gone: said under the list.
  server.Stop();
  // The port in the dialog is unchanged but nothing listens there now. The attempt must still come
  // to an end, this time with a text under the list.
  d.ListDevices();
  ASSERT_TRUE(loop.RunUntil([&] { return !d.Listing(); }, 15000));
  EXPECT_FALSE(d.statusLabel()->text().isEmpty());
}

}  // namespace
}  // namespace orbisto
