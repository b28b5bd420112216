#include "telescope/lx200_link.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cmath>
#include <cstdio>

#include "core/coordinates.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

constexpr int kFirstAnswerWaitMs = 2000;  // after the first ACK
constexpr int kAckRetries = 4;
constexpr int kRetryHalfWaitMs = 500;  // before and after each look
constexpr int kResponseDelayMs = 100;  // before collecting the replies of a tick
constexpr int kPositionWaitMs = 2 * kResponseDelayMs;
constexpr int kReadCapacity = 499;  // of a cleared 500-byte buffer
constexpr int kSliceMs = 20;        // how often a wait looks at the cancel flag
constexpr std::string_view kToMount = "\r\nOrbisto : ";

enum Outcome { kConnectedOutcome, kPortFailed, kNoAnswer, kCancelled };

}  // namespace

QString DefaultTelescopeLogPath() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
  QString dir = QStandardPaths::writableLocation(QStandardPaths::StateLocation);
#else
  // The XDG state folder, which this Qt does not name yet.
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.local/state";
  QString dir = base;
  if (!QCoreApplication::organizationName().isEmpty())
    dir += "/" + QCoreApplication::organizationName();
  if (!QCoreApplication::applicationName().isEmpty())
    dir += "/" + QCoreApplication::applicationName();
#endif
  return dir + QStringLiteral("/Telescope.log");
}

// ---- the worker's side ------------------------------------------------------

class Lx200Session {
 public:
  explicit Lx200Session(const std::atomic<bool>& cancel) : cancel_(cancel) {}

  struct Connection {
    int outcome = kCancelled;
    QDateTime clock;
  };

  struct ExchangeResult {
    bool lost = false;
    bool read = false;
    lx200::EquatorialReading equatorial;
    lx200::HorizontalReading horizontal;
  };

  Connection Connect(const QString& logPath, const SerialSettings& settings, const LinkSite& site) {
    Connection c;
    OpenLog(logPath);
    std::string sep = "\r\n" + std::string(71, '-') + "\r\n";
    Log(sep);
    char version[64];
    std::snprintf(version, sizeof version, "Debug LX200 version %4.4f\r\n\r\n", kLinkLogVersion);
    Log(version);

    if (!port_.Open(DevicePathFor(settings.portName), settings)) {
      Log("Error, impossible to open serial port.\r\n\r\n");
      CloseLog();
      c.outcome = kPortFailed;
      return c;
    }
    Log("Open serial port.\n\r\n");
    Log("Orbisto : ");
    SendAck();
    if (!Wait(kFirstAnswerWaitMs)) return Abandon(c);
    for (int i = 0; i < kAckRetries && port_.BytesWaiting() == 0; ++i) {
      SendAck();
      if (!Wait(kRetryHalfWaitMs)) return Abandon(c);
      if (port_.BytesWaiting() > 0) break;
      if (!Wait(kRetryHalfWaitMs)) return Abandon(c);
    }
    if (port_.BytesWaiting() == 0 && !port_.Lost()) {
      // Silent to ACK: a bridge or clone that still answers a position query
      // is a telescope too.
      Send(lx200::kQueryRightAscension);
      if (!WaitForFields(1, kRetryHalfWaitMs)) return Abandon(c);
    }
    const std::string answer = ReadWaiting();
    Log("\r\nLX200 : ");
    Log(answer);
    if (answer.empty()) {
      Log("\r\n(impossible to connect.)");
      CloseLog();
      port_.Close();
      c.outcome = port_.Lost() ? kPortFailed : kNoAnswer;
      return c;
    }
    Log("\r\n(connection OK.)\r\n\r\n");
    Log("Orbisto : ");
    // The computer's clock read as a UTC instant and expressed in the
    // observation's UT offset, the offset the mount is given with it: then
    // the mount's UT is right whatever time zone the computer is set to.
    c.clock = QDateTime::currentDateTimeUtc().addSecs(
        static_cast<qint64>(std::lround(site.timeZoneHours * 3600.0)));
    const QDate d = c.clock.date();
    const QTime t = c.clock.time();
    const std::string commands[] = {lx200::LatitudeCommand(site.latitude),
                                    lx200::LongitudeCommand(site.longitude),
                                    lx200::UtOffsetCommand(site.timeZoneHours),
                                    lx200::LocalTimeCommand(t.hour(), t.minute(), t.second()),
                                    lx200::DateCommand(d.month(), d.day(), d.year())};
    for (const std::string& cmd : commands) Send(cmd, cmd);
    if (port_.Lost()) return Lost(c);
    c.outcome = kConnectedOutcome;
    return c;
  }

  ExchangeResult Exchange(const std::vector<lx200::CommandStep>& steps, bool readPosition) {
    ExchangeResult r;
    for (const lx200::CommandStep& s : steps) Send(s.log, s.send);
    QElapsedTimer sent;
    sent.start();
    if (!Wait(kResponseDelayMs - static_cast<int>(sent.elapsed()))) return LostExchange(r);
    Log("\r\nLX200 (VMT) : ");
    Log(ReadWaiting());
    if (readPosition) {
      const std::string eq = Query(lx200::kQueryEquatorial);
      r.equatorial = lx200::ParseEquatorialReply(eq);
      r.read = r.equatorial.valid;
      const std::string hz = Query(lx200::kQueryHorizontal);
      r.horizontal = lx200::ParseHorizontalReply(hz);
    }
    if (port_.Lost()) return LostExchange(r);
    return r;
  }

  void StopAll() { Send(lx200::kStopAll); }

  void Release() {
    port_.Close();
    CloseLog();
  }

  bool PortOpen() const { return port_.IsOpen(); }

 private:
  Connection Abandon(Connection& c) {
    if (port_.Lost()) return Lost(c);
    port_.Close();
    CloseLog();
    c.outcome = kCancelled;
    return c;
  }

  Connection Lost(Connection& c) {
    Log("\r\nError, serial port lost.\r\n\r\n");
    port_.Close();
    CloseLog();
    c.outcome = kPortFailed;
    return c;
  }

  ExchangeResult LostExchange(ExchangeResult& r) {
    if (port_.Lost()) {
      Log("\r\nError, serial port lost.\r\n\r\n");
      r.lost = true;
    }
    r.read = false;
    return r;
  }

  // A position query (the tick's read has just emptied the queue): send,
  // wait for both fields of the reply or the time limit, read.
  std::string Query(std::string_view command) {
    Send(command);
    WaitForFields(2, kPositionWaitMs);
    const std::string reply = ReadWaiting();
    Log("\r\nLX200 : ");
    Log(reply);
    return reply;
  }

  void SendAck() {
    port_.Write(std::string_view(&lx200::kAck, 1));
    Log("*");
  }

  // Logs `log` (the command as the log shows it), then writes the bytes.
  void Send(std::string_view log, std::string_view bytes) {
    Log(log);
    port_.Write(bytes);
  }

  void Send(std::string_view command) {
    Send(std::string(kToMount) + std::string(command), command);
  }

  std::string ReadWaiting() {
    char buffer[kReadCapacity + 1] = {};
    const int n = port_.Read(buffer, kReadCapacity);
    return std::string(buffer, static_cast<size_t>(n));
  }

  // Waits `ms` (the whole time: the dialogue's pauses), collecting what
  // arrives. False when cancelled or the device went away.
  bool Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (true) {
      if (cancel_.load() || port_.Lost()) return false;
      const qint64 left = ms - t.elapsed();
      if (left <= 0) return true;
      Pause(static_cast<int>(std::min<qint64>(left, kSliceMs)));
    }
  }

  // Waits until `fields` '#'-ended fields have arrived or `ms` have passed,
  // so that a reply split over several reads is taken whole. False when
  // cancelled or the device went away.
  bool WaitForFields(int fields, int ms) {
    QElapsedTimer t;
    t.start();
    while (true) {
      if (cancel_.load() || port_.Lost()) return false;
      port_.BytesWaiting();
      if (lx200::CompleteFields(port_.Peek()) >= fields) return true;
      const qint64 left = ms - t.elapsed();
      if (left <= 0) return true;
      Pause(static_cast<int>(std::min<qint64>(left, kSliceMs)));
    }
  }

  void Pause(int ms) {
    QElapsedTimer t;
    t.start();
    if (!port_.IsOpen() || !port_.WaitForBytes(ms)) {
      const qint64 left = ms - t.elapsed();
      if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
    }
  }

  void OpenLog(const QString& path) {
    CloseLog();
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::ReadWrite | QIODevice::Append)) return;
    if (f->size() > kLogSizeLimit) f->resize(0);
    log_ = std::move(f);
  }

  void CloseLog() { log_.reset(); }

  void Log(std::string_view text) {
    if (!log_ || text.empty()) return;
    log_->write(text.data(), static_cast<qint64>(text.size()));
    log_->flush();
  }

  const std::atomic<bool>& cancel_;
  SerialPort port_;
  std::unique_ptr<QFile> log_;
};

// ---- the window's side ------------------------------------------------------

Lx200Link::Lx200Link(SkyState& sky, QObject* parent)
    : QObject(parent), sky_(sky), session_(std::make_unique<Lx200Session>(cancel_)) {
  thread_.setObjectName(QStringLiteral("telescope"));
  workerContext_ = new QObject;
  workerContext_->moveToThread(&thread_);
  thread_.start();
}

Lx200Link::~Lx200Link() {
  cancel_ = true;
  Post([s = session_.get()] { s->Release(); });
  thread_.quit();
  thread_.wait();
  delete workerContext_;  // its thread has ended
}

void Lx200Link::Post(std::function<void()> job) {
  QMetaObject::invokeMethod(workerContext_, std::move(job), Qt::QueuedConnection);
}

void Lx200Link::WaitForWorker() {
  QMetaObject::invokeMethod(
      workerContext_, [] {}, Qt::BlockingQueuedConnection);
}

bool Lx200Link::OpenConnection(const SerialSettings& settings) {
  if (connected_ || !idle_) return false;
  idle_ = false;
  const int attempt = ++attempt_;
  // The module window opens with Slew asked and the position reads off.
  motion_ = lx200::Motion::kNone;
  speed_ = lx200::kSlew;
  showPosition_ = false;
  goToSent_ = false;
  const LinkSite site{sky_.latitude, sky_.longitude, sky_.timeZoneHours};
  const QString log = logPath;
  Post([this, s = session_.get(), log, settings, site, attempt] {
    // A previous attempt, abandoned, has ended before this job starts.
    cancel_ = false;
    const Lx200Session::Connection c = s->Connect(log, settings, site);
    const QDate d = c.clock.date();
    const QTime t = c.clock.time();
    QMetaObject::invokeMethod(
        this,
        [this, c, d, t, attempt] {
          if (attempt != attempt_) return;  // an abandoned attempt
          ConnectionEnded(c.outcome, d.year(), d.month(), d.day(), t.hour(), t.minute(),
                          t.second());
        },
        Qt::QueuedConnection);
  });
  if (changed) changed();
  return true;
}

void Lx200Link::ConnectionEnded(int outcome, int year, int month, int day, int hour, int minute,
                                int second) {
  if (idle_) return;  // closed while the attempt ran
  idle_ = true;
  connected_ = outcome == kConnectedOutcome;
  sky_.telescope.connected = connected_;
  if (connected_) {
    // The mount was given the computer's clock: the observation follows it.
    sky_.year = year;
    sky_.month = month;
    sky_.day = day;
    sky_.hour = hour;
    sky_.minute = minute;
    sky_.second = second;
  } else if (showMessage) {
    if (outcome == kPortFailed)
      showMessage(kPortErrorMessage);
    else if (outcome == kNoAnswer)
      showMessage(kNoAnswerMessage);
  }
  if (changed) changed();
}

void Lx200Link::CloseConnection() {
  // Whatever the worker still reports of this connection no longer counts.
  ++attempt_;
  if (!idle_) cancel_ = true;
  connected_ = false;
  idle_ = true;
  exchanging_ = false;
  sky_.telescope.connected = false;
  sky_.telescope.positionRead = false;
  if (changed) changed();
}

void Lx200Link::Release() {
  idle_ = true;
  Post([s = session_.get()] { s->Release(); });
}

void Lx200Link::GoToTarget(const SkyState& sky, double* ra, double* dec) {
  *ra = sky.followRightAscension;
  *dec = sky.followDeclination;
  if (sky.followedObject == -1) J2000ToApparent(sky, *ra, *dec);
}

void Lx200Link::Exchange() {
  if (!connected_ || exchanging_) return;
  lx200::TickRequests r;
  r.motion = motion_;
  r.speed = speed_;
  motion_ = lx200::Motion::kNone;
  speed_ = lx200::kNoSpeed;
  if (!sky_.followOn) {
    goToSent_ = false;
  } else if (!goToSent_) {
    r.goTo = true;
    GoToTarget(sky_, &r.rightAscension, &r.declination);
    goToSent_ = true;
  }
  exchanging_ = true;
  const bool read = showPosition_;
  Post([this, s = session_.get(), steps = lx200::TickCommands(r), read, attempt = attempt_] {
    const Lx200Session::ExchangeResult x = s->Exchange(steps, read);
    QMetaObject::invokeMethod(
        this,
        [this, x, attempt] {
          if (attempt == attempt_) ExchangeEnded(x.lost, x.read, x.equatorial, x.horizontal);
        },
        Qt::QueuedConnection);
  });
}

void Lx200Link::ExchangeEnded(bool lost, bool read, const lx200::EquatorialReading& eq,
                              const lx200::HorizontalReading& hz) {
  exchanging_ = false;
  if (!connected_) return;  // closed meanwhile
  if (lost) {
    LinkLost();
    return;
  }
  // The marker shows the position of the last exchange that read one.
  sky_.telescope.positionRead = read;
  if (read) {
    sky_.telescope.rightAscension = eq.rightAscension;
    sky_.telescope.declination = eq.declination;
    UpdateTelescopeMark(sky_);
  }
  if (showPosition_) {
    texts_[0] = eq.rightAscensionText;
    texts_[1] = eq.declinationText;
    texts_[2] = hz.altitudeText;
    texts_[3] = hz.azimuthText;
  }
  if (changed) changed();
}

void Lx200Link::LinkLost() {
  CloseConnection();
  if (showMessage) showMessage(kPortErrorMessage);
}

void Lx200Link::StopAllMotion() {
  if (!connected_) return;
  Post([s = session_.get()] { s->StopAll(); });
}

}  // namespace orbisto
