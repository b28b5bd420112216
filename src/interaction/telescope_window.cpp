/*
 * Builds the telescope's hand pad as a dialog and keeps its position fields current. Everything
 * passes through one MountLink reference: clicks go out as motion, speed and show-position
 * requests, and a one-second timer brings the position texts back. The constructor sets the
 * starting states without triggering a request, then starts the timer. The link is held by
 * reference, so it has to outlive the window.
 */
#include "interaction/telescope_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/string_table.h"
#include "telescope/mount_link.h"

namespace orbisto {

namespace {

constexpr int kCaption = 20620;  // "Telescope LX 200..."
constexpr int kPositionGroup = 20621, kDirectionGroup = 20622, kSpeedGroup = 20623,
              kOptionGroup = 20624;
constexpr int kFieldLabels = 20625;   // RA, Dec, AL, AZ
// Labels are found by adding the loop counter, so this order has to match kMotions: 20629 + 2 =
// 20631 is E, its third entry.
constexpr int kMotionLabels = 20629;  // N, S, E, W, Stop
constexpr int kSpeedLabels = 20634;   // Guide, Center, Find, Slew
constexpr int kShowPosition = 20638;
constexpr int kRepaintMs = 1000;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

TelescopeWindow::TelescopeWindow(MountLink& link, QWidget* parent, const QString& caption)
    : QDialog(parent), link_(link) {
  setWindowTitle(caption.isEmpty() ? Q(kCaption) : caption);
  // A tool window without a close box: "Close connection" ends it.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(false);

  auto* position = new QGroupBox(Q(kPositionGroup), this);
  auto* pos = new QGridLayout(position);
  for (int i = 0; i < 4; ++i) {
    fields_[i] = new QLineEdit(position);
    fields_[i]->setReadOnly(true);
    fields_[i]->setMinimumWidth(110);
    pos->addWidget(new QLabel(Q(kFieldLabels + i), position), i, 0);
    pos->addWidget(fields_[i], i, 1);
  }

  // N above, W E beside Stop, S below, as on a hand pad.
  auto* direction = new QGroupBox(Q(kDirectionGroup), this);
  auto* dir = new QGridLayout(direction);
  static constexpr lx200::Motion kMotions[] = {lx200::Motion::kNorth, lx200::Motion::kSouth,
                                               lx200::Motion::kEast, lx200::Motion::kWest,
                                               lx200::Motion::kStop};
  static constexpr int kRow[] = {0, 2, 1, 1, 1}, kColumn[] = {1, 1, 2, 0, 1};
  for (int i = 0; i < 5; ++i) {
    motion_[i] = new QPushButton(Q(kMotionLabels + i), direction);
    // Push buttons in a dialog are auto-default; without this the Enter key could press a motion
    // button.
    motion_[i]->setAutoDefault(false);
    dir->addWidget(motion_[i], kRow[i], kColumn[i]);
    connect(motion_[i], &QPushButton::clicked, this,
            [this, m = kMotions[i]] { link_.RequestMotion(m); });
  }

  auto* speed = new QGroupBox(Q(kSpeedGroup), this);
  auto* sp = new QVBoxLayout(speed);
  for (int i = 0; i < 4; ++i) {
    speeds_[i] = new QCheckBox(Q(kSpeedLabels + i), speed);
    sp->addWidget(speeds_[i]);
    // The four behave as one choice: ticking one asks for its speed and
    // unticks the others.
    connect(speeds_[i], &QCheckBox::clicked, this, [this, i](bool on) {
      // The slot hangs on clicked, which setChecked does not emit, so clearing the other boxes
      // cannot call it again.
      for (int k = 0; k < 4; ++k)
        if (k != i) speeds_[k]->setChecked(false);
      // Speeds count from 1, boxes from 0: the third box, i = 2, asks for speed 3. A click that
      // clears a box asks for nothing.
      if (on) link_.RequestSpeed(i + 1);
    });
  }
  speeds_[lx200::kSlew - 1]->setChecked(true);

  auto* option = new QGroupBox(Q(kOptionGroup), this);
  auto* op = new QVBoxLayout(option);
  showPosition_ = new QCheckBox(Q(kShowPosition), option);
  // Set before the connect below, so the link's own value is not written back to it.
  showPosition_->setChecked(link_.ShowPosition());
  op->addWidget(showPosition_);
  connect(showPosition_, &QCheckBox::toggled, this, [this](bool on) { link_.SetShowPosition(on); });

  auto* top = new QHBoxLayout;
  top->addWidget(position);
  top->addWidget(direction);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(speed);
  bottom->addWidget(option, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);

  connect(&repaint_, &QTimer::timeout, this, &TelescopeWindow::Refresh);
  repaint_.start(kRepaintMs);
  Refresh();
}

void TelescopeWindow::Refresh() {
  for (int i = 0; i < 4; ++i) {
    const QString t = QString::fromStdString(link_.PositionText(i));
    // setText drops the selection and moves the cursor, so an unchanged text is left alone.
    if (fields_[i]->text() != t) fields_[i]->setText(t);
  }
}

}  // namespace orbisto
