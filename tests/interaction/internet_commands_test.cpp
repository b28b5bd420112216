// The update check, the pages opened for the user, the progress window and
// the survey dialog, with the opener and the message boxes replaced.
#include "interaction/internet_commands.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "core/string_table.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/download_window.h"
#include "interaction/internet_harness.h"
#include "interaction/sky_fixture.h"
#include "net/local_http_server.h"
#include "net/web_requests.h"

namespace orbisto {
namespace {

using testing::EnsureApplication;
using testing::SkyFixture;

// Puts the local server and scripted answers behind the command object. The questions a user would
// answer are callbacks here, so no dialog waits for input. `choice` starts empty, which stands for
// an update dialog left without an answer; a test that wants a page opened must set it first.
struct Commands : testing::InternetHarness {
  std::vector<std::string> offers;
  std::optional<int> choice;

  Commands() {
    settings.homeServer = server.base();
    // One base address ends in a slash and the next does not. The addresses expected in the page
    // test have exactly one slash after the port in both cases.
    settings.weatherServer = "http://127.0.0.1:9/";
    settings.satelliteServer = "http://127.0.0.1:9";
    settings.mailAddress = "observer@example.org";
    commands.askUpdate = [this](const std::string& offer) {
      // The callback reads `choice` through `this` when it is called, so a test can change the
      // answer between two checks on the same object.
      offers.push_back(offer);
      return choice;
    };
    commands.askTimeZone = [] {
      return std::optional<std::string>(
          "(gmt+1) algeria, angola, cameroon, chad, congo, gabon, niger, nigeria, tunisia");
    };
    commands.askYesNo = [](const std::string&) { return true; };
  }

  void CheckForUpdate() {
    RunToEnd([this] { commands.CheckForUpdate(); });
  }
};

TEST(UpdateCheck, OffersANewerVersionAndOnlyOpensPages) {
  Commands c;
  c.server.Set(
      "/english/version.html",
      test::Route(200, "text/html", "<html><body>Last version1.0400b/ 2026</body></html>"));
  // Answer 1 leads to the installer's address and answer 2 to the download page. Both are only
  // handed to the opener, so each check adds one entry to `opened`.
  c.choice = 1;
  c.CheckForUpdate();
  ASSERT_EQ(c.offers.size(), 1u);
  EXPECT_EQ(c.offers[0], "The version 1.0400 (revision b) of Orbisto is available.");
  c.choice = 2;
  c.CheckForUpdate();
  ASSERT_EQ(c.opened.size(), 2u);
  EXPECT_EQ(c.Opened(0), c.server.base() + "/english/updateorbisto.exe");
  EXPECT_EQ(c.Opened(1), c.server.base() + "/english/download.html");
  EXPECT_TRUE(c.messages.empty());

  // 1.031b does not count as newer than the running version: the user gets a message and `offers`
  // stays at two.
  c.server.Set("/english/version.html", test::Route(200, "text/html", "version1.031b/"));
  c.CheckForUpdate();
  ASSERT_EQ(c.messages.size(), 1u);
  EXPECT_EQ(c.messages[0].text, "You have the last version of Orbisto.");

  // An HTTP error is reported like a failed connection, and the body "gone" is not searched for a
  // version.
  c.server.Set("/english/version.html", test::Route(404, "text/html", "gone"));
  c.CheckForUpdate();
  ASSERT_EQ(c.messages.size(), 2u);
  EXPECT_EQ(c.messages[1].text, "Impossible to connect !");
  EXPECT_EQ(c.messages[1].caption, "Error !  Orbisto 1.0");
  EXPECT_EQ(c.offers.size(), 2u);
}

TEST(WebPages, EveryAddressOrASayingThatItIsNotSet) {
  Commands c;
  c.f.sky.latitude = 48.85 * std::numbers::pi / 180;
  // Longitude is kept positive to the west, so -2.35 degrees lies east of Greenwich and the
  // satellite address must carry lng=2.3500.
  c.f.sky.longitude = -2.35 * std::numbers::pi / 180;
  c.commands.OpenHomePage();
  c.commands.OpenWeather();
  c.commands.OpenSatellites();
  c.commands.OpenIridiumFlares();
  c.commands.WriteToAuthors();
  ASSERT_EQ(c.opened.size(), 5u);
  EXPECT_EQ(c.Opened(0), c.server.base() + "/english");
  EXPECT_EQ(c.Opened(1), "http://127.0.0.1:9/www/meteo.html");
  // `rfind(text, 0) == 0` tests for a prefix, which leaves the altitude and the parameters after
  // it free.
  EXPECT_EQ(c.Opened(2).rfind("http://127.0.0.1:9/allsats.asp?lat=48.8500&lng=2.3500&alt=", 0), 0u)
      << c.Opened(2);
  // The sign turns round in the address: the zone gmt+1 becomes UCTm1.
  EXPECT_NE(c.Opened(2).find("&TZ=UCTm1&"), std::string::npos);
  EXPECT_EQ(c.Opened(3).rfind("http://127.0.0.1:9/iridium.asp?lat=48.8500", 0), 0u);
  EXPECT_EQ(c.Opened(4), "mailto:observer@example.org");
  EXPECT_TRUE(c.messages.empty());

  // The home server is empty until the project has one.
  c.settings = NetSettings{};
  EXPECT_TRUE(c.settings.homeServer.empty());
  c.opened.clear();
  c.commands.OpenHomePage();
  // No waiting is needed here: with no home server the check ends in a message before any request,
  // as the request count of 0 below confirms.
  c.commands.CheckForUpdate();
  c.commands.WriteToAuthors();
  c.commands.OpenWeather();
  EXPECT_TRUE(c.opened.empty());
  ASSERT_EQ(c.messages.size(), 4u);
  EXPECT_NE(c.messages[0].text.find("Internet/homeServer"), std::string::npos);
  EXPECT_NE(c.messages[1].text.find("Internet/homeServer"), std::string::npos);
  EXPECT_NE(c.messages[2].text.find("Internet/mailAddress"), std::string::npos);
  EXPECT_NE(c.messages[3].text.find("Internet/weatherServer"), std::string::npos);
  EXPECT_EQ(c.server.Requests("/english/version.html"), 0);

  // A time zone that is not in the list opens nothing.
  c.settings.satelliteServer = "http://127.0.0.1:9";
  // With the satellite server set again, only the unknown zone can stop the command.
  c.commands.askTimeZone = [] { return std::optional<std::string>("Atlantis"); };
  c.commands.OpenSatellites();
  EXPECT_TRUE(c.opened.empty());
}

TEST(InternetCommands, OneTransferAtATime) {
  Commands c;
  CommandTable table(&c.f.sky, &c.f.state.animation, &c.f.options);
  c.commands.Register(table);
  c.server.Set("/english/version.html",
               test::Route(200, "text/html", QByteArray(1400, 'x'), 200, 50));
  // Called directly, not through the helper that runs to the end, because the checks below need
  // the transfer still under way.
  c.commands.CheckForUpdate();
  EXPECT_TRUE(c.commands.Busy());
  EXPECT_FALSE(table.Enabled(cmd::kUpdateComets));
  EXPECT_FALSE(table.Enabled(cmd::kDssServer));
  // Opening the home page only passes on an address, so it stays available during a transfer.
  EXPECT_TRUE(table.Enabled(cmd::kHomePage));
  test::RunUntil([&] { return c.ended; });
  EXPECT_FALSE(c.commands.Busy());
  EXPECT_TRUE(table.Enabled(cmd::kUpdateComets));
}

TEST(InternetCommands, StopInTheProgressWindowKeepsTheOldElements) {
  Commands c;
  QTemporaryDir& folder = c.folder;
  c.settings.elementServer = c.server.base();
  QFile old(folder.path() + "/cometes2.dat");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old comets\n");
  old.close();
  // Three records in memory stand for the elements already loaded; a stopped download must leave
  // them as well as the file.
  c.f.sky.comets.assign(3, CometRecord{});
  std::string list;
  // 400 lines of 122 bytes make 48800 bytes, enough for the transfer to be caught halfway.
  for (int i = 0; i < 400; ++i) list += std::string(121, '1') + "\n";
  c.server.Set(kCometListPath,
               test::Route(200, "text/plain", QByteArray::fromStdString(list), 1000, 30));
  c.commands.UpdateElements(ElementListKind::kComets);
  ASSERT_NE(c.commands.progressWindow(), nullptr);
  // Stop is pressed only once data has arrived, so the test covers an interrupted download and not
  // one that never began.
  test::RunUntil([&] { return c.commands.progress().kilobytes > 0; });
  QPushButton* stop = c.commands.progressWindow()->findChild<QPushButton*>();
  ASSERT_NE(stop, nullptr);
  QTest::mouseClick(stop, Qt::LeftButton);
  test::RunUntil([&] { return c.ended; });
  ASSERT_EQ(c.messages.size(), 1u);
  EXPECT_NE(c.messages[0].text.find("The download was stopped"), std::string::npos);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old comets\n");
  // The old list is the only file left, so no partial download stays beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(c.f.sky.comets.size(), 3u);
}

TEST(DownloadWindow, LinesAndStop) {
  // The percentage is capped: 244 of 200 would be 122 %, but the line says 100.
  EXPECT_EQ(KilobytesLine(244, 200), "244 kilobytes retrieved   (100 %)   ");
  EXPECT_EQ(KilobytesLine(50, 200), "50 kilobytes retrieved   (25 %)   ");
  // A total of 0 means the size is unknown, so the percentage is left out.
  EXPECT_EQ(KilobytesLine(7, 0), "7 kilobytes retrieved    ");

  EnsureApplication();
  DownloadProgress progress;
  progress.status = "Download picture...";
  bool stopped = false;
  // On the heap because the window deletes itself after Stop; a local object would be destroyed
  // twice.
  auto* window = new DownloadWindow(progress);
  window->onStop = [&] { stopped = true; };
  window->show();
  QApplication::processEvents();
  window->repaint();
  EXPECT_TRUE(progress.shown);
  EXPECT_EQ(window->windowTitle(), "Downloading in progress...");
  QPushButton* stop = window->findChild<QPushButton*>();
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->text(), "Stop");
  // A QPointer turns null when its object is destroyed, so the deletion can be checked without
  // touching freed memory.
  QPointer<DownloadWindow> alive(window);
  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(progress.done);
  // `deleteLater` only posts an event, and no event loop is running here to act on it, so it is
  // delivered by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST(DssDialog, NoInfraredFromTheStsciServer) {
  EnsureApplication();
  NetSettings settings;
  // Choices count from 1 and box rows from 0: server 1 is row 0, the STScI one.
  DssDialog dialog(DssChoice{1, 1}, settings);
  std::string refusal;
  dialog.showRefusal = [&](const std::string& text) { refusal = text; };
  EXPECT_EQ(dialog.serverBox()->itemText(0).toStdString(),
            settings.stsciServer + "        (STScI Baltimore)");
  dialog.typeBox()->setCurrentIndex(3);
  dialog.accept();
  EXPECT_EQ(refusal,
            "Attention, the " + settings.stsciServer + " server doesn't have infrared pictures");
  // A refusal leaves the dialog open and puts the type back to DSS1, so row 3 has to be chosen
  // again below.
  EXPECT_EQ(dialog.typeBox()->currentText(), "DSS1");
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.serverBox()->setCurrentIndex(1);
  dialog.typeBox()->setCurrentIndex(3);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Result().server, kEsoServer);
  EXPECT_EQ(dialog.Result().survey, kDss2Infrared);
}

TEST(InternetDialogs, TimeZoneAndUpdateChoices) {
  EnsureApplication();
  TimeZoneDialog zones;
  EXPECT_EQ(zones.box()->count(), kTimeZoneCount);
  EXPECT_EQ(zones.Text(), TimeZoneName(kDefaultTimeZoneRow));
  // Typed text need not select a row of the box, so the zone is looked up from the text itself.
  zones.box()->setEditText("(GMT+2) Egypt");
  EXPECT_EQ(FindTimeZoneRow(zones.Text()), 33);

  UpdateDialog update("The version 1.0400 (revision b) of Orbisto is available.");
  EXPECT_EQ(update.windowTitle(), "Update Orbisto...");
  // Untouched, the dialog answers 1, the choice that opens the installer.
  EXPECT_EQ(update.Choice(), 1);
}

}  // namespace
}  // namespace orbisto
