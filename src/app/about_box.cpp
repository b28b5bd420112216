/*
 * Shows a dialog with a small picture beside credits that scroll without end. ParseCredits turns
 * one marked-up string into lines that carry their own style, height and colour; CreditsScroller
 * adds up the heights, and its timer shifts an offset that each repaint turns into line positions.
 * Pictures are painted in code by ProgramPicture, both for the dialog and for picture lines within
 * the credits.
 */
#include "app/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QVBoxLayout>
#include <algorithm>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kCaption = 28026;  // "About Orbisto 1.0"
constexpr int kOk = 28027;       // "OK"
constexpr int kCredits = 28028;  // the credits text, lines separated by "|"
constexpr int kProgramName = 28020;
// One pixel per tick, so at most about 100 pixels a second.
constexpr int kScrollTimerMs = 10;

QString Q(int id) { return QString::fromStdString(Str(id)); }

// The size is set in pixels, not points, because the scroller spaces lines by the same pixel
// height whatever the screen's resolution.
QFont CreditFont(const CreditLine& l) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(l.height);
  f.setBold(l.bold);
  return f;
}

}  // namespace

// The last character of each piece selects the style and is cut off; a piece without a mark stays
// whole. "Thanks\t|Anna" gives a 21-pixel title "Thanks" and a 15-pixel plain "Anna". Empty pieces
// are kept and become blank lines.
std::vector<CreditLine> ParseCredits(const QString& text) {
  std::vector<CreditLine> lines;
  for (const QString& raw : text.split(QLatin1Char('|'))) {
    CreditLine l{CreditLine::kPlain, raw, 15, QColor(255, 255, 255), false};
    // back() must not be called on an empty string; the null character used instead matches none
    // of the marks.
    const QChar last = raw.isEmpty() ? QChar() : raw.back();
    if (last == QLatin1Char('\t')) {
      l = {CreditLine::kTitle, raw.chopped(1), 21, QColor(255, 100, 100), true};
    } else if (last == QLatin1Char('\n')) {
      l = {CreditLine::kHeading, raw.chopped(1), 19, QColor(150, 150, 150), true};
    } else if (last == QLatin1Char('\r')) {
      l = {CreditLine::kName, raw.chopped(1), 17, QColor(100, 100, 255), true};
    } else if (last == QLatin1Char('^')) {
      // "148^": the picture of that number stands in the line's place.
      l = {CreditLine::kPicture, raw.chopped(1), 64, QColor(), false};
    }
    lines.push_back(l);
  }
  return lines;
}

// The number seeds the star field, so the same number and size give the same picture each time.
QPixmap ProgramPicture(int number, QSize size) {
  QPixmap pm(size);
  pm.fill(Qt::black);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient sky(size.width() * 0.5, size.height() * 0.35, size.width() * 0.8);
  sky.setColorAt(0, QColor(36, 64, 122));
  sky.setColorAt(1, QColor(6, 10, 30));
  p.fillRect(pm.rect(), sky);
  // Stars scattered the same way every time.
  QRandomGenerator stars(static_cast<quint32>(number));
  // One star for each 400 square pixels: 96 x 96 gives 9216 / 400, so 23 stars.
  for (int i = 0; i < size.width() * size.height() / 400; ++i) {
    const double x = stars.bounded(size.width()), y = stars.bounded(size.height());
    // b runs from 120 to 254, so the blue part could reach 274 and has to be capped at 255.
    const int b = 120 + stars.bounded(135);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(b, b, std::min(255, b + 20)));
    p.drawEllipse(QPointF(x, y), 0.6 + stars.bounded(10) / 8.0, 0.6 + stars.bounded(10) / 8.0);
  }
  // A crescent Moon.
  const double r = std::min(size.width(), size.height()) * 0.22;
  const QPointF c(size.width() * 0.75, size.height() * 0.35);
  QPainterPath moon;
  moon.addEllipse(c, r, r);
  // Cutting a slightly smaller disc, moved right and up, out of the full one leaves the crescent
  // lit at its lower left.
  QPainterPath shadow;
  shadow.addEllipse(c + QPointF(r * 0.45, -r * 0.2), r * 0.95, r * 0.95);
  p.fillPath(moon.subtracted(shadow), QColor(244, 230, 168));
  if (number == 226) {  // the splash screen carries the name
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size.height() / 5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(230, 235, 255));
    p.drawText(QRect(0, size.height() / 2, size.width(), size.height() / 3), Qt::AlignCenter,
               Q(kProgramName));
  }
  return pm;
}

CreditsScroller::CreditsScroller(std::vector<CreditLine> lines, QWidget* parent)
    : QWidget(parent), lines_(std::move(lines)) {
  // total_ is the height of one whole copy. The 4 pixels between lines must match those in
  // paintEvent, or the copies would overlap or leave gaps.
  for (const CreditLine& l : lines_) total_ += l.height + 4;
  setMinimumSize(280, 220);
  // Qt no longer clears the background, so paintEvent has to cover the whole widget itself, as its
  // black fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&timer_, &QTimer::timeout, this, &CreditsScroller::Scroll);
  timer_.start(kScrollTimerMs);
}

void CreditsScroller::Scroll() {
  // Wrapping at total_ cannot be seen, since the copies repeat at just that distance. The test
  // avoids a remainder by zero when there are no lines.
  offset_ = total_ > 0 ? (offset_ + 1) % total_ : 0;
  update();
}

void CreditsScroller::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (total_ == 0) return;
  p.setRenderHint(QPainter::Antialiasing);
  // The text enters at the bottom and moves up; after the last line the first
  // follows again, so enough copies are drawn to fill the window.
  int y = height() - offset_;
  while (y > -total_) y -= total_;
  // With height 220, total_ 100 and offset 30, y goes 190, 90, -10, -110; copies then start at
  // -110, -10, 90 and 190, and the first lies wholly above the window.
  for (; y < height(); y += total_) {
    int line = y;
    for (const CreditLine& l : lines_) {
      const QRect box(0, line, width(), l.height + 4);
      if (box.bottom() >= 0 && box.top() < height()) {
        if (l.style == CreditLine::kPicture) {
          // Painted anew on each repaint while in view, but the fixed seed keeps the stars still.
          // Text that is no number gives 0, which still yields a picture.
          const QPixmap pm = ProgramPicture(l.text.toInt(), QSize(l.height * 2, l.height));
          p.drawPixmap((width() - pm.width()) / 2, line, pm);
        } else {
          p.setFont(CreditFont(l));
          p.setPen(l.colour);
          p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, l.text);
        }
      }
      line += l.height + 4;
    }
  }
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q(kCaption));
  auto* picture = new QLabel(this);
  picture->setPixmap(ProgramPicture(148, QSize(96, 96)));
  credits_ = new CreditsScroller(ParseCredits(Q(kCredits)), this);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(kOk), QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(picture, 0, Qt::AlignTop);
  row->addWidget(credits_, 1);
  auto* layout = new QVBoxLayout(this);
  // The row was made without a parent; adding it here hands its ownership to the dialog's layout.
  layout->addLayout(row);
  layout->addWidget(buttons);
}

}  // namespace orbisto
