// What the program shows while it starts: the splash screen, which closes
// itself after about two seconds, and the "Loading" window that stays while the
// catalogues are read.
#pragma once

#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace orbisto {

class SplashScreen : public QDialog {
  Q_OBJECT

 public:
  explicit SplashScreen(QWidget* parent = nullptr);
  int ticks() const { return ticks_; }

 private:
  QTimer timer_;
  int ticks_ = 0;
};

class LoadingWindow : public QWidget {
  Q_OBJECT

 public:
  LoadingWindow();
};

}  // namespace orbisto
