// The "RS-232 configuration" dialog: the serial port of the telescope and its
// line settings. The port list holds the four classic ports (COM1 to COM4,
// the first four serial lines of the machine), then every serial device the
// system reports (USB adapters), and takes a typed device path too.
#pragma once

#include <QDialog>

#include "telescope/serial_port.h"

class QComboBox;

namespace orbisto {

class SerialDialog : public QDialog {
  Q_OBJECT

 public:
  // detectedPorts: the device paths offered after the four classic ports.
  SerialDialog(const SerialSettings& current, const QStringList& detectedPorts,
               QWidget* parent = nullptr);

  // The settings as the boxes show them (what "Apply" stores).
  SerialSettings Result() const;
  // "Parameters by default".
  void SetDefaults();

  QComboBox* portBox() const { return port_; }
  QComboBox* speedBox() const { return speed_; }
  QComboBox* dataBitsBox() const { return dataBits_; }
  QComboBox* parityBox() const { return parity_; }
  QComboBox* stopBitsBox() const { return stopBits_; }

 private:
  void Show(const SerialSettings& s);

  QComboBox* port_;
  QComboBox* speed_;
  QComboBox* dataBits_;
  QComboBox* parity_;
  QComboBox* stopBits_;
};

}  // namespace orbisto
