/*
 * Turns RTF bytes into the blocks and character formats of a QTextDocument, and prints such a
 * document on paged devices. Reader walks the input once: braces save and restore a GroupState,
 * control sequences go through ControlSequence to Word, and plain characters go to Text. The
 * current destination decides whether a character becomes document text, part of a font name, the
 * end of a colour entry or nothing. Document text is gathered into runs of one format before it
 * reaches the cursor, so Finish has to follow Read or the last run is lost. PrintOnPages works on
 * any QTextDocument and shares no state with the reader.
 */
#include "render/rtf_document.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace orbisto {

namespace {

// Code page 1252's characters for the bytes 0x80..0x9F (the rest is Latin-1).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only 0x80..0x9F needs the table: 0x80 is index 0 and gives U+20AC, while ASCII and the bytes
// from 0xA0 up keep their own value as the code point.
QChar FromCp1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return QChar(kCp1252High[byte - 0x80]);
  return QChar(byte);
}

// Limits that keep hostile input within reason.
constexpr int kMaxDepth = 1000;
// In points this is 1000, since Format halves the size.
constexpr int kMaxFontSizeHalfPoints = 2000;
// Applies to the font table and the colour table separately; entries past it are dropped while
// reading goes on.
constexpr int kMaxTableEntries = 4096;

// Steers Text, which routes each character by it, and Word, which reads words such as \f
// differently inside the font table.
enum class Destination { kText, kFontTable, kColourTable, kSkip };

struct CharacterState {
  int font = -1;  // index into the font table; -1 the default font
  int size = 24;  // half-points
  bool bold = false, italic = false, underline = false;
  int colour = 0;  // index into the colour table; 0 the automatic colour
  int unicodeSkip = 1;
};

// Everything a closing brace undoes. The font and colour tables and the default font are members
// of Reader instead, because they must outlive the group that declares them.
struct GroupState {
  CharacterState chars;
  Destination destination = Destination::kText;
};

// Destinations whose content is not text of the document.
bool IsHiddenDestination(std::string_view word) {
  static constexpr std::string_view kHidden[] = {"info",
                                                 "stylesheet",
                                                 "pict",
                                                 "header",
                                                 "footer",
                                                 "headerl",
                                                 "headerr",
                                                 "headerf",
                                                 "footerl",
                                                 "footerr",
                                                 "footerf",
                                                 "footnote",
                                                 "object",
                                                 "xe",
                                                 "tc",
                                                 "listtable",
                                                 "listoverridetable",
                                                 "revtbl",
                                                 "rsidtbl",
                                                 "generator",
                                                 "themedata",
                                                 "colorschememapping",
                                                 "datastore",
                                                 "latentstyles",
                                                 "filetbl",
                                                 "author",
                                                 "operator",
                                                 "title",
                                                 "subject",
                                                 "keywords",
                                                 "comment",
                                                 "doccomm",
                                                 "fldinst",
                                                 "nonshppict",
                                                 "bkmkstart",
                                                 "bkmkend"};
  return std::find(std::begin(kHidden), std::end(kHidden), word) != std::end(kHidden);
}

class Reader {
 public:
  explicit Reader(QTextDocument& document) : cursor_(&document) {}

  // Each branch moves i forward by at least one, which is what ends the loop on malformed input.
  void Read(std::string_view rtf) {
    size_t i = 0;
    while (i < rtf.size()) {
      const char c = rtf[i];
      if (c == '{') {
        ++i;
        if (stack_.size() < kMaxDepth) {
          stack_.push_back(state_);
        } else {
          // Too deep to save a state, so the brace is only counted. EndGroup uses up this count
          // first, and the closing braces after that still pair with the states on the stack.
          ++overflow_;
        }
        afterGroupOpen_ = true;
        continue;
      }
      if (c == '}') {
        ++i;
        EndGroup();
        continue;
      }
      const bool groupStart = afterGroupOpen_;
      afterGroupOpen_ = false;
      if (c == '\\') {
        i = ControlSequence(rtf, i + 1, groupStart);
        continue;
      }
      ++i;
      // Line ends in the source only wrap it; paragraphs come from \par or from a backslash before
      // the line end.
      if (c == '\r' || c == '\n') continue;
      Text(FromCp1252(static_cast<unsigned char>(c)));
    }
    FlushFontName();
  }

 private:
  // Takes the index just after the backslash and returns the index of the first character not
  // consumed. A backslash at the very end of the input returns the size and so ends Read's loop.
  size_t ControlSequence(std::string_view rtf, size_t i, bool groupStart) {
    if (i >= rtf.size()) return i;
    const char c = rtf[i];
    if (!IsLetter(c)) {
      // Control symbols.
      ++i;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          Text(QChar(c));
          break;
        case '~':
          Text(QChar(0x00A0));
          break;
        case '_':
          Text(QChar(0x2011));
          break;
        case '*':
          state_.destination = Destination::kSkip;
          break;
        case '\'': {
          int value = 0, digits = 0;
          // Takes up to two hex digits: \'e9 gives 14 * 16 + 9 = 233. A single digit is used as it
          // is, and with none nothing is added.
          while (digits < 2 && i < rtf.size() && HexValue(rtf[i]) >= 0) {
            value = value * 16 + HexValue(rtf[i]);
            ++i;
            ++digits;
          }
          if (digits > 0) Byte(static_cast<unsigned char>(value));
          break;
        }
        // Before a CR LF pair only the CR is consumed here; Read then drops the LF, so the pair
        // makes one paragraph and not two.
        case '\r':
        case '\n':
          Paragraph();
          break;  // "\" before a line end is \par
        default:
          break;  // \- \| \: and the rest
      }
      return i;
    }
    const size_t start = i;
    while (i < rtf.size() && IsLetter(rtf[i]) && i - start < 32) ++i;
    const std::string_view word = rtf.substr(start, i - start);
    bool hasValue = false, negative = false;
    long long value = 0;
    // A minus belongs to the number only when a digit follows. In "\b-x" it stays in the input and
    // becomes text.
    if (i < rtf.size() && rtf[i] == '-' && i + 1 < rtf.size() && IsDigit(rtf[i + 1])) {
      negative = true;
      ++i;
    }
    int digits = 0;
    while (i < rtf.size() && IsDigit(rtf[i])) {
      // Digits after the tenth are consumed but not added, so value stays below 10^10 and cannot
      // overflow. The clamp below then makes it fit an int: \fs99999999999 reaches Word as
      // 1000000000.
      if (digits < 10) value = value * 10 + (rtf[i] - '0');
      ++digits;
      ++i;
      hasValue = true;
    }
    if (negative) value = -value;
    // Just one space is swallowed; a second one is text.
    if (i < rtf.size() && rtf[i] == ' ') ++i;  // the delimiting space belongs to the word
    Word(word, hasValue, static_cast<int>(std::clamp<long long>(value, -1000000000, 1000000000)),
         groupStart);
    if (word == "u" && hasValue) i = SkipFallback(rtf, i);
    return i;
  }

  // After \uN, the next \ucN characters stand for readers without Unicode.
  size_t SkipFallback(std::string_view rtf, size_t i) {
    for (int n = 0; n < state_.chars.unicodeSkip && i < rtf.size(); ++n) {
      // A bare brace stops the skip early and is left for Read, which must see it to keep its
      // stack in step.
      if (rtf[i] == '{' || rtf[i] == '}') break;
      if (rtf[i] == '\\') {
        if (i + 1 < rtf.size() && rtf[i + 1] == '\'') {
          // An escaped byte such as \'96 is four characters in the input but counts as one
          // fallback character.
          i = std::min(rtf.size(), i + 4);
        } else {
          ++i;
          while (i < rtf.size() && IsLetter(rtf[i])) ++i;
          while (i < rtf.size() && (IsDigit(rtf[i]) || rtf[i] == '-')) ++i;
          if (i < rtf.size() && rtf[i] == ' ') ++i;
        }
      } else {
        ++i;
      }
    }
    return i;
  }

  // The order of the tests matters: the two table destinations come before the formatting words,
  // so \f inside the font table names an entry instead of selecting a font. In a skipped group
  // formatting words still change the state, but Text and Paragraph discard the output and the
  // closing brace restores the old state.
  void Word(std::string_view w, bool hasValue, int value, bool groupStart) {
    CharacterState& ch = state_.chars;
    if (w == "fonttbl") {
      state_.destination = Destination::kFontTable;
    } else if (w == "colortbl") {
      state_.destination = Destination::kColourTable;
      // Starting from black makes a missing component count as 0: "\red255;" alone is pure red.
      // colourGiven_ tells such an entry from an empty one, which stands for the automatic colour.
      colourPending_ = QColor(0, 0, 0);
      colourGiven_ = false;
    } else if (groupStart && IsHiddenDestination(w)) {
      state_.destination = Destination::kSkip;
    } else if (state_.destination == Destination::kColourTable) {
      if (w == "red") colourPending_.setRed(std::clamp(value, 0, 255)), colourGiven_ = true;
      if (w == "green") colourPending_.setGreen(std::clamp(value, 0, 255)), colourGiven_ = true;
      if (w == "blue") colourPending_.setBlue(std::clamp(value, 0, 255)), colourGiven_ = true;
    } else if (state_.destination == Destination::kFontTable) {
      if (w == "f" && hasValue) {
        FlushFontName();
        // The name follows as plain characters, gathered in fontName_ until a semicolon or the end
        // of the group stores it under this number.
        fontPending_ = value;
      }
    } else if (w == "par") {
      Paragraph();
    } else if (w == "line") {
      Text(QChar(QChar::LineSeparator));
    } else if (w == "tab") {
      Text(QChar('\t'));
    } else if (w == "plain") {
      const int skip = ch.unicodeSkip;
      ch = CharacterState{};
      ch.font = defaultFont_;
      ch.unicodeSkip = skip;
    } else if (w == "f") {
      ch.font = hasValue ? value : -1;
    } else if (w == "deff" && hasValue) {
      // Kept as a number and looked up only in Format, so \deff may come before the font table.
      defaultFont_ = value;
      ch.font = value;
    } else if (w == "fs") {
      ch.size = hasValue ? std::clamp(value, 1, kMaxFontSizeHalfPoints) : 24;
    } else if (w == "b") {
      ch.bold = !hasValue || value != 0;
    } else if (w == "i") {
      ch.italic = !hasValue || value != 0;
    } else if (w == "ul") {
      ch.underline = !hasValue || value != 0;
    } else if (w == "ulnone") {
      ch.underline = false;
    } else if (w == "cf") {
      ch.colour = hasValue ? value : 0;
    } else if (w == "uc") {
      ch.unicodeSkip = hasValue ? std::clamp(value, 0, 16) : 1;
    } else if (w == "u" && hasValue) {
      // Negative values are the upper half of the 16-bit range.
      const int code = value < 0 ? value + 65536 : value;
      Text(QChar(static_cast<char16_t>(code & 0xFFFF)));
    } else if (w == "emdash") {
      Text(QChar(0x2014));
    } else if (w == "endash") {
      Text(QChar(0x2013));
    } else if (w == "bullet") {
      Text(QChar(0x2022));
    } else if (w == "lquote") {
      Text(QChar(0x2018));
    } else if (w == "rquote") {
      Text(QChar(0x2019));
    } else if (w == "ldblquote") {
      Text(QChar(0x201C));
    } else if (w == "rdblquote") {
      Text(QChar(0x201D));
    }
    // Anything else is skipped.
  }

  void Byte(unsigned char b) { Text(FromCp1252(b)); }

  // The format is worked out for each character, since any control word or brace may have changed
  // it since the last one.
  void Text(QChar c) {
    switch (state_.destination) {
      case Destination::kText:
        pending_ += c;
        pendingFormat_ = Format();
        FlushIfFormatChanges();
        break;
      case Destination::kFontTable:
        if (c == ';') {
          FlushFontName();
        } else {
          fontName_ += c;
        }
        break;
      case Destination::kColourTable:
        if (c == ';') {
          // "{\colortbl;\red255\green0\blue0;}" stores an invalid colour as entry 0 and red as
          // entry 1, so \cf1 is red.
          if (colours_.size() < kMaxTableEntries)
            colours_.push_back(colourGiven_ ? colourPending_ : QColor());
          colourPending_ = QColor(0, 0, 0);
          colourGiven_ = false;
        }
        break;
      case Destination::kSkip:
        break;
    }
  }

  // Does nothing but clear the name when no \f number is pending, so a second call, at the
  // semicolon and again at the closing brace, is harmless.
  void FlushFontName() {
    if (fontPending_ >= 0 && fonts_.size() < kMaxTableEntries)
      fonts_[fontPending_] = fontName_.trimmed();
    fontPending_ = -1;
    fontName_.clear();
  }

  QTextCharFormat Format() const {
    const CharacterState& ch = state_.chars;
    QTextCharFormat f;
    const auto font = fonts_.find(ch.font);
    // An unknown number, including -1, or an empty name sets no family, which leaves the
    // document's default font.
    if (font != fonts_.end() && !font->isEmpty()) f.setFontFamilies({*font});
    f.setFontPointSize(ch.size / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    // Index 0, an index past the table and an invalid entry all leave the foreground unset.
    if (ch.colour > 0 && ch.colour < static_cast<int>(colours_.size()) &&
        colours_[ch.colour].isValid())
      f.setForeground(colours_[ch.colour]);
    return f;
  }

  // Runs of text of one format go in with one insertion.
  void FlushIfFormatChanges() {
    // The newest character is already in pending_ but has the new format, so it is held back. For
    // "a\b b", the b finds "a" waiting as plain text: "a" is inserted plain, and "b" starts a bold
    // run.
    if (pending_.size() > 1 && pendingFormat_ != runFormat_) {
      const QChar last = pending_.back();
      pending_.chop(1);
      cursor_.insertText(pending_, runFormat_);
      pending_ = last;
    }
    runFormat_ = pendingFormat_;
  }

  void Flush() {
    if (!pending_.isEmpty()) cursor_.insertText(pending_, runFormat_);
    pending_.clear();
  }

  void Paragraph() {
    if (state_.destination != Destination::kText) return;
    // The waiting text has to go in first, or it would land in the new block.
    Flush();
    cursor_.insertBlock(QTextBlockFormat(), Format());
  }

  void EndGroup() {
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;  // an unmatched '}'
    const Destination closing = state_.destination;
    // Stores a last name that has no semicolon before the brace.
    if (closing == Destination::kFontTable) FlushFontName();
    state_ = stack_.back();
    stack_.pop_back();
    if (closing == Destination::kText) {
      // Text keeps flowing in the enclosing group's format.
    }
  }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

 public:
  // Inserts the run still waiting when the input ended, even if groups were left open.
  void Finish() { Flush(); }

 private:
  QTextCursor cursor_;
  GroupState state_;
  std::vector<GroupState> stack_;
  int overflow_ = 0;
  bool afterGroupOpen_ = false;
  int defaultFont_ = -1;
  QMap<int, QString> fonts_;
  std::vector<QColor> colours_;
  int fontPending_ = -1;
  QString fontName_;
  QColor colourPending_;
  bool colourGiven_ = false;
  QString pending_;
  // The format of the newest character, and that of the run waiting in pending_.
  QTextCharFormat pendingFormat_, runFormat_;
};

}  // namespace

void ReadRtf(std::string_view rtf, QTextDocument& document) {
  // Cleared before the Reader puts its cursor on the document, so reading starts in an empty one.
  document.clear();
  Reader reader(document);
  reader.Read(rtf);
  reader.Finish();
}

QString RtfToPlainText(std::string_view rtf) {
  QTextDocument document;
  ReadRtf(rtf, document);
  // toPlainText also turns the line separators from \line into newlines and no-break spaces into
  // ordinary spaces.
  return document.toPlainText();
}

void PrintOnPages(const QTextDocument& document, QPagedPaintDevice& device) {
  QPageLayout layout = device.pageLayout();
  const QRectF page = layout.fullRect(QPageLayout::Inch);
  // A Letter page of 8.5 by 11 inches counts as 8 by 11: the right margin becomes 1.5 inches, the
  // bottom one 1, and the text rectangle 6 by 9.
  const double width = std::floor(page.width()), height = std::floor(page.height());
  // The whole inches left over go to the right and bottom margins.
  layout.setUnits(QPageLayout::Inch);
  // In standard mode QPageLayout refuses margins below its minimum, so that is lifted first. The
  // units must already be inches, as setMargins takes its numbers in the layout's units.
  layout.setMinimumMargins(QMarginsF());
  layout.setMargins(QMarginsF(1, 1, 1 + page.width() - width, 1 + page.height() - height));
  device.setPageLayout(layout);
  // Laid out at the screen's 96 dots per inch on pages of the text
  // rectangle's size, then scaled onto the device's pages.
  std::unique_ptr<QTextDocument> copy(document.clone());
  // The default margin would come on top of the page's own margins and narrow the text. The
  // changes are made on a clone because the caller's document is const.
  copy->setDocumentMargin(0);
  copy->setPageSize(QSizeF((width - 2) * 96.0, (height - 2) * 96.0));
  // With a page height set, print keeps this division into pages and does not lay the text out
  // again with margins and page numbers of its own.
  copy->print(&device);
}

}  // namespace orbisto
