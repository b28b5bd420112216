// The about box: the program's picture and a credits text that scrolls upward
// for as long as the box is open.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace orbisto {

// One line of the credits. The last character of a line in the credits text
// chooses its style: a tab a large red title, a line feed a grey heading, a
// carriage return a blue name, "^" a picture named by the rest of the line,
// anything else plain white text.
struct CreditLine {
  enum Style { kTitle, kHeading, kName, kPicture, kPlain } style;
  QString text;  // without the style character; the picture's name for kPicture
  int height;    // pixels the line takes
  QColor colour;
  bool bold;
};

// Splits a credits text at "|" and styles each line.
std::vector<CreditLine> ParseCredits(const QString& text);

// The pictures of the about box and the splash screen, drawn by the program.
QPixmap ProgramPicture(int number, QSize size);

class CreditsScroller : public QWidget {
  Q_OBJECT

 public:
  CreditsScroller(std::vector<CreditLine> lines, QWidget* parent = nullptr);
  int offset() const { return offset_; }
  int totalHeight() const { return total_; }
  // One tick: the text moves up one pixel; after the last line it starts again.
  void Scroll();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<CreditLine> lines_;
  int total_ = 0;
  int offset_ = 0;
  QTimer timer_;
};

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);
  CreditsScroller* credits() const { return credits_; }

 private:
  CreditsScroller* credits_;
};

}  // namespace orbisto
