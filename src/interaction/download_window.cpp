/*
 * Paints a shared DownloadProgress and closes once the transfer is over. The constructor starts a
 * timer whose ticks repaint the window or, when the done flag is set, close it. The flag works
 * both ways: Tick reads it to learn of the end, while Stop and closeEvent set it to give up. The
 * progress object is held by reference and must outlive the window, which deletes itself on
 * closing.
 */
#include "interaction/download_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "core/string_table.h"
#include "net/download.h"

namespace orbisto {

namespace {

constexpr int kCaption = 7100;  // "Downloading in progress..."
constexpr int kStop = 7101;
constexpr int kRaLine = 7102, kDecLine = 7103;
constexpr int kKilobytesOfSize = 7104, kKilobytes = 7105, kEstimatedSize = 7106;
constexpr int kRepaintMs = 500;
// The classic colour of active window borders, behind the texts.
const QColor kTextBackground(212, 208, 200);

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::string KilobytesLine(int kilobytes, int estimatedSize) {
  // Without an estimate there is no percentage, and the division below never meets a zero.
  if (estimatedSize == 0) return StrFormat(kKilobytes, kilobytes);
  // The count may pass the estimate, so the percentage stops at 100: 50 of 200 gives 25, 300 of
  // 200 gives 100 and not 150.
  const double percent = std::min(100.0, kilobytes * 100.0 / estimatedSize);
  return StrFormat(kKilobytesOfSize, kilobytes, percent);
}

DownloadWindow::DownloadWindow(DownloadProgress& progress, QWidget* parent)
    : QDialog(parent), progress_(progress) {
  setWindowTitle(Q(Str(kCaption)));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(330, 200);
  auto* stop = new QPushButton(Q(Str(kStop)), this);
  stop->setGeometry(125, 160, 80, 26);
  connect(stop, &QPushButton::clicked, this, &DownloadWindow::Stop);
  connect(&timer_, &QTimer::timeout, this, &DownloadWindow::Tick);
  timer_.start(kRepaintMs);
}

void DownloadWindow::Stop() {
  // Set before close(), so that closeEvent finds the flag raised and does not call onStop a second
  // time.
  progress_.done = true;
  timer_.stop();
  if (onStop) onStop();
  close();
}

void DownloadWindow::Tick() {
  if (progress_.done) {
    timer_.stop();
    close();
    return;
  }
  update();
}

void DownloadWindow::closeEvent(QCloseEvent* event) {
  // Closing the window by its frame is the same as Stop.
  if (!progress_.done) {
    progress_.done = true;
    if (onStop) onStop();
  }
  timer_.stop();
  event->accept();
}

void DownloadWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(kTextBackground);
  p.setPen(Qt::black);
  const int ascent = p.fontMetrics().ascent();
  // drawText takes the baseline, so adding the ascent makes y the top of the line.
  auto line = [&](int y, const std::string& text) { p.drawText(10, y + ascent, Q(text)); };
  if (!progress_.raText.empty()) line(10, StrFormat(kRaLine, progress_.raText.c_str()));
  if (!progress_.decText.empty()) line(30, StrFormat(kDecLine, progress_.decText.c_str()));
  line(70, KilobytesLine(progress_.kilobytes, progress_.estimatedSize));
  if (progress_.estimatedSize != 0) line(90, StrFormat(kEstimatedSize, progress_.estimatedSize));
  line(130, progress_.status);
  progress_.shown = true;
}

}  // namespace orbisto
