// The telescope through an INDI server: any mount INDI drives, on this
// computer or on one at the telescope, reached over TCP with INDI's XML
// protocol. It connects the chosen device, gives it the site and the clock
// (GEOGRAPHIC_COORD, TIME_UTC), slews it (ON_COORD_SET TRACK, then
// EQUATORIAL_EOD_COORD, or EQUATORIAL_COORD in J2000 for a driver that only
// has that), syncs it (ON_COORD_SET SYNC), moves it (TELESCOPE_MOTION_NS/WE,
// TELESCOPE_SLEW_RATE), stops it (TELESCOPE_ABORT_MOTION) and reads where it
// points for the chart's marker.
//
// The socket, the server's property store and the log belong to one worker
// thread, as the LX200 link's port does: the window only hands it jobs and
// takes back their outcomes through its event queue. Between jobs the worker's
// own event loop keeps reading what the server pushes, so an exchange takes
// the last position the server reported and never waits for one. Every wait
// of the connection has a time limit and gives way to a cancel.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>

#include "telescope/lx200_link.h"
#include "telescope/mount_link.h"

namespace orbisto {

struct SkyState;

struct IndiSettings {
  std::string host = "localhost";
  int port = 7624;
  std::string device = "Telescope Simulator";
  bool operator==(const IndiSettings&) const = default;
};

// Time limits of the connection, milliseconds.
struct IndiTimeLimits {
  int reachServer = 5000;       // TCP connection
  int deviceKnown = 5000;       // the device's properties listed
  int deviceConnected = 20000;  // the driver has connected its mount
};

class IndiSession;

class IndiLink : public QObject, public MountLink {
  Q_OBJECT

 public:
  // Messages for the window to show (string-table numbers).
  static constexpr int kNoServerMessage = 60810;  // no INDI server at the address
  static constexpr int kNoDeviceMessage = 60811;  // the server does not know the device
  static constexpr int kNoMountMessage = 60812;   // the driver does not connect its mount
  static constexpr int kLostMessage = 60813;      // the server went away

  explicit IndiLink(SkyState& sky, QObject* parent = nullptr);
  ~IndiLink() override;

  bool Connected() const override { return connected_; }
  bool Idle() const override { return idle_; }
  bool ExchangeUnderway() const override { return exchanging_; }
  const std::string& PositionText(int i) const override { return texts_[i]; }

  // Where the log is written (set before opening; default: the state folder).
  QString logPath = DefaultTelescopeLogPath();
  IndiTimeLimits limits;

  // Starts the connection on the worker. False (and nothing done) while
  // connected or while an attempt is under way.
  bool OpenConnection(const IndiSettings& settings);
  void CloseConnection() override;
  void Exchange() override;
  void StopAllMotion() override;
  void Release() override;
  void WaitForWorker() override;

 private:
  friend class IndiSession;
  struct Reading;
  void Post(std::function<void()> job);
  void ConnectionEnded(int outcome, const QDateTime& clock);
  void ExchangeEnded(const Reading& r);

  SkyState& sky_;
  QThread thread_;
  QObject* workerContext_ = nullptr;      // lives in thread_
  std::unique_ptr<IndiSession> session_;  // used on thread_ only
  std::atomic<bool> cancel_{false};
  int attempt_ = 0;

  bool connected_ = false;
  bool idle_ = true;
  bool exchanging_ = false;
  std::string texts_[4];
};

// The devices an INDI server lists, for the configuration dialog: asked in the
// background (the window keeps running), answered through `done` on the
// caller's thread within `limitMs`. Telescopes first (their DRIVER_INTERFACE
// says so), then the other devices; empty when the server cannot be reached.
class IndiDeviceQuery : public QObject {
  Q_OBJECT

 public:
  IndiDeviceQuery(const QString& host, int port, int limitMs,
                  std::function<void(const QStringList& devices, bool reached)> done,
                  QObject* parent = nullptr);
  ~IndiDeviceQuery() override;

 private:
  void Finish();
  struct Private;
  std::unique_ptr<Private> d_;
};

}  // namespace orbisto
