// What the module window and the Telescope menu need of a mount link, whichever
// way it talks to the mount: the LX200 serial link or an INDI server. A link
// does its waiting on a worker thread of its own and reports back through the
// window's event queue; nothing here blocks.
#pragma once

#include <functional>
#include <string>

#include "telescope/lx200_protocol.h"
#include "telescope/mount_target.h"

namespace orbisto {

class MountLink {
 public:
  virtual ~MountLink() = default;

  // Wiring: a message box for a failure (string-table number), and a redraw
  // when a position arrives or the link state changes.
  std::function<void(int stringId)> showMessage;
  std::function<void()> changed;

  // ---- state -------------------------------------------------------------
  virtual bool Connected() const = 0;
  // No connection attempt is under way.
  virtual bool Idle() const = 0;
  // The worker still runs the previous exchange.
  virtual bool ExchangeUnderway() const = 0;
  // The four texts of the module window: RA, Dec, altitude, azimuth.
  virtual const std::string& PositionText(int i) const = 0;

  // ---- module window requests, consumed by the next exchange --------------
  // Each button replaces the request of the previous one.
  void RequestMotion(lx200::Motion m) { motion_ = m; }
  void RequestSpeed(int speed) { speed_ = speed; }
  void SetShowPosition(bool on) { showPosition_ = on; }
  bool ShowPosition() const { return showPosition_; }
  lx200::Motion PendingMotion() const { return motion_; }
  int PendingSpeed() const { return speed_; }
  // Tell the mount at the next exchange that it points at `target`.
  void RequestSync(const MountTarget& target) {
    sync_ = target;
    syncPending_ = true;
  }
  bool SyncPending() const { return syncPending_; }

  // The go-to of the follow, and when it is sent again.
  FollowGoTo& follow() { return follow_; }
  bool GoToSent() const { return follow_.Sent(); }

  // ---- commands ------------------------------------------------------------
  virtual void CloseConnection() = 0;
  // Each tick while connected.
  virtual void Exchange() = 0;
  // Escape: stop every motion.
  virtual void StopAllMotion() = 0;
  // Each tick while neither connected nor connecting: closes what is open.
  virtual void Release() = 0;
  // Blocks until the worker has finished every job handed to it (tests).
  virtual void WaitForWorker() = 0;

 protected:
  // The window's requests as an opening finds them.
  void ResetRequests() {
    motion_ = lx200::Motion::kNone;
    speed_ = lx200::kSlew;
    showPosition_ = false;
    syncPending_ = false;
    follow_.Reset();
  }

  lx200::Motion motion_ = lx200::Motion::kNone;
  int speed_ = lx200::kSlew;
  bool showPosition_ = false;
  bool syncPending_ = false;
  MountTarget sync_;
  FollowGoTo follow_;
};

}  // namespace orbisto
