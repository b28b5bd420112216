// What the view's timer and the Escape key need from the telescope link. The
// link itself (serial port, LX200 commands, module window) implements it; a
// view without a link passes none.
#pragma once

namespace orbisto {

class TelescopeLink {
 public:
  virtual ~TelescopeLink() = default;
  virtual bool Connected() const = 0;
  // A connection attempt is under way on the worker thread.
  virtual bool ConnectionUnderway() const = 0;
  // Escape: stop every motion of the mount (and log it).
  virtual void StopAllMotion() = 0;
  // Start of each tick: the position shown is not yet this tick's.
  virtual void MarkPositionNotRead() = 0;
  // Each tick while connected: the command exchange with the mount.
  virtual void Exchange() = 0;
  // Each tick while neither connected nor connecting: close what is still
  // open (port, module window, log).
  virtual void Release() = 0;
};

}  // namespace orbisto
