// The animated sky: at each tick of the view's timer the observation time moves
// by a fixed step (forwards or backwards) or is read from the computer's clock,
// and the sky is recomputed and redrawn. The same timer drives the telescope
// link. Without "Automatic" and "Real time" each start command moves one step.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "objects/formatting.h"

namespace orbisto {

struct SkyState;
struct ViewGeometry;
struct InteractionState;
struct DisplayOptions;
class CommandTable;
class TelescopeLink;

// Days added per image: seconds/86400 + minutes/1440 + hours/24 + days.
double AnimationStepDays(const DisplayOptions& o);

class Animation : public QObject {
  Q_OBJECT

 public:
  Animation(SkyState& sky, DisplayOptions& options, ViewGeometry& view, InteractionState& state,
            QObject* parent = nullptr);

  // Wiring, set by the owner of the view.
  std::function<void()> recompute;  // ComputeSkyState of the view's sky
  std::function<void()> redraw;
  // The computer's clock as a UTC instant; real time shows it in the
  // observation's UT offset.
  std::function<std::int64_t()> utcClock;
  std::function<std::int64_t()> secondsNow;  // the clock the frame rate is measured on
  TelescopeLink* telescope = nullptr;

  // "Sky rotation" (inverted false) and "Inverted sky rotation" (true).
  void Start(bool inverted);
  void Stop();
  // One expiry of the timer.
  void Tick();
  // Escape: the timer stops; the caller clears the flags.
  void KillTimer();

  bool TimerActive() const { return timer_.isActive(); }
  int TimerPeriodMs() const { return timer_.interval(); }
  // An animation runs (the timer has ticked since it was started) ...
  bool Running() const;
  // ... and it is not in real time.
  bool AcceleratedRunning() const;

  // Sky rotation, Inverted sky rotation, Stop animation; Parameters opens the
  // dialog through openParameters.
  void RegisterCommands(CommandTable& table, std::function<void()> openParameters);

 private:
  bool TelescopeConnected() const;

  SkyState& sky_;
  DisplayOptions& options_;
  ViewGeometry& view_;
  InteractionState& state_;
  QTimer timer_;
};

}  // namespace orbisto
