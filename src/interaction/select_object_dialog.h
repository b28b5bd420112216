// The Select an object dialog: a star lies inside a deep-sky object, and the
// user says which of the two was meant.
#pragma once

#include <QDialog>
#include <string>

class QListWidget;

namespace orbisto {

class SelectObjectDialog : public QDialog {
  Q_OBJECT

 public:
  SelectObjectDialog(const std::string& first, const std::string& second,
                     QWidget* parent = nullptr);

  // The line selected when the dialog closed: 0 or 1, -1 for none.
  int Chosen() const { return chosen_; }
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_;
  int chosen_ = -1;
};

// Runs the dialog modally and returns the line chosen (0, 1, or -1).
int ChooseObject(const std::string& first, const std::string& second, QWidget* parent);

}  // namespace orbisto
