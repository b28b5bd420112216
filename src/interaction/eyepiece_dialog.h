// The eyepiece dialog: eyepiece focal length, its apparent field and the
// telescope's focal length. "Draw" sets the eyepiece circle, "Erase" removes it.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "interaction/navigation.h"

class QLineEdit;

namespace orbisto {

class EyepieceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit EyepieceDialog(const EyepieceEntry& initial, QWidget* parent = nullptr);

  // The numbers entered, or the string-table number of the complaint when one
  // is not a number between 0 and 1e9.
  std::optional<EyepieceEntry> Entered(int* refusal) const;
  EyepieceEntry Result() const { return result_; }

  std::function<void(int textId)> showRefusal;
  QLineEdit* field(int index) const { return fields_[index]; }  // eyepiece, field, telescope

  void accept() override;

 private:
  QLineEdit* fields_[3] = {};
  EyepieceEntry result_;
};

}  // namespace orbisto
