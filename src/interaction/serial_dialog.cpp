/*
 * Lets the user edit the line settings of a serial port in five combo boxes. The constructor fills
 * the boxes with their standard choices and then calls Show, which selects the entries matching
 * the given settings; SetDefaults goes through Show as well. Result reads the displayed texts back
 * into a SerialSettings, so the boxes themselves hold the state and nothing is stored until the
 * caller asks.
 */
#include "interaction/serial_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kCaption = 20600;  // "RS-232 configuration"
constexpr int kLabels = 20601;   // 20601..20605: port, speed, data bits, parity, stop bits
constexpr int kDefaults = 20606;
constexpr int kApply = 20607;
constexpr int kCancel = 20608;

const char* const kSpeeds[] = {"1200",  "2400",  "4800",  "9600",  "14400",
                               "19200", "38400", "57600", "115200"};
const char* const kDataBits[] = {"4", "5", "6", "7", "8"};
const char* const kParities[] = {"N", "E", "O"};
const char* const kStopBits[] = {"1", "2"};

QString Q(int id) { return QString::fromStdString(Str(id)); }

// N is deduced from the array, so a choice added to one of the tables needs no count changed.
template <size_t N>
QComboBox* Box(const char* const (&items)[N], QWidget* parent) {
  auto* b = new QComboBox(parent);
  for (const char* i : items) b->addItem(QString::fromLatin1(i));
  return b;
}

// Shows `text`, adding it as an item when the list does not hold it.
void Select(QComboBox* box, const QString& text) {
  // A speed of 300 is not among the nine listed, so it becomes a tenth item and index 9 is
  // selected. Without this a setting outside the list could not be shown, and Result would return
  // another value.
  int i = box->findText(text);
  if (i < 0) {
    box->addItem(text);
    i = box->count() - 1;
  }
  box->setCurrentIndex(i);
}

}  // namespace

SerialDialog::SerialDialog(const SerialSettings& current, const QStringList& detectedPorts,
                           QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Q(kCaption));
  port_ = Box(kClassicPorts, this);
  // A detected port that is already listed is skipped, so it does not appear twice.
  for (const QString& p : detectedPorts)
    if (port_->findText(p) < 0) port_->addItem(p);
  // A device the list does not know (a pseudo-terminal, a renamed adapter)
  // can be typed.
  port_->setEditable(true);
  // Typed text stays in the edit field and is not added to the list; Result reads it from there.
  port_->setInsertPolicy(QComboBox::NoInsert);
  speed_ = Box(kSpeeds, this);
  dataBits_ = Box(kDataBits, this);
  parity_ = Box(kParities, this);
  stopBits_ = Box(kStopBits, this);

  auto* form = new QFormLayout;
  QComboBox* boxes[] = {port_, speed_, dataBits_, parity_, stopBits_};
  // The order of boxes must follow the label numbers: 20601 + 0 is the port, 20601 + 4 the stop
  // bits.
  for (int i = 0; i < 5; ++i) form->addRow(Q(kLabels + i), boxes[i]);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* apply = buttons->addButton(Q(kApply), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  QPushButton* defaults = buttons->addButton(Q(kDefaults), QDialogButtonBox::ResetRole);
  apply->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &SerialDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SerialDialog::reject);
  connect(defaults, &QPushButton::clicked, this, &SerialDialog::SetDefaults);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The boxes must be filled by now, since Show looks for each value among their items.
  Show(current);
}

void SerialDialog::Show(const SerialSettings& s) {
  Select(port_, QString::fromStdString(s.portName));
  Select(speed_, QString::number(s.speed));
  Select(dataBits_, QString::number(s.dataBits));
  Select(parity_, QString(QLatin1Char(s.parity)));
  Select(stopBits_, QString::number(s.stopBits));
}

// The defaults are the member initialisers of SerialSettings; the dialog stays open, and they take
// effect only if it is then accepted.
void SerialDialog::SetDefaults() { Show(SerialSettings{}); }

SerialSettings SerialDialog::Result() const {
  SerialSettings s;
  s.portName = port_->currentText().trimmed().toStdString();
  const QString parity = parity_->currentText();
  // An empty box counts as no parity, which also keeps at(0) from reading past the end of an empty
  // text.
  s.parity = parity.isEmpty() ? 'N' : parity.at(0).toLatin1();
  s.speed = speed_->currentText().toInt();
  s.dataBits = dataBits_->currentText().toInt();
  s.stopBits = stopBits_->currentText().toInt();
  return s;
}

}  // namespace orbisto
