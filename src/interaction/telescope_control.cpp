#include "interaction/telescope_control.h"

#include <QMessageBox>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "interaction/serial_dialog.h"
#include "interaction/telescope_window.h"

namespace orbisto {

namespace {

constexpr int kWillInitialise =
    1077;  // "Attention, Orbisto will try to initialize your telescope. ..."
constexpr int kInfoCaption = 1027;   // "Orbisto 1.0"
constexpr int kErrorCaption = 1001;  // "Error !  Orbisto 1.0"

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A box that does not hold the event loop: the link's failures arrive from
// its worker while the chart keeps running.
void OpenBox(QWidget* parent, QMessageBox::Icon icon, int caption, const std::string& text) {
  auto* box = new QMessageBox(icon, Q(Str(caption)), Q(text), QMessageBox::Ok, parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

}  // namespace

TelescopeControl::TelescopeControl(SkyState& sky, DisplayOptions& options, InteractionState& state,
                                   Animation& animation, QWidget* parentWindow)
    : sky_(sky),
      options_(options),
      state_(state),
      animation_(animation),
      parent_(parentWindow),
      link_(sky) {
  notify = [this](const std::string& text) {
    QMessageBox::information(parent_, Q(Str(kInfoCaption)), Q(text));
  };
  showError = [this](const std::string& text) {
    OpenBox(parent_, QMessageBox::Warning, kErrorCaption, text);
  };
  askSerialSettings = [this](SerialSettings& s) {
    SerialDialog dialog(s, DetectedSerialPorts(), parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    s = dialog.Result();
    return true;
  };
  link_.showMessage = [this](int id) {
    if (showError) showError(Str(id));
  };
  link_.changed = [this] {
    if (window_) window_->Refresh();
    if (redraw) redraw();
  };
}

TelescopeControl::~TelescopeControl() { delete window_.data(); }

TelescopeWindow* TelescopeControl::window() const { return window_.data(); }

void TelescopeControl::Release() {
  link_.Release();
  delete window_.data();
}

void TelescopeControl::ConfigureSerialPort() {
  if (!sky_.planetariumMode || !askSerialSettings) return;
  // Stored for the next opening; an open port is not reconfigured.
  SerialSettings s = settings_;
  if (askSerialSettings(s)) settings_ = s;
}

void TelescopeControl::OpenConnection() {
  if (link_.Connected() || !link_.Idle() || !sky_.planetariumMode) return;
  if (notify) notify(Str(kWillInitialise));
  // The link lives on the real-time clock: one tick a second.
  options_.animationRealTime = true;
  state_.animation.timerRunning = false;
  animation_.Start(false);
  link_.OpenConnection(settings_);
  delete window_.data();
  window_ = new TelescopeWindow(link_, parent_);
  window_->show();
}

void TelescopeControl::CloseConnection() { link_.CloseConnection(); }

void TelescopeControl::ShowModule(bool show) {
  if (!link_.Connected() || !window_) return;
  window_->setVisible(show);
}

void TelescopeControl::RegisterCommands(CommandTable& t) {
  t.Add(cmd::kSerialConfiguration, {[this] { ConfigureSerialPort(); }, {}, {}});
  t.Add(cmd::kOpenTelescope,
        {[this] { OpenConnection(); }, [this] { return !link_.Connected() && link_.Idle(); }, {}});
  t.Add(cmd::kCloseTelescope,
        {[this] { CloseConnection(); }, [this] { return link_.Connected() || !link_.Idle(); }, {}});
  t.Add(cmd::kShowTelescopeModule,
        {[this] { ShowModule(true); }, [this] { return link_.Connected(); }, {}});
  t.Add(cmd::kHideTelescopeModule,
        {[this] { ShowModule(false); }, [this] { return link_.Connected(); }, {}});
}

}  // namespace orbisto
