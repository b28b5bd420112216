// The telescope as the view sees it: the LX200 link and the INDI link (one of
// them in use, as the configuration chooses), the module window, the settings
// of the run and the commands of the Telescope menu.
// The animation timer calls the exchange at each tick and the release once the
// link has ended; Escape calls the stop-all.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "interaction/telescope_config_dialog.h"
#include "interaction/telescope_link.h"
#include "telescope/indi_link.h"
#include "telescope/lx200_link.h"
#include "telescope/serial_port.h"

class QWidget;

namespace orbisto {

struct SkyState;
struct DisplayOptions;
struct InteractionState;
struct SelectedObject;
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
  bool Connected() const override { return active_->Connected(); }
  bool ConnectionUnderway() const override { return !active_->Idle(); }
  void StopAllMotion() override { active_->StopAllMotion(); }
  // The marker keeps the position of the last exchange that read one until
  // the next exchange ends (it runs on the worker, after the tick's redraw).
  void MarkPositionNotRead() override {}
  void Exchange() override { active_->Exchange(); }
  void Release() override;

  // ---- commands ----------------------------------------------------------------
  void RegisterCommands(CommandTable& table);
  void ConfigureSerialPort();  // "Config...": LX200 or INDI
  void OpenConnection();       // "Open connection..."
  void CloseConnection();      // "Close connection"
  void ShowModule(bool show);  // "Show/Hide module"
  // "Sync on selected object": after a confirmation, the mount takes the
  // selected object as the place it points at.
  void Sync();

  // Wiring, replaceable by tests: the notice before connecting (OK box), the
  // error boxes, the configuration and serial dialogs, the question before a
  // sync, the selected object (none: nothing selected), the redraw.
  std::function<void(const std::string& text)> notify;
  std::function<void(const std::string& text)> showError;
  std::function<bool(TelescopeConfiguration& configuration)> askConfiguration;
  std::function<bool(SerialSettings& settings)> askSerialSettings;
  std::function<bool(const std::string& question)> confirm;
  std::function<const SelectedObject*()> selectedObject;
  std::function<void()> redraw;

  Lx200Link& link() { return link_; }
  IndiLink& indiLink() { return indi_; }
  // The link the configuration chose.
  MountLink& mount() { return *active_; }
  SerialSettings& settings() { return configuration_.serial; }
  TelescopeConfiguration& configuration() { return configuration_; }
  TelescopeWindow* window() const;

 private:
  SkyState& sky_;
  DisplayOptions& options_;
  InteractionState& state_;
  Animation& animation_;
  QWidget* parent_;
  TelescopeConfiguration configuration_;
  Lx200Link link_;
  IndiLink indi_;
  MountLink* active_ = &link_;
  QPointer<TelescopeWindow> window_;
};

}  // namespace orbisto
