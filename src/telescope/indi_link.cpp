/*
 * Drives a telescope mount through an INDI server and lists the server's devices for a dialog.
 * IndiLink stays on its owner's thread and posts jobs to one worker thread, where IndiSession does
 * the blocking socket work and keeps the log. Each result returns as a queued call carrying its
 * attempt number, so an answer to a closed attempt is dropped. A link is opened, then exchanged
 * with repeatedly; each exchange sends the gathered requests and may bring back a position for the
 * shared sky state. The threads share the atomic cancel flag, and everything else crosses as
 * copies. IndiDeviceQuery works apart from this, with its own socket and timers.
 */
#include "telescope/indi_link.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "core/coordinates.h"
#include "core/sky_state.h"
#include "core/units.h"
#include "telescope/indi_protocol.h"

namespace orbisto {

namespace {

constexpr int kSliceMs = 20;  // how often a wait looks at the cancel flag
// Longest a Send blocks when the system does not take all the bytes at once; the cancel flag is
// not looked at during that time.
constexpr int kWriteLimitMs = 2000;
// Right ascension travels in hours and is kept in radians: 6 h becomes a quarter turn.
constexpr double kHoursToRad = units::kTwoPi / 24;

// kNoServer stands both for a server that never answered and for one lost while connecting; see
// Fail.
enum Outcome { kConnectedOutcome, kNoServer, kNoDevice, kNoMount, kCancelled };
// kTimedOut also covers a refused connection and, in Connect, a device that reports an alert.
enum class Wait { kMet, kTimedOut, kCancelled, kLost };

// EQUATORIAL_EOD_COORD is of date and EQUATORIAL_COORD is J2000. A driver may describe either;
// when it has both, the coordinates of date are used for reading and for sending.
const QString kConnection = QStringLiteral("CONNECTION");
const QString kEod = QStringLiteral("EQUATORIAL_EOD_COORD");
const QString kJ2000 = QStringLiteral("EQUATORIAL_COORD");
const QString kCoordSet = QStringLiteral("ON_COORD_SET");
const QString kHorizontal = QStringLiteral("HORIZONTAL_COORD");
const QString kSlewRate = QStringLiteral("TELESCOPE_SLEW_RATE");
const QString kTrackState = QStringLiteral("TELESCOPE_TRACK_STATE");

// "12h34m56s", "+45°30'15\"" and the horizon's "+45°30'", "123°45'".
std::string Sexagesimal(double value, bool hours, bool seconds, bool sign) {
  // Taken before rounding, so a small negative value keeps its sign: -0.001 degrees without
  // seconds prints as -00°00'.
  const bool negative = value < 0;
  const double unitsPerStep = seconds ? 3600 : 60;
  // The value is rounded once in its smallest unit and then split, so carries come out right:
  // 12h59m59.6s is 46799.6 s, rounds to 46800 and prints as 13h00m00s, never with 60 seconds.
  long long total = std::llround(std::abs(value) * unitsPerStep);
  // Rounding can reach a full day: 23h59m59.7s becomes 86400 s, which must wrap to 00h00m00s.
  if (hours) total %= 24LL * 3600;
  const long long whole = total / static_cast<long long>(unitsPerStep);
  const long long rest = total % static_cast<long long>(unitsPerStep);
  char buf[96];
  const char* s = sign ? (negative ? "-" : "+") : "";
  if (hours)
    std::snprintf(buf, sizeof buf, "%s%02lldh%02lldm%02llds", s, whole, rest / 60, rest % 60);
  else if (seconds)
    std::snprintf(buf, sizeof buf, "%s%02lld\u00b0%02lld'%02lld\"", s, whole, rest / 60, rest % 60);
  else
    std::snprintf(buf, sizeof buf, "%s%02lld\u00b0%02lld'", s, whole, rest);
  return buf;
}

}  // namespace

// ---- the worker's side ------------------------------------------------------------

// What one exchange asks of the mount.
struct IndiTick {
  // kNone and kNoSpeed mean that nothing is sent. Each target below counts only when its flag is
  // set.
  lx200::Motion motion = lx200::Motion::kNone;
  int speed = lx200::kNoSpeed;
  bool goTo = false;
  MountTarget target;
  bool sync = false;
  MountTarget syncTarget;
  bool readPosition = false;
};

// And what it brings back.
struct IndiLink::Reading {
  // When set, the caller closes the link and ignores the other fields.
  bool lost = false;
  // The right ascension and declination, in radians, hold a position only when this is set;
  // `horizontal` does the same for altitude and azimuth.
  bool read = false;
  bool ofDate = true;  // else J2000
  double rightAscension = 0, declination = 0;
  bool horizontal = false;
  double altitude = 0, azimuth = 0;
};

// Its socket is made in Connect, hence on the worker's thread, and a Qt socket may be used only on
// its own thread. For that reason IndiLink reaches every method through a posted job.
class IndiSession {
 public:
  explicit IndiSession(const std::atomic<bool>& cancel) : cancel_(cancel) {}

  struct Connection {
    int outcome = kCancelled;
    QDateTime clock;
  };

  // Blocks through three waits, each with its own limit: server reached, device listed, device
  // connected with its coordinates described. Then it sends the site and the clock. Every failure
  // leaves through Fail, which closes the socket and the log.
  Connection Connect(const QString& logPath, const IndiSettings& settings, const LinkSite& site,
                     const IndiTimeLimits& limits) {
    Connection c;
    Close();
    OpenLog(logPath);
    Log("\r\n" + std::string(71, '-') + "\r\nINDI " + settings.host + ":" +
        std::to_string(settings.port) + ", device \"" + settings.device + "\"\r\n");
    device_ = QString::fromStdString(settings.device);
    // A new reader starts with an empty store, so no property of an earlier connection can satisfy
    // the waits below.
    reader_ = std::make_unique<indi::StreamReader>();
    reader_->onMessage = [this](const QString& device, const QString& text) {
      Log("INDI : " + (device.isEmpty() ? std::string() : device.toStdString() + ": ") +
          text.toStdString() + "\r\n");
    };
    socket_ = std::make_unique<QTcpSocket>();
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] { Drain(); });
    socket_->connectToHost(QString::fromStdString(settings.host),
                           static_cast<quint16>(settings.port));
    // The last argument is false because a socket that is still connecting counts as Lost, which
    // would end this wait at once.
    Wait w = WaitFor([this] { return socket_->state() == QAbstractSocket::ConnectedState; },
                     limits.reachServer, false);
    if (w != Wait::kMet) return Fail(c, w, kNoServer, "(no INDI server answers.)");
    Log("(server reached.)\r\n");

    Send(indi::GetProperties(device_));
    w = WaitFor([this] { return Find(kConnection) != nullptr; }, limits.deviceKnown);
    if (w != Wait::kMet) return Fail(c, w, kNoDevice, "(the server does not list the device.)");

    const indi::Property* connection = Find(kConnection);
    // A device that another client has already connected is left as it is.
    if (!connection->SwitchOn(QStringLiteral("CONNECT")))
      Send(indi::NewSwitchVector(
          device_, kConnection,
          {{QStringLiteral("CONNECT"), true}, {QStringLiteral("DISCONNECT"), false}}));
    // Connected, and the coordinates it takes are described.
    w = WaitFor(
        [this] {
          const indi::Property* p = Find(kConnection);
          // An alert ends the wait early instead of using up the limit. Otherwise CONNECT being on
          // is not enough: the state must have left busy and one of the two coordinate properties
          // must have arrived, since the exchanges depend on it.
          return (p != nullptr && p->state == indi::State::kAlert) ||
                 (p != nullptr && p->SwitchOn(QStringLiteral("CONNECT")) &&
                  p->state != indi::State::kBusy && (Find(kEod) || Find(kJ2000)));
        },
        limits.deviceConnected);
    // Both ways of meeting the wait need the property, so Find is not null here. The alert is
    // turned into a time-out so that Fail reports the mount and not the server.
    if (w == Wait::kMet && Find(kConnection)->state == indi::State::kAlert) w = Wait::kTimedOut;
    if (w != Wait::kMet) return Fail(c, w, kNoMount, "(the device does not connect.)");

    // The site: longitude east positive, 0..360, as INDI has it.
    double east = -site.longitude * units::kRadToDeg;
    // The site's longitude is west positive: 75 degrees west gives -75, then 285. fmod keeps the
    // sign, hence the added turn.
    east = std::fmod(east, 360.0);
    if (east < 0) east += 360.0;
    Send(indi::NewNumberVector(device_, QStringLiteral("GEOGRAPHIC_COORD"),
                               {{QStringLiteral("LAT"), site.latitude * units::kRadToDeg},
                                {QStringLiteral("LONG"), east},
                                {QStringLiteral("ELEV"), site.elevation}}));
    // The clock: the computer's UTC, with the observation's offset.
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    Send(indi::NewTextVector(
        device_, QStringLiteral("TIME_UTC"),
        {{QStringLiteral("UTC"), utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
         {QStringLiteral("OFFSET"), QString::number(site.timeZoneHours, 'g', 6)}}));
    // Send reports no failure, so one look at the socket after the last message stands for all of
    // them.
    if (Lost()) return Fail(c, Wait::kLost, kNoServer, "(server lost.)");
    Log("(connection OK.)\r\n");
    // The same instant shifted by the offset, so its date and time fields read as the site's local
    // time: 5.5 hours adds 19800 s.
    c.clock = utc.addSecs(static_cast<qint64>(std::lround(site.timeZoneHours * 3600.0)));
    c.outcome = kConnectedOutcome;
    return c;
  }

  IndiLink::Reading Exchange(const IndiTick& t) {
    IndiLink::Reading r;
    if (!socket_ || Lost()) {
      r.lost = true;
      return r;
    }
    // Nothing is asked or awaited for the position: the driver reports changes by itself, and this
    // takes in what has arrived so far.
    Drain();
    if (t.motion != lx200::Motion::kNone) SendMotion(t.motion);
    if (t.speed != lx200::kNoSpeed) SendSpeed(t.speed);
    // A sync goes before a go-to of the same exchange, so that the mount knows where it is before
    // it sets off. The go-to then sets its own action, which is why RestoreCoordSet is needed only
    // after a sync alone.
    if (t.sync) SendCoordinates(QStringLiteral("SYNC"), t.syncTarget);
    if (t.goTo) SendCoordinates(QStringLiteral("TRACK"), t.target);
    if (t.sync && !t.goTo) RestoreCoordSet();
    // A device that the server has withdrawn has no coordinate property left, and that counts as
    // lost even while the socket is up. Past this test one of the two exists, so `eq` below cannot
    // stay null.
    if (Lost() || (!Find(kEod) && !Find(kJ2000))) {
      Log("(INDI server or device lost.)\r\n");
      r.lost = true;
      return r;
    }
    if (!t.readPosition) return r;
    const indi::Property* eq = Find(kEod);
    r.ofDate = eq != nullptr;
    if (!eq) eq = Find(kJ2000);
    const std::optional<double> ra = eq->Number(QStringLiteral("RA"));
    const std::optional<double> dec = eq->Number(QStringLiteral("DEC"));
    // A missing number or a declination beyond the pole leaves `read` false; the exchange still
    // succeeds, without a position.
    if (ra && dec && std::abs(*dec) <= 90) {
      r.read = true;
      r.rightAscension = NormalizeAngle(*ra * kHoursToRad);
      r.declination = *dec * units::kDegToRad;
    }
    if (const indi::Property* hz = Find(kHorizontal)) {
      const std::optional<double> alt = hz->Number(QStringLiteral("ALT"));
      const std::optional<double> az = hz->Number(QStringLiteral("AZ"));
      if (alt && az) {
        r.horizontal = true;
        r.altitude = *alt * units::kDegToRad;
        r.azimuth = *az * units::kDegToRad;
      }
    }
    return r;
  }

  void StopAll() {
    if (!socket_ || Lost()) return;
    SendMotion(lx200::Motion::kStop);
  }

  void Release() {
    Close();
    CloseLog();
  }

 private:
  const indi::Property* Find(const QString& name) const {
    return reader_ ? reader_->Store().Find(device_, name) : nullptr;
  }

  bool Lost() const { return !socket_ || socket_->state() != QAbstractSocket::ConnectedState; }

  // Signals are cut before the abort, so that closing cannot call back into Drain. Dropping the
  // reader also forgets every property. Calling this with nothing open is harmless.
  void Close() {
    if (socket_) {
      socket_->disconnect();
      socket_->abort();
    }
    socket_.reset();
    reader_.reset();
  }

  // A cancel outranks the given outcome, and a lost server replaces it by kNoServer. The reason
  // goes to the log before the log is closed.
  Connection Fail(Connection& c, Wait w, int outcome, const std::string& why) {
    if (w == Wait::kCancelled) {
      Log("(cancelled.)\r\n");
      c.outcome = kCancelled;
    } else {
      Log(w == Wait::kLost ? "(server lost.)\r\n" : why + "\r\n");
      c.outcome = w == Wait::kLost ? kNoServer : outcome;
    }
    Close();
    CloseLog();
    return c;
  }

  // Waits until `done`, the time limit, a cancel or (when connected) the
  // loss of the server, reading what arrives meanwhile.
  template <class F>
  Wait WaitFor(F done, int ms, bool needConnection = true) {
    QElapsedTimer t;
    t.start();
    while (true) {
      // What has arrived is read and `done` is asked before the cancel, the loss and the limit are
      // looked at, so an answer that came with the last slice still counts.
      Drain();
      if (done()) return Wait::kMet;
      if (cancel_.load()) return Wait::kCancelled;
      if (needConnection && Lost()) return Wait::kLost;
      if (!needConnection && socket_->state() == QAbstractSocket::UnconnectedState &&
          socket_->error() != QAbstractSocket::UnknownSocketError)
        return Wait::kTimedOut;  // refused or unreachable: no use waiting
      const qint64 left = ms - t.elapsed();
      if (left <= 0) return Wait::kTimedOut;
      // Cut to the time left, so the limit is not overrun: with 7 ms left it waits 7, not 20.
      const int slice = static_cast<int>(std::min<qint64>(left, kSliceMs));
      if (socket_->state() == QAbstractSocket::ConnectedState)
        socket_->waitForReadyRead(slice);
      else if (!socket_->waitForConnected(slice))
        QThread::msleep(socket_->state() == QAbstractSocket::UnconnectedState ? slice : 0);
    }
  }

  // Called by the waits and exchanges, and by readyRead while the worker's event loop is idle. A
  // stream that cannot be parsed is logged once, not at each arrival.
  void Drain() {
    if (!socket_ || !reader_) return;
    const QByteArray bytes = socket_->readAll();
    if (!bytes.isEmpty() && !reader_->Feed(bytes) && !malformedLogged_) {
      malformedLogged_ = true;
      Log("(the server's stream is not INDI XML.)\r\n");
    }
  }

  // Gives no result: callers look at Lost afterwards. flush hands over what the system takes now,
  // and the wait is for a remainder.
  void Send(const QByteArray& xml) {
    if (!socket_) return;
    Log("Orbisto : " + xml.toStdString());
    socket_->write(xml);
    socket_->flush();
    if (socket_->bytesToWrite() > 0) socket_->waitForBytesWritten(kWriteLimitMs);
  }

  void SendMotion(lx200::Motion m) {
    const QString ns = QStringLiteral("TELESCOPE_MOTION_NS"),
                  we = QStringLiteral("TELESCOPE_MOTION_WE");
    const QString n = QStringLiteral("MOTION_NORTH"), s = QStringLiteral("MOTION_SOUTH");
    const QString w = QStringLiteral("MOTION_WEST"), e = QStringLiteral("MOTION_EAST");
    // Both switches of an axis are always named, so starting one direction turns the opposite one
    // off: south sends north off and south on. The other axis is left alone. A stop clears both
    // axes and then aborts, which also ends a slew to coordinates.
    switch (m) {
      case lx200::Motion::kNorth:
      case lx200::Motion::kSouth:
        Send(indi::NewSwitchVector(
            device_, ns, {{n, m == lx200::Motion::kNorth}, {s, m == lx200::Motion::kSouth}}));
        break;
      case lx200::Motion::kEast:
      case lx200::Motion::kWest:
        Send(indi::NewSwitchVector(
            device_, we, {{w, m == lx200::Motion::kWest}, {e, m == lx200::Motion::kEast}}));
        break;
      case lx200::Motion::kStop:
        Send(indi::NewSwitchVector(device_, ns, {{n, false}, {s, false}}));
        Send(indi::NewSwitchVector(device_, we, {{w, false}, {e, false}}));
        Send(indi::NewSwitchVector(device_, QStringLiteral("TELESCOPE_ABORT_MOTION"),
                                   {{QStringLiteral("ABORT"), true}}));
        break;
      case lx200::Motion::kNone:
        break;
    }
  }

  // Guide, centre, find and slew: the first, two middle and last of the
  // driver's rates, however many it has.
  void SendSpeed(int speed) {
    const indi::Property* rates = Find(kSlewRate);
    if (!rates || rates->elements.empty() || speed < 1 || speed > 4) return;
    const size_t n = rates->elements.size();
    // Spreads speeds 1 to 4 evenly over the rates: ten rates give indexes 0, 3, 6 and 9; two give
    // 0, 0, 1 and 1; a single rate gives 0 each time.
    const size_t k = static_cast<size_t>(std::lround((speed - 1) * (n - 1) / 3.0));
    Send(indi::NewSwitchVector(device_, kSlewRate, {{rates->elements[k].name, true}}));
  }

  // What the next coordinates mean (TRACK: go there and track; SYNC: you are
  // there), then the coordinates in the frame the driver takes.
  void SendCoordinates(const QString& action, const MountTarget& t) {
    const indi::Property* set = Find(kCoordSet);
    QString a = action;
    // Some drivers offer no TRACK; SLEW is then the nearest action. The comparison below still
    // uses `action`, so tracking is turned on in that case too.
    if (set && !set->Find(a) && a == u"TRACK") a = QStringLiteral("SLEW");
    if (set && set->Find(a)) Send(indi::NewSwitchVector(device_, kCoordSet, {{a, true}}));
    // A followed object stays in the eyepiece only while the mount tracks:
    // turned on before the slew, so that the mount tracks from its start.
    const indi::Property* tracking = Find(kTrackState);
    if (action == u"TRACK" && tracking && tracking->Find(QStringLiteral("TRACK_ON")) &&
        !tracking->SwitchOn(QStringLiteral("TRACK_ON")))
      Send(indi::NewSwitchVector(device_, kTrackState, {{QStringLiteral("TRACK_ON"), true}}));
    // The frame follows the property the driver has, so the target must carry its coordinates in
    // both.
    const bool ofDate = Find(kEod) != nullptr;
    const double ra = ofDate ? t.rightAscension : t.rightAscensionJ2000;
    const double dec = ofDate ? t.declination : t.declinationJ2000;
    Send(indi::NewNumberVector(device_, ofDate ? kEod : kJ2000,
                               {{QStringLiteral("RA"), NormalizeAngle(ra) / kHoursToRad},
                                {QStringLiteral("DEC"), dec * units::kRadToDeg}}));
  }

  // After a sync the next coordinates are a go-to again.
  void RestoreCoordSet() {
    const indi::Property* set = Find(kCoordSet);
    if (!set) return;
    // The first of the two that the driver offers is sent and the loop ends there.
    for (const QString& a : {QStringLiteral("TRACK"), QStringLiteral("SLEW")})
      if (set->Find(a)) {
        Send(indi::NewSwitchVector(device_, kCoordSet, {{a, true}}));
        return;
      }
  }

  void OpenLog(const QString& path) {
    CloseLog();
    if (path.isEmpty()) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto f = std::make_unique<QFile>(path);
    // A log that cannot be opened, like an empty path, leaves log_ null; Log then does nothing and
    // the connection goes on without it.
    if (!f->open(QIODevice::ReadWrite | QIODevice::Append)) return;
    if (f->size() > kLogSizeLimit) f->resize(0);
    log_ = std::move(f);
  }

  void CloseLog() { log_.reset(); }

  // The log stays bounded while it grows: past the limit it starts again.
  void Log(const std::string& text) {
    if (!log_ || text.empty()) return;
    if (log_->size() > kLogSizeLimit) log_->resize(0);
    log_->write(text.data(), static_cast<qint64>(text.size()));
    log_->flush();
  }

  // IndiLink's flag, set from the window's side and read by WaitFor between slices.
  const std::atomic<bool>& cancel_;
  std::unique_ptr<QTcpSocket> socket_;
  std::unique_ptr<indi::StreamReader> reader_;
  std::unique_ptr<QFile> log_;
  QString device_;
  bool malformedLogged_ = false;
};

// ---- the window's side ------------------------------------------------------------

IndiLink::IndiLink(SkyState& sky, QObject* parent)
    : QObject(parent), sky_(sky), session_(std::make_unique<IndiSession>(cancel_)) {
  thread_.setObjectName(QStringLiteral("indi"));
  // Jobs run in the thread this object lives in. It has no parent, since Qt does not move an
  // object that has one, so the destructor deletes it.
  workerContext_ = new QObject;
  workerContext_->moveToThread(&thread_);
  thread_.start();
}

IndiLink::~IndiLink() {
  // Set first, so that an attempt in its waits gives up within about a slice instead of holding
  // the destructor for its whole limit.
  cancel_ = true;
  Post([s = session_.get()] { s->Release(); });
  thread_.quit();
  // Jobs hold bare pointers to this object and its session, so the thread must have ended before
  // either is destroyed.
  thread_.wait();
  delete workerContext_;
}

// Jobs run one at a time in the order posted, which is why the session needs no lock.
void IndiLink::Post(std::function<void()> job) {
  QMetaObject::invokeMethod(workerContext_, std::move(job), Qt::QueuedConnection);
}

// Returns once every job posted earlier has run. Their results are queued to the owner's thread
// and may still be undelivered. Called from the worker itself, it would wait forever.
void IndiLink::WaitForWorker() {
  QMetaObject::invokeMethod(
      workerContext_, [] {}, Qt::BlockingQueuedConnection);
}

bool IndiLink::OpenConnection(const IndiSettings& settings) {
  if (connected_ || !idle_) return false;
  idle_ = false;
  // Identifies this attempt. If it is number 3 and the link is closed, attempt_ becomes 4 and the
  // late result of 3 is ignored.
  const int attempt = ++attempt_;
  ResetRequests();
  for (std::string& t : texts_) t.clear();
  // Copied here, because the worker must not read the sky state while the window's side changes
  // it.
  const LinkSite site{sky_.latitude, sky_.longitude, sky_.timeZoneHours, sky_.observerAltitude};
  Post([this, s = session_.get(), log = logPath, settings, site, attempt, l = limits] {
    // Cleared in the job, not before posting: a cancelled attempt may still be running, and
    // clearing the flag earlier could let it carry on.
    cancel_ = false;
    const IndiSession::Connection c = s->Connect(log, settings, site, l);
    QMetaObject::invokeMethod(
        this,
        [this, c, attempt] {
          if (attempt == attempt_) ConnectionEnded(c.outcome, c.clock);
        },
        Qt::QueuedConnection);
  });
  if (changed) changed();
  return true;
}

void IndiLink::ConnectionEnded(int outcome, const QDateTime& clock) {
  if (idle_) return;
  idle_ = true;
  connected_ = outcome == kConnectedOutcome;
  sky_.telescope.connected = connected_;
  if (connected_) {
    // The mount was given the computer's clock: the observation follows it.
    sky_.year = clock.date().year();
    sky_.month = clock.date().month();
    sky_.day = clock.date().day();
    sky_.hour = clock.time().hour();
    sky_.minute = clock.time().minute();
    sky_.second = clock.time().second();
  } else if (showMessage && outcome != kCancelled) {
    showMessage(outcome == kNoServer   ? kNoServerMessage
                : outcome == kNoDevice ? kNoDeviceMessage
                                       : kNoMountMessage);
  }
  if (changed) changed();
}

void IndiLink::CloseConnection() {
  // Makes every answer still on its way out of date. The socket is left to the worker: Release
  // closes it, or the next Connect does.
  ++attempt_;
  if (!idle_) cancel_ = true;
  connected_ = false;
  idle_ = true;
  // The answer to a running exchange will now be dropped, so ExchangeEnded cannot clear this flag;
  // left set, it would block all exchanges of the next connection.
  exchanging_ = false;
  sky_.telescope.connected = false;
  sky_.telescope.positionRead = false;
  if (changed) changed();
}

void IndiLink::Release() {
  idle_ = true;
  Post([s = session_.get()] { s->Release(); });
}

void IndiLink::Exchange() {
  // One exchange at a time: while it runs, requests gather and go out with the next, and a slow
  // server cannot build up a queue.
  if (!connected_ || exchanging_) return;
  IndiTick t;
  t.motion = motion_;
  t.speed = speed_;
  // Taken and cleared together, so each request is sent once.
  motion_ = lx200::Motion::kNone;
  speed_ = lx200::kNoSpeed;
  if (syncPending_) {
    t.sync = true;
    t.syncTarget = sync_;
    syncPending_ = false;
  }
  t.goTo = follow_.Due(sky_, &t.target);
  t.readPosition = showPosition_;
  exchanging_ = true;
  Post([this, s = session_.get(), t, attempt = attempt_] {
    const Reading r = s->Exchange(t);
    QMetaObject::invokeMethod(
        this,
        [this, r, attempt] {
          if (attempt == attempt_) ExchangeEnded(r);
        },
        Qt::QueuedConnection);
  });
}

void IndiLink::ExchangeEnded(const Reading& r) {
  exchanging_ = false;
  if (!connected_) return;
  if (r.lost) {
    // Closed before the message is shown, so that whatever runs meanwhile finds the link down.
    CloseConnection();
    if (showMessage) showMessage(kLostMessage);
    return;
  }
  // The marker shows the position of the last exchange that read one.
  sky_.telescope.positionRead = r.read;
  // Without a position the marker flag is off, but the coordinates and texts keep their last
  // values.
  if (r.read) {
    double ra = r.rightAscension, dec = r.declination;
    // Converted in place: the sky state holds the telescope in coordinates of date, whichever
    // frame the driver uses.
    if (!r.ofDate) J2000ToApparent(sky_, ra, dec);
    sky_.telescope.rightAscension = ra;
    sky_.telescope.declination = dec;
    UpdateTelescopeMark(sky_);
    texts_[0] = Sexagesimal(sky_.telescope.rightAscension / kHoursToRad, true, true, false);
    texts_[1] = Sexagesimal(sky_.telescope.declination * units::kRadToDeg, false, true, true);
    // The mount's own horizontal position is preferred for the texts; without one, the sky state's
    // is shown.
    const double alt = r.horizontal ? r.altitude : sky_.telescope.altitude;
    const double az = r.horizontal ? r.azimuth : sky_.telescope.azimuth;
    texts_[2] = Sexagesimal(alt * units::kRadToDeg, false, false, true);
    texts_[3] = Sexagesimal(NormalizeAngle(az) * units::kRadToDeg, false, false, false);
  }
  if (changed) changed();
}

void IndiLink::StopAllMotion() {
  if (!connected_) return;
  // Posted at once, not left for the next exchange, though it still waits for a job already
  // running.
  Post([s = session_.get()] { s->StopAll(); });
}

// ---- the device list of the configuration dialog -------------------------------------

struct IndiDeviceQuery::Private {
  QTcpSocket socket;
  indi::StreamReader reader;
  QTimer limit;
  QTimer settle;  // the list is taken once the server has been quiet a moment
  // Lets the caller tell a server with no devices from one that never answered.
  bool reached = false;
  bool finished = false;
  std::function<void(const QStringList&, bool)> done;
};

IndiDeviceQuery::IndiDeviceQuery(const QString& host, int port, int limitMs,
                                 std::function<void(const QStringList&, bool)> done,
                                 QObject* parent)
    : QObject(parent), d_(std::make_unique<Private>()) {
  d_->done = std::move(done);
  d_->limit.setSingleShot(true);
  d_->settle.setSingleShot(true);
  connect(&d_->limit, &QTimer::timeout, this, &IndiDeviceQuery::Finish);
  connect(&d_->settle, &QTimer::timeout, this, &IndiDeviceQuery::Finish);
  connect(&d_->socket, &QTcpSocket::connected, this, [this] {
    d_->reached = true;
    d_->socket.write(indi::GetProperties());
  });
  connect(&d_->socket, &QTcpSocket::readyRead, this, [this] {
    d_->reader.Feed(d_->socket.readAll());
    // Each arrival restarts the 300 ms: data at 0, 200 and 450 ms ends the query at 750. The other
    // timer bounds a server that never goes quiet.
    d_->settle.start(300);
  });
  connect(&d_->socket, &QTcpSocket::errorOccurred, this, &IndiDeviceQuery::Finish);
  d_->limit.start(limitMs);
  d_->socket.connectToHost(host, static_cast<quint16>(port));
}

IndiDeviceQuery::~IndiDeviceQuery() {
  // Keeps the closing of the socket from calling Finish on an object being destroyed; `done` is
  // then not called.
  if (d_) d_->socket.disconnect(this);
}

void IndiDeviceQuery::Finish() {
  // Either timer or a socket error can lead here, and the first one wins, so `done` is called at
  // most once. After an error or the limit, the list holds what had arrived by then.
  if (d_->finished) return;
  d_->finished = true;
  d_->limit.stop();
  d_->settle.stop();
  QStringList telescopes, others;
  const indi::PropertyStore& store = d_->reader.Store();
  for (const QString& device : store.Devices()) {
    // DRIVER_INFO's DRIVER_INTERFACE: bit 0 is the telescope interface.
    const indi::Property* info = store.Find(device, QStringLiteral("DRIVER_INFO"));
    const std::optional<double> interface =
        info ? info->Number(QStringLiteral("DRIVER_INTERFACE")) : std::nullopt;
    // An interface value of 5 has bit 0 set and is a telescope; 4 is not. A device with either
    // coordinate property counts as one even when its driver information is missing.
    const bool telescope = (interface && (static_cast<long long>(*interface) & 1) != 0) ||
                           store.Find(device, kEod) != nullptr ||
                           store.Find(device, kJ2000) != nullptr;
    (telescope ? telescopes : others).append(device);
  }
  d_->socket.abort();
  // Telescopes come first, each group in the store's order; devices not recognised as telescopes
  // are still offered.
  if (d_->done) d_->done(telescopes + others, d_->reached);
}

}  // namespace orbisto
