// A real INDI server for the link tests: Debian's indiserver with the drivers
// asked for, on a free port of 127.0.0.1, with a private HOME (the drivers keep
// their settings there) and a private local socket; stopped at the end
// whatever happens. Its properties are read and set with indi_getprop and
// indi_setprop, as an observer would check them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <optional>
#include <string>

#include "link_harness.h"

namespace orbisto::testing {

// A TCP port on the loopback address that nobody listens on now.
inline int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

inline bool LoopbackAccepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

template <class F>
bool Poll(F done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < limitMs) {
    if (done()) return true;
    QThread::msleep(100);
  }
  return false;
}

class IndiServer {
 public:
  static QString Executable() {
    return QStandardPaths::findExecutable(QStringLiteral("indiserver"));
  }

  ~IndiServer() { Stop(); }

  // Starts the server with the drivers and waits until it listens. An empty
  // text when it runs; else what went wrong.
  std::string Start(const QStringList& drivers) {
    if (!home_.isValid()) return "no temporary folder";
    port_ = FreeLoopbackPort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_.path());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(home_.filePath(QStringLiteral("indiserver.log")));
    process_.start(Executable(),
                   QStringList{QStringLiteral("-p"), QString::number(port_), QStringLiteral("-u"),
                               home_.filePath(QStringLiteral("indiserver"))} +
                       drivers);
    if (!process_.waitForStarted(5000)) return "indiserver did not start";
    if (!Poll([&] { return process_.state() != QProcess::Running || LoopbackAccepts(port_); },
              20000) ||
        process_.state() != QProcess::Running)
      return "indiserver did not listen on port " + std::to_string(port_) + ":\n" + Log();
    return {};
  }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

  // The server dies at once (as a crash or a pulled cable would end it).
  void Kill() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
    process_.waitForFinished(3000);
  }

  int Port() const { return port_; }
  std::string Log() const { return ReadFile(home_.filePath(QStringLiteral("indiserver.log"))); }

  std::optional<std::string> GetProp(const std::string& name) const {
    QProcess p;
    p.start(QStringLiteral("indi_getprop"),
            {QStringLiteral("-1"), QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-h"),
             QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
             QString::fromStdString(name)});
    if (!p.waitForFinished(5000) || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput().trimmed().toStdString();
  }

  double NumberProp(const std::string& name) const {
    const std::optional<std::string> v = GetProp(name);
    if (!v) return std::nan("");
    try {
      return std::stod(*v);
    } catch (...) {
      return std::nan("");
    }
  }

 private:
  QTemporaryDir home_;
  QProcess process_;
  int port_ = 0;
};

}  // namespace orbisto::testing
