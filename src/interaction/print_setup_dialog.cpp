/*
 * Asks for the factor by which printed stars are enlarged, using two check boxes and a number
 * field. The constructor sets the boxes from the factor passed in, and Entered turns boxes and
 * field back into a factor or a refusal. The OK button runs accept, which stores the factor in
 * result_ and closes the dialog; until then result_ holds the value given at construction, so a
 * cancel leaves it as it was.
 */
#include "interaction/print_setup_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kCaption = 20860;     // "Print setup"
constexpr int kGroup = 20861;       // "Representation of the stars"
constexpr int kLikeScreen = 20862;  // "Like on the screen"
constexpr int kIncrease = 20863;    // "Increase size of the stars by :"
constexpr int kOutOfRange = 20864;
constexpr int kOk = 20865, kCancel = 20866;
constexpr int kErrorCaption = 1001;
constexpr double kLargestFactor = 100;
// The field's proposal while the stars print like on the screen.
constexpr double kProposedFactor = 2;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

PrintSetupDialog::PrintSetupDialog(double printStarFactor, QWidget* parent)
    : QDialog(parent), result_(printStarFactor) {
  setWindowTitle(Q(kCaption));
  likeScreen_ = new QCheckBox(Q(kLikeScreen), this);
  increase_ = new QCheckBox(Q(kIncrease), this);
  // Exactly 1 means the first choice: it ticks that box and proposes 2 in the field, while 1.5
  // ticks the second box and shows 1.5.
  const bool like = printStarFactor == 1.0;
  factor_ = new QLineEdit(QString::number(like ? kProposedFactor : printStarFactor, 'g', 10), this);
  likeScreen_->setChecked(like);
  increase_->setChecked(!like);
  // One choice in two boxes: ticking one unticks the other.
  connect(likeScreen_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) increase_->setChecked(false);
  });
  // Unticking a box leaves the other alone, so both can be off; Entered then reads the field.
  connect(increase_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) likeScreen_->setChecked(false);
  });

  auto* group = new QGroupBox(Q(kGroup), this);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(likeScreen_);
  auto* row = new QHBoxLayout;
  row->addWidget(increase_);
  row->addWidget(factor_);
  groupLayout->addLayout(row);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Q(kOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &PrintSetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PrintSetupDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  showRefusal = [this](int textId) { QMessageBox::warning(this, Q(kErrorCaption), Q(textId)); };
}

std::optional<double> PrintSetupDialog::Entered(int* refusal) const {
  // The field is not looked at here, so an unusable text in it does not block this choice.
  if (likeScreen_->isChecked()) return 1.0;
  bool ok = false;
  const double v = factor_->text().trimmed().toDouble(&ok);
  // "nan" parses as a number but fails both comparisons, so the negated test refuses it. The
  // limits themselves pass: 100 is accepted, 100.5 is not.
  if (!ok || !(v >= 0 && v <= kLargestFactor)) {
    *refusal = kOutOfRange;
    factor_->setFocus();
    return std::nullopt;
  }
  return v;
}

void PrintSetupDialog::accept() {
  int refusal = 0;
  const std::optional<double> factor = Entered(&refusal);
  // Returning before QDialog::accept keeps the dialog open for a correction.
  if (!factor) {
    if (showRefusal) showRefusal(refusal);
    return;
  }
  result_ = *factor;
  QDialog::accept();
}

}  // namespace orbisto
