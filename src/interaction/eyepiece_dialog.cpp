/*
 * Asks for three optical values and hands them back as one entry. The constructor fills the fields
 * from the initial entry; Draw runs accept(), which lets Entered() parse and check them and closes
 * the dialog only when all three pass. Erase rejects the dialog and leaves the result at the
 * initial entry, so the caller needs the dialog's return code to tell the two apart.
 */
#include "interaction/eyepiece_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kCaption = 20200;   // "Eyepiece field..."
constexpr int kLabels = 20201;    // 20201..20203
constexpr int kDraw = 20204;      // "Draw"
constexpr int kErase = 20205;     // "Erase"
constexpr int kHelpText = 20108;  // "Help"
constexpr int kOutOfRange = 20206;
constexpr int kErrorCaption = 1001;
constexpr double kLargest = 1e9;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

EyepieceDialog::EyepieceDialog(const EyepieceEntry& initial, QWidget* parent)
    : QDialog(parent), result_(initial) {
  setWindowTitle(Q(kCaption));
  auto* form = new QFormLayout;
  const double values[3] = {initial.eyepieceFocal, initial.apparentField, initial.telescopeFocal};
  for (int i = 0; i < 3; ++i) {
    // Ten significant digits show the largest value, 1e9, in full as 1000000000 rather than with
    // an exponent.
    fields_[i] = new QLineEdit(QString::number(values[i], 'g', 10), this);
    form->addRow(Q(kLabels + i), fields_[i]);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* draw = buttons->addButton(Q(kDraw), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kErase), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(Q(kHelpText), QDialogButtonBox::HelpRole);
  help->setEnabled(false);  // no help file yet
  draw->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &EyepieceDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &EyepieceDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  showRefusal = [this](int textId) { QMessageBox::warning(this, Q(kErrorCaption), Q(textId)); };
}

std::optional<EyepieceEntry> EyepieceDialog::Entered(int* refusal) const {
  double v[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = fields_[i]->text().trimmed().toDouble(&ok);
    // The negated range test also refuses NaN, which fails every comparison; 0 and 1e9 themselves
    // pass.
    if (!ok || !(v[i] >= 0 && v[i] <= kLargest)) {
      *refusal = kOutOfRange;
      fields_[i]->setFocus();
      return std::nullopt;
    }
  }
  return EyepieceEntry{v[0], v[1], v[2]};
}

void EyepieceDialog::accept() {
  int refusal = 0;
  std::optional<EyepieceEntry> e = Entered(&refusal);
  if (!e) {
    // The dialog stays open with the typed text intact, and Entered() has already moved the focus
    // to the first bad field.
    if (showRefusal) showRefusal(refusal);
    return;
  }
  result_ = *e;
  QDialog::accept();
}

}  // namespace orbisto
