/*
 * Edits a TelescopeConfiguration: the kind of link, the settings of both kinds and the follow
 * threshold. The widgets hold the values being edited, except the serial settings, which live in
 * serial_ and are changed through the askSerial_ callback. ListDevices starts an asynchronous
 * query whose callback refills the device box, with query_ set while an answer is awaited. Result
 * gathers everything into a new configuration, and the one passed to the constructor is not
 * modified.
 */
#include "interaction/telescope_config_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kCaption = 60820;
constexpr int kLx200 = 60821, kIndi = 60822, kSerialSettings = 60823;
constexpr int kHost = 60824, kPort = 60825, kDevice = 60826, kList = 60827;
constexpr int kThreshold = 60828, kNoServer = 60829;
constexpr int kApply = 20607, kCancel = 20608;
constexpr int kListLimitMs = 3000;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

TelescopeConfigDialog::TelescopeConfigDialog(const TelescopeConfiguration& current,
                                             std::function<bool(SerialSettings&)> askSerial,
                                             QWidget* parent)
    : QDialog(parent), askSerial_(std::move(askSerial)), serial_(current.serial) {
  setWindowTitle(Q(kCaption));
  lx200_ = new QRadioButton(Q(kLx200), this);
  indi_ = new QRadioButton(Q(kIndi), this);
  serialButton_ = new QPushButton(Q(kSerialSettings), this);
  // A push button in a dialog is auto-default and would take Enter from Apply while it has the
  // focus.
  serialButton_->setAutoDefault(false);
  host_ = new QLineEdit(QString::fromStdString(current.indi.host), this);
  port_ = new QSpinBox(this);
  port_->setRange(1, 65535);
  port_->setValue(current.indi.port);
  device_ = new QComboBox(this);
  device_->setEditable(true);
  device_->setInsertPolicy(QComboBox::NoInsert);
  device_->setMinimumWidth(220);
  // The stored device is offered at once, so it is kept without asking the server.
  if (!current.indi.device.empty()) device_->addItem(QString::fromStdString(current.indi.device));
  list_ = new QPushButton(Q(kList), this);
  list_->setAutoDefault(false);
  status_ = new QLabel(this);
  threshold_ = new QDoubleSpinBox(this);
  threshold_->setRange(0.1, 600);
  threshold_->setDecimals(1);
  threshold_->setSingleStep(0.5);
  // The box brings a value outside its range to the nearer limit: 0.05 is shown, and returned by
  // Result, as 0.1.
  threshold_->setValue(current.followThresholdArcmin);
  (current.kind == TelescopeConfiguration::kIndi ? indi_ : lx200_)->setChecked(true);

  auto* serialRow = new QHBoxLayout;
  serialRow->addWidget(lx200_);
  serialRow->addStretch(1);
  serialRow->addWidget(serialButton_);
  auto* deviceRow = new QHBoxLayout;
  deviceRow->addWidget(device_, 1);
  deviceRow->addWidget(list_);
  auto* indiForm = new QFormLayout;
  indiForm->setContentsMargins(24, 0, 0, 0);
  indiForm->addRow(Q(kHost), host_);
  indiForm->addRow(Q(kPort), port_);
  indiForm->addRow(Q(kDevice), deviceRow);
  indiForm->addRow(QString(), status_);
  auto* thresholdForm = new QFormLayout;
  thresholdForm->addRow(Q(kThreshold), threshold_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* apply = buttons->addButton(Q(kApply), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  apply->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(serialButton_, &QPushButton::clicked, this, [this] {
    // The callback works on a copy, so a cancelled serial dialog leaves serial_ unchanged.
    SerialSettings s = serial_;
    if (askSerial_ && askSerial_(s)) serial_ = s;
  });
  connect(list_, &QPushButton::clicked, this, &TelescopeConfigDialog::ListDevices);
  // The two radio buttons share a parent and exclude each other, so a change of either one toggles
  // lx200_ and one connection is enough. It is made after the initial setChecked, hence the
  // explicit UpdateEnabled at the end.
  connect(lx200_, &QRadioButton::toggled, this, &TelescopeConfigDialog::UpdateEnabled);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(serialRow);
  layout->addWidget(indi_);
  layout->addLayout(indiForm);
  layout->addLayout(thresholdForm);
  layout->addWidget(buttons);
  UpdateEnabled();
}

void TelescopeConfigDialog::UpdateEnabled() {
  const bool indi = indi_->isChecked();
  serialButton_->setEnabled(!indi);
  for (QWidget* w : std::initializer_list<QWidget*>{host_, port_, device_, list_})
    w->setEnabled(indi);
}

void TelescopeConfigDialog::ListDevices() {
  // One query at most is kept: a previous one is destroyed before its successor starts. The
  // pointer is null when there is none, and deleting null does nothing.
  delete query_.data();
  status_->clear();
  list_->setEnabled(false);
  query_ = new IndiDeviceQuery(
      host_->text().trimmed(), port_->value(), kListLimitMs,
      [this](const QStringList& devices, bool reached) {
        // Saved first because clear also empties the edit field. Afterwards a typed name found in
        // the list is selected again, and with an empty list it is put back as text; a name
        // missing from a list that has entries gives way to the first device.
        const QString typed = device_->currentText();
        device_->clear();
        device_->addItems(devices);
        if (!typed.isEmpty() && devices.contains(typed))
          device_->setCurrentText(typed);
        else if (devices.isEmpty())
          device_->setEditText(typed);
        if (!reached) status_->setText(Q(kNoServer));
        // The user may have switched to the LX200 while the query ran, and the button must then
        // stay disabled.
        list_->setEnabled(indi_->isChecked());
        // The query is what calls this function, so its deletion is left to the event loop.
        // Clearing query_ makes Listing return false from here on.
        if (query_) query_->deleteLater();
        query_ = nullptr;
      },
      this);
}

// Both kinds of settings are returned whichever link is chosen, so switching the kind does not
// lose the other's values.
TelescopeConfiguration TelescopeConfigDialog::Result() const {
  TelescopeConfiguration c;
  c.kind = indi_->isChecked() ? TelescopeConfiguration::kIndi : TelescopeConfiguration::kLx200;
  c.serial = serial_;
  c.indi.host = host_->text().trimmed().toStdString();
  c.indi.port = port_->value();
  c.indi.device = device_->currentText().trimmed().toStdString();
  c.followThresholdArcmin = threshold_->value();
  return c;
}

}  // namespace orbisto
