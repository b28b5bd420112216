/*
 * Lets the user edit the animation step, rate and modes as a separate AnimationParameters value.
 * ReadAnimationParameters fills that value from the options, the dialog shows it, and accept
 * replaces the result once Entered has checked the fields. The dialog does not write the options
 * itself; StoreAnimationParameters carries a result back to them.
 */
#include "interaction/animation_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "catalogs/display_options.h"
#include "core/string_table.h"

namespace orbisto {

namespace {

// String-table numbers of the dialog's texts.
constexpr int kCaption = 20100;        // "Animation..."
constexpr int kLabels = 20101;         // 20101..20105: days .. pictures by second
constexpr int kRealTimeText = 20106;   // "Real time"
constexpr int kAutomaticText = 20107;  // "Automatic"
constexpr int kHelpText = 20108;       // "Help"
constexpr int kNotANumber = 20110;
constexpr int kRateNotPositive = 20111;
constexpr int kErrorCaption = 1001;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

AnimationParameters ReadAnimationParameters(const DisplayOptions& o) {
  AnimationParameters p;
  p.days = o.stepDays;
  p.hours = o.stepHours;
  p.minutes = o.stepMinutes;
  p.seconds = o.stepSeconds;
  // The options hold the time between pictures, the dialog its reciprocal: 0.04 s is shown as 25
  // per second.
  p.imagesPerSecond = 1.0 / o.frameInterval;
  p.realTime = o.animationRealTime;
  p.automatic = o.animationAutomatic;
  return p;
}

void StoreAnimationParameters(const AnimationParameters& p, DisplayOptions& o) {
  o.stepDays = p.days;
  o.stepHours = p.hours;
  o.stepMinutes = p.minutes;
  o.stepSeconds = p.seconds;
  o.frameInterval = 1.0 / p.imagesPerSecond;
  o.animationRealTime = p.realTime;
  o.animationAutomatic = p.automatic;
}

AnimationDialog::AnimationDialog(const AnimationParameters& initial, QWidget* parent)
    : QDialog(parent), result_(initial) {
  setWindowTitle(Q(kCaption));
  auto* form = new QFormLayout;
  // The order here fixes the meaning of each field index; the labels, Entered and field() rely on
  // the same order.
  const double values[5] = {initial.days, initial.hours, initial.minutes, initial.seconds,
                            initial.imagesPerSecond};
  for (int i = 0; i < 5; ++i) {
    // Ten significant digits hide the rounding noise of the reciprocal. Entered reads this text
    // back, so an untouched value is also rounded to ten digits.
    fields_[i] = new QLineEdit(QString::number(values[i], 'g', 10), this);
    form->addRow(Q(kLabels + i), fields_[i]);
  }
  realTime_ = new QCheckBox(Q(kRealTimeText), this);
  realTime_->setChecked(initial.realTime);
  automatic_ = new QCheckBox(Q(kAutomaticText), this);
  automatic_->setChecked(initial.automatic);
  form->addRow(realTime_);
  form->addRow(automatic_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The program has no help file yet: the button is there, disabled.
  QPushButton* help = buttons->addButton(Q(kHelpText), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  // Connected to this class's accept, which can refuse and leave the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &AnimationDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AnimationDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  showRefusal = [this](int textId) { QMessageBox::warning(this, Q(kErrorCaption), Q(textId)); };
}

std::optional<AnimationParameters> AnimationDialog::Entered(int* refusal) const {
  double v[5];
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    v[i] = fields_[i]->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) {
      *refusal = kNotANumber;
      // The first faulty field ends the check and gets the focus, so one complaint is shown at a
      // time.
      fields_[i]->setFocus();
      return std::nullopt;
    }
  }
  // The timer period is 1 / rate: a rate of zero or below has no period.
  if (!(v[4] > 0)) {
    *refusal = kRateNotPositive;
    fields_[4]->setFocus();
    return std::nullopt;
  }
  // The four step values may be zero or negative; a sign is checked for the rate alone.
  AnimationParameters p;
  p.days = v[0];
  p.hours = v[1];
  p.minutes = v[2];
  p.seconds = v[3];
  p.imagesPerSecond = v[4];
  p.realTime = realTime_->isChecked();
  p.automatic = automatic_->isChecked();
  return p;
}

void AnimationDialog::accept() {
  // Entered sets this on both of its failing paths, so it holds a text number whenever no value
  // comes back.
  int refusal = 0;
  std::optional<AnimationParameters> p = Entered(&refusal);
  if (!p) {
    if (showRefusal) showRefusal(refusal);
    return;
  }
  // Until this point result_ is the initial value, which is therefore what Result() returns after
  // Cancel.
  result_ = *p;
  QDialog::accept();
}

}  // namespace orbisto
