// The LX200 telescope link: the connection routine (ACK, then the site, the
// UT offset, the local time and the date), the exchange of each animation
// tick (motions and speeds asked in the module window, the go-to of a new
// follow, the position read back), the stop-all of Escape and the byte log.
//
// The serial port and the log belong to one worker thread. The window thread
// only hands it jobs and takes back their outcomes through its event queue, so
// the waits of the LX200 dialogue (2 s after the ACK, 0.1 s before reading the
// replies, 0.2 s for a position) never hold the window. A mount that keeps
// silent, answers garbage or vanishes ends its job within the same limits.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "telescope/lx200_protocol.h"
#include "telescope/mount_link.h"
#include "telescope/serial_port.h"

namespace orbisto {

struct SkyState;

// The program's version as the log header writes it.
inline constexpr double kLinkLogVersion = 1.031;
// A log longer than this is emptied at the next connection, and emptied
// again whenever a write would take it past this.
inline constexpr qint64 kLogSizeLimit = 100000;

// Where the log lives: the application's state folder.
QString DefaultTelescopeLogPath();

// The site and clock commands, from the sky state of the observation.
struct LinkSite {
  double latitude = 0;       // radians, north positive
  double longitude = 0;      // radians, west positive
  double timeZoneHours = 0;  // UT = local - timeZoneHours
  double elevation = 0;      // metres above sea level
};

class Lx200Session;

class Lx200Link : public QObject, public MountLink {
  Q_OBJECT

 public:
  // Messages for the window to show (string-table numbers).
  static constexpr int kPortErrorMessage = 1078;  // "Error, impossible to communicate ..."
  static constexpr int kNoAnswerMessage = 1079;   // "No answer from telescope !"

  explicit Lx200Link(SkyState& sky, QObject* parent = nullptr);
  ~Lx200Link() override;

  // ---- state -------------------------------------------------------------
  bool Connected() const override { return connected_; }
  bool Idle() const override { return idle_; }
  bool ExchangeUnderway() const override { return exchanging_; }
  const std::string& PositionText(int i) const override { return texts_[i]; }
  // Where the log is written (set before opening; default: the state folder).
  QString logPath = DefaultTelescopeLogPath();

  // ---- commands ------------------------------------------------------------
  // Starts the connection routine on the worker with the serial settings and
  // the site of the sky state. False (and nothing done) while connected or
  // while an attempt is under way.
  bool OpenConnection(const SerialSettings& settings);
  // Connected cleared, idle set; an attempt under way is abandoned. The next
  // tick's release closes the port and the log.
  void CloseConnection() override;
  // Each tick while connected: the motions, the speed, the sync and the
  // go-to of the follow, then (when asked) the position read back. A tick that comes while the
  // worker still runs the previous exchange is skipped; its requests wait.
  void Exchange() override;
  // Escape: stop every motion (sent and logged).
  void StopAllMotion() override;
  // Each tick while neither connected nor connecting: closes the port and
  // the log on the worker.
  void Release() override;
  // The go-to of the current follow: the target in coordinates of the date
  // (FollowedTarget).
  static void GoToTarget(const SkyState& sky, double* rightAscension, double* declination);

  // Blocks until the worker has finished every job handed to it (tests).
  void WaitForWorker() override;

 private:
  void Post(std::function<void()> job);
  void ConnectionEnded(int outcome, int year, int month, int day, int hour, int minute, int second);
  void ExchangeEnded(bool lost, bool read, const lx200::EquatorialReading& eq,
                     const lx200::HorizontalReading& hz);
  void LinkLost();

  SkyState& sky_;
  QThread thread_;
  QObject* workerContext_ = nullptr;       // lives in thread_
  std::unique_ptr<Lx200Session> session_;  // used on thread_ only
  std::atomic<bool> cancel_{false};        // set here, cleared by the worker at a new attempt
  int attempt_ = 0;                        // the connection attempt whose outcome counts

  bool connected_ = false;
  bool idle_ = true;
  bool exchanging_ = false;
  std::string texts_[4];
};

}  // namespace orbisto
