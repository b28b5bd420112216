// What the link tests share: the one application object, an event loop that
// measures how long it was ever kept from running, a pseudo-terminal peer that
// the test scripts byte by byte, and the log file of a link.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/planetary_theory.h"
#include "core/sky_state.h"
#include "telescope/lx200_link.h"

namespace orbisto::testing {

// Fixed, well-separated places of the bodies: enough for the sky computation
// of a test that needs the clock and the frames but not the planets.
class FixedTheory : public PlanetaryTheory {
 public:
  double Tarvune(double, int body, int quantity) const override {
    if (quantity == kDistance) return body == kMoon ? 0.00257 : 1.0 + 0.5 * body;
    if (quantity == kLatitude) return 0.01 * body;
    return 0.6 * body + 0.1;
  }
};

inline void EnsureCoreApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "orbisto-telescope-tests";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}

// Runs the event loop until `done` or `limitMs`, with a 5 ms heartbeat timer;
// the longest interval between two heartbeats is how long the loop was ever
// held (by a blocking call on this thread, for instance).
class EventLoopWatch {
 public:
  EventLoopWatch() {
    EnsureCoreApplication();
    heartbeat_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat_, &QTimer::timeout, [this] {
      if (last_.isValid())
        longest_ = std::max(longest_, last_.restart());
      else
        last_.start();
    });
  }

  // True when `done` came true within the limit.
  bool RunUntil(const std::function<bool()>& done, int limitMs) {
    heartbeat_.start(5);
    last_.invalidate();
    QElapsedTimer t;
    t.start();
    bool ok = false;
    while (t.elapsed() < limitMs) {
      if (done()) {
        ok = true;
        break;
      }
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    heartbeat_.stop();
    return ok;
  }

  void Run(int ms) {
    RunUntil([] { return false; }, ms);
  }

  qint64 LongestStallMs() const { return longest_; }

 private:
  QTimer heartbeat_;
  QElapsedTimer last_;
  qint64 longest_ = 0;
};

// The far end of a pseudo-terminal: the link opens the slave side as its
// serial device, the test reads and answers on the master side from the
// event loop.
class PtyPeer {
 public:
  PtyPeer() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      slave_ = QString::fromLocal8Bit(::ptsname(master_));
      // Raw line: what the link writes arrives byte for byte.
      notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
    }
  }
  ~PtyPeer() { HangUp(); }

  bool Ok() const { return master_ >= 0 && !slave_.isEmpty(); }
  const QString& SlavePath() const { return slave_; }
  const std::string& Received() const { return received_; }

  // Called with everything received so far after each arrival.
  std::function<void(PtyPeer&)> onReceive;

  void Send(const std::string& bytes) {
    if (master_ >= 0) (void)!::write(master_, bytes.data(), bytes.size());
  }
  // The peer vanishes: the link's next read or write fails.
  void HangUp() {
    notifier_.reset();
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // True the first time `needle` appears at or after `from` in what arrived.
  bool Saw(const std::string& needle, size_t from = 0) const {
    return received_.find(needle, from) != std::string::npos;
  }

 private:
  void Drain() {
    char buf[512];
    ssize_t n;
    bool any = false;
    while (master_ >= 0 && (n = ::read(master_, buf, sizeof buf)) > 0) {
      received_.append(buf, static_cast<size_t>(n));
      any = true;
    }
    if (any && onReceive) onReceive(*this);
  }

  int master_ = -1;
  QString slave_;
  std::string received_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// True when this process still holds `path` open.
inline bool ProcessHoldsOpen(const QString& path) {
  const QString target =
      QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath();
  for (const QFileInfo& fd :
       QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
    if (fd.symLinkTarget() == target) return true;
  }
  return false;
}

inline std::string ReadFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace orbisto::testing
