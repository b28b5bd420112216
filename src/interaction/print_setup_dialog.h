// "Print setup...": how large the stars are printed. Either like on the
// screen (factor 1) or the screen's diameters multiplied by a factor from 0
// to 100; the two check boxes act as one choice.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace orbisto {

class PrintSetupDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PrintSetupDialog(double printStarFactor, QWidget* parent = nullptr);

  // The factor chosen: 1 like on the screen, else the field's number; none
  // (with the string-table number of the complaint) when the field does not
  // hold a number from 0 to 100.
  std::optional<double> Entered(int* refusal) const;
  double Result() const { return result_; }

  std::function<void(int textId)> showRefusal;
  QCheckBox* likeScreen() const { return likeScreen_; }
  QCheckBox* increase() const { return increase_; }
  QLineEdit* factorField() const { return factor_; }

  void accept() override;

 private:
  QCheckBox* likeScreen_ = nullptr;
  QCheckBox* increase_ = nullptr;
  QLineEdit* factor_ = nullptr;
  double result_;
};

}  // namespace orbisto
