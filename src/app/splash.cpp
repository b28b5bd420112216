/*
 * Builds the two start-up windows from string-table texts. The splash screen runs its own timer
 * and closes itself; the loading window has no timer and stays until its owner removes it.
 */
#include "app/splash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/about_box.h"
#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kVersion = 28023;  // "Version 1.031 R0"
constexpr int kDate = 28024;     // "12/22/2002"
constexpr int kAuthors = 28025;
constexpr int kLoading = 28022;  // "Loading in progress... Please wait."
constexpr int kTitle = 28020;
constexpr int kSplashTickMs = 1000;
constexpr int kSplashTicks = 2;

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

SplashScreen::SplashScreen(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  auto* picture = new QLabel(this);
  picture->setPixmap(ProgramPicture(226, QSize(420, 240)));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(picture);
  for (int id : {kVersion, kDate, kAuthors}) {
    auto* text = new QLabel(Q(id), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
  }
  setModal(true);
  // Two ticks of 1000 ms end the dialog with accept(), about two seconds in all. The timer is
  // stopped first so that no further tick follows.
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (++ticks_ >= kSplashTicks) {
      timer_.stop();
      accept();
    }
  });
  // Counting starts at construction, not when the dialog is shown.
  timer_.start(kSplashTickMs);
}

LoadingWindow::LoadingWindow() : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint) {
  setWindowTitle(Q(kTitle));
  auto* text = new QLabel(Q(kLoading), this);
  text->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 18, 24, 18);
  layout->addWidget(text);
}

}  // namespace orbisto
