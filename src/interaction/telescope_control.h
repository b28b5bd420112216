// The telescope as the view sees it: the LX200 link, its module window, the
// serial settings of the run and the five commands of the Telescope menu.
// The animation timer calls the exchange at each tick and the release once the
// link has ended; Escape calls the stop-all.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "interaction/telescope_link.h"
#include "telescope/lx200_link.h"
#include "telescope/serial_port.h"

class QWidget;

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct InteractionState;
class Animation;
class CommandTable;
class TelescopeWindow;

class TelescopeControl : public TelescopeLink {
 public:
  // parentWindow: the main window, parent of the module window and the boxes.
  TelescopeControl(SkyState& sky, DisplayOptions& options, InteractionState& state,
                   Animation& animation, QWidget* parentWindow);
  ~TelescopeControl() override;

  // ---- what the timer and Escape need ----------------------------------------
  bool Connected() const override { return link_.Connected(); }
  bool ConnectionUnderway() const override { return !link_.Idle(); }
  void StopAllMotion() override { link_.StopAllMotion(); }
  // The marker keeps the position of the last exchange that read one until
  // the next exchange ends (it runs on the worker, after the tick's redraw).
  void MarkPositionNotRead() override {}
  void Exchange() override { link_.Exchange(); }
  void Release() override;

  // ---- commands ----------------------------------------------------------------
  void RegisterCommands(CommandTable& table);
  void ConfigureSerialPort();  // "Config RS-232..."
  void OpenConnection();       // "Open connection LX200..."
  void CloseConnection();      // "Close connection LX200"
  void ShowModule(bool show);  // "Show/Hide LX200 module"

  // Wiring, replaceable by tests: the notice before connecting (OK box), the
  // error boxes, the serial dialog, the redraw of the chart.
  std::function<void(const std::string& text)> notify;
  std::function<void(const std::string& text)> showError;
  std::function<bool(SerialSettings& settings)> askSerialSettings;
  std::function<void()> redraw;

  Lx200Link& link() { return link_; }
  SerialSettings& settings() { return settings_; }
  TelescopeWindow* window() const;

 private:
  SkyState& sky_;
  DisplayOptions& options_;
  InteractionState& state_;
  Animation& animation_;
  QWidget* parent_;
  SerialSettings settings_;
  Lx200Link link_;
  QPointer<TelescopeWindow> window_;
};

}  // namespace orbisto
