// The internet commands with a local server and everything that would reach
// the user or the system replaced: messages and opened addresses are listed.
#pragma once

#include <QTemporaryDir>
#include <QUrl>
#include <string>
#include <vector>

#include "interaction/internet_commands.h"
#include "interaction/sky_fixture.h"
#include "net/local_http_server.h"

namespace orbisto::testing {

struct InternetHarness {
  struct App {
    App() { EnsureApplication(); }
  } app;  // before the server, whose sockets need the event loop
  SkyFixture f;
  test::LocalHttpServer server;
  NetSettings settings;
  QTemporaryDir folder;
  InternetCommands commands{f.sky, f.view, "/nonexistent"};
  std::vector<NetMessage> messages;
  std::vector<QUrl> opened;
  bool ended = false;

  InternetHarness() {
    commands.updatesFolder = folder.path().toStdString();
    commands.readSettings = [this] { return settings; };
    commands.showMessage = [this](const NetMessage& m) { messages.push_back(m); };
    commands.openUrl = [this](const QUrl& u) {
      opened.push_back(u);
      return true;
    };
    QObject::connect(&commands, &InternetCommands::transferEnded, [this] { ended = true; });
  }

  // Starts a command that reaches the server and waits for its end.
  template <typename Start>
  void RunToEnd(Start start) {
    ended = false;
    start();
    test::RunUntil([this] { return ended; });
  }

  std::string Opened(std::size_t i) const {
    return opened.at(i).toString(QUrl::FullyEncoded).toStdString();
  }
};

}  // namespace orbisto::testing
