// The progress window of a download, "Downloading in progress...": the field
// of a survey request, the kilobytes received, the estimated size and the
// current step, repainted twice a second, and a Stop button. It does not hold
// up the rest of the program: the transfer goes on underneath and the window
// closes itself once the transfer is over.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

namespace orbisto {

struct DownloadProgress;

// The kilobyte line of the window for a progress state.
std::string KilobytesLine(int kilobytes, int estimatedSize);

class DownloadWindow : public QDialog {
  Q_OBJECT

 public:
  DownloadWindow(DownloadProgress& progress, QWidget* parent = nullptr);

  // Called when Stop is pressed, before the window closes.
  std::function<void()> onStop;

  void Stop();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Tick();

  DownloadProgress& progress_;
  QTimer timer_;
};

}  // namespace orbisto
