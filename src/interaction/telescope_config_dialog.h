// The telescope configuration dialog: how the mount is reached, an LX200 on a
// serial port (its line settings in the RS-232 dialog) or an INDI server (host,
// port, and the device chosen from those the server lists), and how far a
// followed body may move before the mount is sent to it again.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "telescope/indi_link.h"
#include "telescope/serial_port.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace orbisto {

struct TelescopeConfiguration {
  enum Kind { kLx200, kIndi };
  Kind kind = kLx200;
  SerialSettings serial;
  IndiSettings indi;
  double followThresholdArcmin = 1.0;
  bool operator==(const TelescopeConfiguration&) const = default;
};

class TelescopeConfigDialog : public QDialog {
  Q_OBJECT

 public:
  // askSerial: the RS-232 dialog, run by "RS-232 settings...".
  TelescopeConfigDialog(const TelescopeConfiguration& current,
                        std::function<bool(SerialSettings&)> askSerial, QWidget* parent = nullptr);

  TelescopeConfiguration Result() const;
  // Asks the server at the host and port shown for its devices; the list
  // fills the device box when it arrives.
  void ListDevices();
  // The device list has arrived (or the server could not be reached).
  bool Listing() const { return query_ != nullptr; }

  QRadioButton* lx200Button() const { return lx200_; }
  QRadioButton* indiButton() const { return indi_; }
  QPushButton* serialButton() const { return serialButton_; }
  QLineEdit* hostEdit() const { return host_; }
  QSpinBox* portBox() const { return port_; }
  QComboBox* deviceBox() const { return device_; }
  QPushButton* listButton() const { return list_; }
  QLabel* statusLabel() const { return status_; }
  QDoubleSpinBox* thresholdBox() const { return threshold_; }

 private:
  void UpdateEnabled();

  std::function<bool(SerialSettings&)> askSerial_;
  SerialSettings serial_;
  QRadioButton* lx200_;
  QRadioButton* indi_;
  QPushButton* serialButton_;
  QLineEdit* host_;
  QSpinBox* port_;
  QComboBox* device_;
  QPushButton* list_;
  QLabel* status_;
  QDoubleSpinBox* threshold_;
  QPointer<IndiDeviceQuery> query_;
};

}  // namespace orbisto
