// The telescope module window: where the telescope points (right ascension,
// declination, altitude, azimuth, as the mount reports them), buttons that
// move it north, south, east and west or stop it, the slew speed, and whether
// the position is read back at each tick. The buttons only leave requests;
// the next tick sends them. A timer refreshes the four fields every second.
#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orbisto {

class MountLink;

class TelescopeWindow : public QDialog {
  Q_OBJECT

 public:
  // caption: the window's title (the LX200's by default).
  TelescopeWindow(MountLink& link, QWidget* parent = nullptr, const QString& caption = {});

  // Copies the four position texts into the fields.
  void Refresh();

  QLineEdit* field(int i) const { return fields_[i]; }                 // RA, Dec, AL, AZ
  QPushButton* motionButton(int i) const { return motion_[i]; }        // N, S, E, W, Stop
  QCheckBox* speedBox(int speed) const { return speeds_[speed - 1]; }  // 1 Guide .. 4 Slew
  QCheckBox* showPositionBox() const { return showPosition_; }

 private:
  MountLink& link_;
  QLineEdit* fields_[4];
  QPushButton* motion_[5];
  QCheckBox* speeds_[4];
  QCheckBox* showPosition_;
  QTimer repaint_;
};

}  // namespace orbisto
