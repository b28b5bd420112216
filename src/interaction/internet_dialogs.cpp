/*
 * Builds the three dialogs of the Internet commands from string-table texts. The caller runs
 * exec() and reads the answer only after Accepted. All share the OkCancel button row, whose
 * signals lead to accept() and reject(); the survey dialog overrides accept() to refuse a pair of
 * server and survey that does not exist, while the other two leave their widgets to be read
 * afterwards.
 */
#include "interaction/internet_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/string_table.h"
#include "net/net_settings.h"
#include "net/web_requests.h"

namespace orbisto {

namespace {

constexpr int kOk = 28027, kCancel = 7111, kHelp = 20108;
constexpr int kProgramTitle = 28020;
constexpr int kDssCaption = 7200, kServerLabel = 7201, kTypeLabel = 7202;
// kFirstType begins a run of four texts, 7205 to 7208, one for each survey type.
constexpr int kStsciName = 7203, kEsoName = 7204, kFirstType = 7205;
constexpr int kNoInfraredStart = 7209, kNoInfraredEnd = 7210;
constexpr int kUpdateCaption = 7400, kDownloadUpdate = 7401, kShowDownloadPage = 7402,
              kSelectOperation = 7403;
constexpr int kTimeZoneCaption = 7407, kTimeZoneLabel = 7408;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QDialogButtonBox* OkCancel(QDialog* dialog, bool withHelp) {
  auto* buttons = new QDialogButtonBox(dialog);
  buttons->addButton(Q(Str(kOk)), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(Str(kCancel)), QDialogButtonBox::RejectRole);
  // The program has no help file yet: the button is there, disabled.
  if (withHelp) buttons->addButton(Q(Str(kHelp)), QDialogButtonBox::HelpRole)->setEnabled(false);
  // accept() is virtual, so for the survey dialog this connection reaches DssDialog::accept.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// result_ starts as the initial choice and is overwritten in accept() once the selection is
// allowed.
DssDialog::DssDialog(const DssChoice& initial, const NetSettings& settings, QWidget* parent)
    : QDialog(parent), stsci_(settings.stsciServer), result_(initial) {
  setWindowTitle(Q(Str(kDssCaption)));
  server_ = new QComboBox(this);
  server_->addItem(Q(settings.stsciServer + std::string(8, ' ') + Str(kStsciName)));
  server_->addItem(Q(settings.esoServer + std::string(8, ' ') + Str(kEsoName)));
  server_->setCurrentIndex(initial.server == kEsoServer ? 1 : 0);
  type_ = new QComboBox(this);
  for (int i = 0; i < 4; ++i) type_->addItem(Q(Str(kFirstType + i)));
  // Surveys count from 1 and list items from 0: survey 4 selects item 3, and an out-of-range 0 is
  // raised to 1 and selects item 0.
  type_->setCurrentIndex(std::clamp(initial.survey, 1, 4) - 1);
  auto* form = new QFormLayout;
  form->addRow(Q(Str(kServerLabel)), server_);
  form->addRow(Q(Str(kTypeLabel)), type_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this, true));
  showRefusal = [this](const std::string& text) {
    QMessageBox::information(this, Q(Str(kProgramTitle)), Q(text));
  };
}

// Returning without calling QDialog::accept() keeps the dialog open. That is how the infrared type
// is refused for the first server; the type then goes back to the first item.
void DssDialog::accept() {
  const QString type = type_->currentText();
  // The first item is the STScI server (the addresses are settings and may
  // even be the same).
  const bool stsci = server_->currentIndex() == 0;
  if (stsci && type.contains(QLatin1String("Infrared"))) {
    if (showRefusal) showRefusal(Str(kNoInfraredStart) + stsci_ + Str(kNoInfraredEnd));
    type_->setCurrentIndex(0);
    return;
  }
  result_.server = stsci ? kStsciServer : kEsoServer;
  // The survey is read from the item's text, so the string-table entries must keep these words.
  // The comparison is case-sensitive: "Infrared" does not contain "Red" and falls through to the
  // last branch.
  if (type.contains(QLatin1String("DSS1")))
    result_.survey = kDss1;
  else if (type.contains(QLatin1String("Red")))
    result_.survey = kDss2Red;
  else if (type.contains(QLatin1String("Blue")))
    result_.survey = kDss2Blue;
  else
    result_.survey = kDss2Infrared;
  QDialog::accept();
}

UpdateDialog::UpdateDialog(const std::string& message, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(Str(kUpdateCaption)));
  auto* text = new QLabel(Q(message), this);
  text->setContentsMargins(30, 30, 30, 10);
  auto* group = new QGroupBox(Q(Str(kSelectOperation)), this);
  // Both radio buttons have the group box as parent, which makes them exclusive.
  download_ = new QRadioButton(Q(Str(kDownloadUpdate)), group);
  auto* page = new QRadioButton(Q(Str(kShowDownloadPage)), group);
  download_->setChecked(true);
  auto* g = new QVBoxLayout(group);
  g->addWidget(download_);
  g->addWidget(page);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(group);
  layout->addWidget(OkCancel(this, false));
}

// One button is checked from the start, so "not the first" means the second. OnVersionPage relies
// on these numbers.
int UpdateDialog::Choice() const { return download_->isChecked() ? 1 : 2; }

// Items are added in row order, so an item's index is its time-zone row and the default row can be
// selected directly.
TimeZoneDialog::TimeZoneDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(Str(kTimeZoneCaption)));
  box_ = new QComboBox(this);
  box_->setEditable(true);
  for (int row = 0; row < kTimeZoneCount; ++row) box_->addItem(Q(TimeZoneName(row)));
  box_->setCurrentIndex(kDefaultTimeZoneRow);
  box_->setMinimumContentsLength(40);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Q(Str(kTimeZoneLabel)), this));
  layout->addWidget(box_);
  layout->addWidget(OkCancel(this, true));
}

// Returns the text and not the index, because the box is editable and may hold a name that is not
// in the list; the caller looks the row up.
std::string TimeZoneDialog::Text() const { return box_->currentText().toStdString(); }

}  // namespace orbisto
