/*
 * Runs the telescope commands: configuring, opening, closing, syncing, and showing the telescope
 * window. Two links exist side by side, one serial and one INDI, and active_ points to the one in
 * use; it may change only while that link is neither connected nor busy. The configuration is
 * loaded at construction, stored after each accepted dialog and read again at each opening.
 * Questions and messages go through replaceable callbacks, while the links report back through
 * showMessage and changed, which refresh the window and the chart.
 */
#include "interaction/telescope_control.h"

#include <QMessageBox>
#include <QSettings>
#include <algorithm>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "interaction/animation.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "interaction/serial_dialog.h"
#include "interaction/telescope_window.h"
#include "objects/selected_object.h"

namespace orbisto {

namespace {

constexpr int kWillInitialise =
    1077;  // "Attention, Orbisto will try to initialize your telescope. ..."
constexpr int kInfoCaption = 1027;   // "Orbisto 1.0"
constexpr int kErrorCaption = 1001;  // "Error !  Orbisto 1.0"
constexpr int kSyncQuestion = 60801;
constexpr int kNothingSelected = 60802;
constexpr int kIndiCaption = 60830;  // "Telescope INDI - " and the device

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The link chosen, the INDI server and the follow's threshold are kept in the
// settings file, group [Telescope]; the serial line settings live for the run.
void LoadConfiguration(TelescopeConfiguration& c) {
  QSettings s;
  s.beginGroup(QStringLiteral("Telescope"));
  // Any text but "indi", including a missing entry, selects the LX200.
  c.kind = s.value(QStringLiteral("link")).toString() == u"indi" ? TelescopeConfiguration::kIndi
                                                                 : TelescopeConfiguration::kLx200;
  c.indi.host = s.value(QStringLiteral("indiHost"), Q(c.indi.host)).toString().toStdString();
  const int port = s.value(QStringLiteral("indiPort"), c.indi.port).toInt();
  // Text that is not a number converts to 0 and is rejected with the other impossible ports, which
  // leaves the default in place.
  if (port > 0 && port < 65536) c.indi.port = port;
  c.indi.device = s.value(QStringLiteral("indiDevice"), Q(c.indi.device)).toString().toStdString();
  const double threshold =
      s.value(QStringLiteral("followThresholdArcmin"), c.followThresholdArcmin).toDouble();
  if (threshold > 0 && threshold <= 600) c.followThresholdArcmin = threshold;
}

// The group and key names must match those in LoadConfiguration, or the values are not found at
// the next start.
void StoreConfiguration(const TelescopeConfiguration& c) {
  QSettings s;
  s.beginGroup(QStringLiteral("Telescope"));
  s.setValue(QStringLiteral("link"), c.kind == TelescopeConfiguration::kIndi
                                         ? QStringLiteral("indi")
                                         : QStringLiteral("lx200"));
  s.setValue(QStringLiteral("indiHost"), Q(c.indi.host));
  s.setValue(QStringLiteral("indiPort"), c.indi.port);
  s.setValue(QStringLiteral("indiDevice"), Q(c.indi.device));
  s.setValue(QStringLiteral("followThresholdArcmin"), c.followThresholdArcmin);
}

// A box that does not hold the event loop: the link's failures arrive from
// its worker while the chart keeps running.
void OpenBox(QWidget* parent, QMessageBox::Icon icon, int caption, const std::string& text) {
  auto* box = new QMessageBox(icon, Q(Str(caption)), Q(text), QMessageBox::Ok, parent);
  // Since open returns at once, no caller is left to delete the box; it deletes itself when
  // closed.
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
      link_(sky),
      indi_(sky) {
  // Unlike showError, this box blocks until it is dismissed, so the code after a notify call runs
  // once the user has read the text.
  notify = [this](const std::string& text) {
    QMessageBox::information(parent_, Q(Str(kInfoCaption)), Q(text));
  };
  showError = [this](const std::string& text) {
    OpenBox(parent_, QMessageBox::Warning, kErrorCaption, text);
  };
  askSerialSettings = [this](SerialSettings& s) {
    SerialDialog dialog(s, DetectedSerialPorts(), parent_);
    // Returning before the assignment leaves the caller's settings untouched on a cancel.
    if (dialog.exec() != QDialog::Accepted) return false;
    s = dialog.Result();
    return true;
  };
  askConfiguration = [this](TelescopeConfiguration& c) {
    // askSerialSettings is read at each call, so a callback replaced after construction is the one
    // used.
    TelescopeConfigDialog dialog(c, askSerialSettings, parent_);
    if (dialog.exec() != QDialog::Accepted) return false;
    c = dialog.Result();
    return true;
  };
  confirm = [this](const std::string& question) {
    return QMessageBox::question(parent_, Q(Str(kInfoCaption)), Q(question)) == QMessageBox::Yes;
  };
  LoadConfiguration(configuration_);
  if (configuration_.kind == TelescopeConfiguration::kIndi) active_ = &indi_;
  // Both links get the same handlers, so these need no renewal when active_ changes. The handlers
  // test showError, window_ and redraw when they run, because each may be empty at that moment.
  for (MountLink* l : {static_cast<MountLink*>(&link_), static_cast<MountLink*>(&indi_)}) {
    l->showMessage = [this](int id) {
      if (showError) showError(Str(id));
    };
    l->changed = [this] {
      if (window_) window_->Refresh();
      if (redraw) redraw();
    };
  }
}

// The window was given a reference to a link, and the links are members, so it is deleted here
// before they are destroyed. If its parent has already deleted it, the pointer is null.
TelescopeControl::~TelescopeControl() { delete window_.data(); }

TelescopeWindow* TelescopeControl::window() const { return window_.data(); }

void TelescopeControl::Release() {
  // The link is released while the window it may still refresh exists; the window goes afterwards.
  active_->Release();
  delete window_.data();
}

void TelescopeControl::ConfigureSerialPort() {
  if (!sky_.planetariumMode || !askConfiguration) return;
  // Stored for the next opening; an open link is not reconfigured.
  TelescopeConfiguration c = configuration_;
  // The dialog edits a copy, so a cancel changes neither the configuration nor the settings file.
  if (!askConfiguration(c)) return;
  configuration_ = c;
  StoreConfiguration(c);
  // While the current link is connected or busy, active_ must keep pointing to it so that it can
  // still be closed. The new choice then waits for the next OpenConnection, which selects the link
  // again.
  if (!active_->Connected() && active_->Idle())
    active_ = c.kind == TelescopeConfiguration::kIndi ? static_cast<MountLink*>(&indi_)
                                                      : static_cast<MountLink*>(&link_);
}

// Opens the configured link, then its window. The order matters: the link is chosen first, the
// clock is set to real time, and the follow threshold is set after the opening. The threshold is
// converted from arc minutes to radians: 1 minute is 1/60 degree, about 0.000291 radian, and a
// negative value counts as 0.
void TelescopeControl::OpenConnection() {
  if (active_->Connected() || !active_->Idle() || !sky_.planetariumMode) return;
  if (notify) notify(Str(kWillInitialise));
  const bool indi = configuration_.kind == TelescopeConfiguration::kIndi;
  active_ = indi ? static_cast<MountLink*>(&indi_) : static_cast<MountLink*>(&link_);
  // The link lives on the real-time clock: one tick a second.
  options_.animationRealTime = true;
  state_.animation.timerRunning = false;
  animation_.Start(false);
  if (indi)
    indi_.OpenConnection(configuration_.indi);
  else
    link_.OpenConnection(configuration_.serial);
  // After the opening, which resets the follow.
  active_->follow().threshold =
      std::max(configuration_.followThresholdArcmin, 0.0) / 60.0 * SkyState::degToRad;
  // A window from an earlier connection may belong to the other link, so it is replaced and not
  // reused.
  delete window_.data();
  window_ = new TelescopeWindow(
      *active_, parent_, indi ? Q(Str(kIndiCaption) + configuration_.indi.device) : QString());
  window_->show();
}

// The window is not deleted here; it stays until the next opening, Release or the destructor.
void TelescopeControl::CloseConnection() { active_->CloseConnection(); }

void TelescopeControl::ShowModule(bool show) {
  if (!active_->Connected() || !window_) return;
  // This changes the visibility alone; the connection goes on while the window is hidden.
  window_->setVisible(show);
}

void TelescopeControl::Sync() {
  if (!active_->Connected()) return;
  const SelectedObject* o = selectedObject ? selectedObject() : nullptr;
  // With no callback, no object or an unmarked one there is no position to sync on, so the user is
  // told and the mount is not touched.
  if (o == nullptr || !o->marked) {
    if (notify) notify(Str(kNothingSelected));
    return;
  }
  if (confirm && !confirm(Str(kSyncQuestion))) return;
  // The object's coordinates are either in the catalogue frame or of date, and each needs its own
  // conversion; the wrong one would sync the mount to a shifted position.
  active_->RequestSync(o->catalogueFrame
                           ? TargetFromCatalogue(sky_, o->rightAscension, o->declination)
                           : TargetOfDate(sky_, o->rightAscension, o->declination));
}

// The functions capture this, so the table must not call them once the control is destroyed. The
// conditions for opening and closing are exact opposites: a link that is busy but not yet
// connected cannot be opened again, but can be closed. Configuration has no condition here, as
// ConfigureSerialPort tests the mode itself.
void TelescopeControl::RegisterCommands(CommandTable& t) {
  t.Add(cmd::kSerialConfiguration, {[this] { ConfigureSerialPort(); }, {}, {}});
  t.Add(cmd::kOpenTelescope, {[this] { OpenConnection(); },
                              [this] { return !active_->Connected() && active_->Idle(); },
                              {}});
  t.Add(cmd::kCloseTelescope, {[this] { CloseConnection(); },
                               [this] { return active_->Connected() || !active_->Idle(); },
                               {}});
  t.Add(cmd::kShowTelescopeModule,
        {[this] { ShowModule(true); }, [this] { return active_->Connected(); }, {}});
  t.Add(cmd::kHideTelescopeModule,
        {[this] { ShowModule(false); }, [this] { return active_->Connected(); }, {}});
  t.Add(cmd::kSyncTelescope, {[this] { Sync(); }, [this] { return active_->Connected(); }, {}});
}

}  // namespace orbisto
