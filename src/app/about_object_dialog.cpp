/*
 * Shows a report on one object under its picture and tells the caller whether the user asked to
 * centre the chart on that object or to follow it. The RTF text passes through EnlargeReportFonts,
 * except at 120 dots per inch, and is then read into the text view's document; PrintReport is
 * handed that same document. The dialog moves nothing itself: Request only marks the wish and
 * closes, and ShowAboutObject returns the marks for the caller to act on.
 */
#include "app/about_object_dialog.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <string_view>
#include <utility>

#include "app/object_pictures.h"
#include "core/string_table.h"
#include "render/rtf_document.h"

namespace orbisto {

namespace {

constexpr int kCaption = 24040;  // "About object :"
constexpr int kFollow = 24041, kCentre = 24042, kPrint = 24043, kClose = 24044, kHelp = 20108;
constexpr int kUntitled = 24045;
constexpr int kCannotCentre = 590, kCannotFollow = 591;
constexpr int kInfoCaption = 1027;  // "Orbisto 1.0"

QString Q(int id) { return QString::fromStdString(Str(id)); }

}  // namespace

// Goes through the text once: at each position the four sizes are tried, and where none fits a
// single character is copied. Replaced text goes straight to the output and is not scanned again,
// so no size grows twice. For example "\fs24 Mars" becomes "\fs28 Mars", while "\fs240" is copied
// unchanged.
std::string EnlargeReportFonts(const std::string& rtf) {
  static const std::pair<std::string_view, std::string_view> kSizes[] = {
      {"\\fs26", "\\fs30"}, {"\\fs24", "\\fs28"}, {"\\fs18", "\\fs22"}, {"\\fs15", "\\fs19"}};
  std::string out;
  // Old and new control words are all five characters long, so the output has exactly the length
  // of the input.
  out.reserve(rtf.size());
  for (size_t i = 0; i < rtf.size();) {
    bool replaced = false;
    for (const auto& [from, to] : kSizes) {
      // Only the whole control word: \fs26 but not \fs260.
      const size_t end = i + from.size();
      // Near the end of the text compare sees fewer characters and finds them unequal; a size that
      // ends exactly at the end of the text still counts.
      if (rtf.compare(i, from.size(), from) == 0 &&
          (end >= rtf.size() || rtf[end] < '0' || rtf[end] > '9')) {
        out += to;
        i = end;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += rtf[i++];
  }
  return out;
}

bool PrintReport(const QTextDocument& document, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  printer.setDocName(Q(kUntitled));
  PrintOnPages(document, printer);
  return true;
}

AboutObjectDialog::AboutObjectDialog(const std::string& report, int picture, bool belowHorizon,
                                     QWidget* parent)
    : QDialog(parent), text_(new QTextEdit(this)), belowHorizon_(belowHorizon) {
  setWindowTitle(Q(kCaption));
  QFont font(QStringLiteral("MS Sans Serif"));
  // A dialog without a screen counts as having normal fonts. The rounding lets a reported 119.6
  // pass for 120.
  const bool largeFonts = screen() != nullptr && qRound(screen()->logicalDotsPerInchY()) == 120;
  font.setPointSize(largeFonts ? 8 : 10);
  setFont(font);

  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(2);
  auto* pictureLabel = new QLabel(frame);
  pictureLabel->setPixmap(QPixmap::fromImage(ObjectPicture(picture)));
  auto* frameLayout = new QHBoxLayout(frame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  frameLayout->addWidget(pictureLabel);
  // The 8 pixels are the frame's line of 2 and the layout's margin of 2, on both sides, so the
  // picture fits without being cut.
  frame->setFixedSize(kObjectPictureWidth + 8, kObjectPictureHeight + 8);

  QTextDocument* document = text_->document();
  ReadRtf(largeFonts ? report : EnlargeReportFonts(report), *document);
  text_->setReadOnly(true);
  // Must follow setReadOnly, which sets interaction flags of its own and would drop the selection
  // by keyboard.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setCursorWidth(0);  // no caret
  text_->moveCursor(QTextCursor::Start);
  text_->setMinimumSize(420, 380);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* follow = buttons->addButton(Q(kFollow), QDialogButtonBox::ActionRole);
  QPushButton* centre = buttons->addButton(Q(kCentre), QDialogButtonBox::ActionRole);
  QPushButton* print = buttons->addButton(Q(kPrint), QDialogButtonBox::ActionRole);
  QPushButton* close = buttons->addButton(Q(kClose), QDialogButtonBox::RejectRole);
  // The program has no help file yet: the button is there, disabled.
  QPushButton* help = buttons->addButton(Q(kHelp), QDialogButtonBox::HelpRole);
  help->setEnabled(false);
  connect(follow, &QPushButton::clicked, this, [this] { Request(true); });
  connect(centre, &QPushButton::clicked, this, [this] { Request(false); });
  connect(print, &QPushButton::clicked, this, [this] { PrintReport(*text_->document(), this); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(frame, 0, Qt::AlignHCenter);
  left->addWidget(text_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addWidget(buttons, 0, Qt::AlignTop);
}

// A refusal leaves the dialog open and the result untouched, so the user can still read, print or
// close. Otherwise one flag is set, and accept ends the exec call in ShowAboutObject.
void AboutObjectDialog::Request(bool follow) {
  if (belowHorizon_) {
    QMessageBox::information(this, Q(kInfoCaption), Q(follow ? kCannotFollow : kCannotCentre));
    return;
  }
  (follow ? result_.follow : result_.centre) = true;
  accept();
}

// The return code of exec is not needed: after Close or Escape both flags are still false.
AboutObjectResult ShowAboutObject(const std::string& report, int picture, bool belowHorizon,
                                  QWidget* parent) {
  AboutObjectDialog dialog(report, picture, belowHorizon, parent);
  dialog.exec();
  return dialog.Result();
}

}  // namespace orbisto
