// The animation parameters dialog: the step in days, hours, minutes and
// seconds, the number of pictures per second, "Real time" and "Automatic".
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QCheckBox;

namespace orbisto {

struct DisplayOptions;

struct AnimationParameters {
  double days = 0, hours = 0, minutes = 0, seconds = 0;
  double imagesPerSecond = 25;
  bool realTime = false, automatic = true;
};

AnimationParameters ReadAnimationParameters(const DisplayOptions& o);
// frameInterval becomes 1 / imagesPerSecond; the rate must be above 0.
void StoreAnimationParameters(const AnimationParameters& p, DisplayOptions& o);

class AnimationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AnimationDialog(const AnimationParameters& initial, QWidget* parent = nullptr);

  // The values as entered; a string-table number of the complaint when one
  // of them is refused (not a number, or a rate of zero or below).
  std::optional<AnimationParameters> Entered(int* refusal) const;
  AnimationParameters Result() const { return result_; }

  // How a refusal is shown (a message box unless replaced).
  std::function<void(int textId)> showRefusal;

  QLineEdit* field(int index) const {
    return fields_[index];
  }  // days, hours, minutes, seconds, rate
  QCheckBox* realTimeBox() const { return realTime_; }
  QCheckBox* automaticBox() const { return automatic_; }

  void accept() override;

 private:
  QLineEdit* fields_[5] = {};
  QCheckBox* realTime_ = nullptr;
  QCheckBox* automatic_ = nullptr;
  AnimationParameters result_;
};

}  // namespace orbisto
