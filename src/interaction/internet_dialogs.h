// The dialogs of the internet commands: the sky-survey request, the update
// offer and the time zone of the satellite predictions.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QRadioButton;

namespace orbisto {

struct NetSettings;

// The survey request's choices, kept for the run only.
struct DssChoice {
  int server = 1;  // 1 STScI, 2 ESO
  int survey = 1;  // 1 DSS1, 2 DSS2-Red, 3 DSS2-Blue, 4 DSS2-Infrared
};

class DssDialog : public QDialog {
  Q_OBJECT

 public:
  DssDialog(const DssChoice& initial, const NetSettings& settings, QWidget* parent = nullptr);

  DssChoice Result() const { return result_; }
  QComboBox* serverBox() const { return server_; }
  QComboBox* typeBox() const { return type_; }
  // Shows the refusal of infrared pictures from the STScI server (a message
  // box unless replaced).
  std::function<void(const std::string& text)> showRefusal;

  void accept() override;

 private:
  std::string stsci_;
  QComboBox* server_ = nullptr;
  QComboBox* type_ = nullptr;
  DssChoice result_;
};

// "Update Orbisto...": the announcement and the choice between the update
// program's address (1) and the download page (2).
class UpdateDialog : public QDialog {
  Q_OBJECT

 public:
  UpdateDialog(const std::string& message, QWidget* parent = nullptr);
  int Choice() const;

 private:
  QRadioButton* download_ = nullptr;
};

// "Visibility of artificial satellites...": the time zone, chosen or typed.
class TimeZoneDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TimeZoneDialog(QWidget* parent = nullptr);
  std::string Text() const;
  QComboBox* box() const { return box_; }

 private:
  QComboBox* box_ = nullptr;
};

}  // namespace orbisto
