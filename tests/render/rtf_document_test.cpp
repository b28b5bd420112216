// The RTF reader: text, paragraphs and escapes, character formats from the
// font and colour tables, and input it must survive.
#include "render/rtf_document.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>

#include "render/chart_fixture.h"

namespace orbisto {
namespace {

const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
    "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss Arial;}}{\\colortbl\\red0\\green0\\blue0;"
    "\\red200\\green10\\blue20;}\\f2\\fs26 ";

TEST(RtfReader, TextParagraphsAndEscapes) {
  test::EnsureGuiApplication();
  struct Case {
    std::string rtf;
    QString text;
  };
  const Case cases[] = {
      {std::string(kHeader) + "Jupiter\\par\\plain\\f2\\fs15 ___\\par\\par  About}",
       "Jupiter\n___\n\n About"},
      // Code page 1252 bytes raw and as \'hh, Unicode with its fallback.
      {"{\\rtf1 12 \xB0 \\'b0 \\'e9\\'80\\u8364?x\\uc2\\u8212 ab!}",
       QString::fromUtf8("12 ° ° é€€x—!")},
      {"{\\rtf1 a\\tab b\\line c\\\\ \\{d\\}}", QString::fromUtf8("a\tb\nc\\ {d}")},
      // Unknown control words and hidden destinations are skipped; the space
      // after a control word is its delimiter, a line end in the file is
      // nothing.
      {"{\\rtf1 {\\*\\generator Writer;}{\\info{\\title T}}x\\foo12 y\\bar z\r\nw}", "xyzw"},
      {"{\\rtf1\\u-3999?}", QString(QChar(0xF061))},
      // Unbalanced or truncated input ends quietly.
      {"{\\rtf1 a}}}b\\", "ab"},
      {"{\\rtf1 a{{{{b", "ab"},
      {"\\'4", "\x04"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RtfToPlainText(c.rtf), c.text) << c.rtf;
}

QTextCharFormat FormatAt(QTextDocument& d, int position) {
  QTextCursor cursor(&d);
  cursor.setPosition(position + 1);
  return cursor.charFormat();
}

TEST(RtfReader, FormatsFromTheTablesAndGroups) {
  test::EnsureGuiApplication();
  QTextDocument d;
  ReadRtf(std::string(kHeader) + "A{\\b B\\i C}\\ul D\\ul0 E\\plain F\\cf1 G\\fs40 H", d);
  ASSERT_EQ(d.toPlainText(), "ABCDEFGH");
  const QTextCharFormat a = FormatAt(d, 0), b = FormatAt(d, 1), c = FormatAt(d, 2),
                        dd = FormatAt(d, 3), e = FormatAt(d, 4), f = FormatAt(d, 5),
                        g = FormatAt(d, 6), h = FormatAt(d, 7);
  EXPECT_EQ(a.fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(a.fontPointSize(), 13.0);
  EXPECT_EQ(a.fontWeight(), QFont::Normal);
  EXPECT_EQ(b.fontWeight(), QFont::Bold);
  EXPECT_FALSE(b.fontItalic());
  EXPECT_TRUE(c.fontItalic());
  EXPECT_EQ(dd.fontWeight(), QFont::Normal);  // the group closed
  EXPECT_FALSE(dd.fontItalic());
  EXPECT_TRUE(dd.fontUnderline());
  EXPECT_FALSE(e.fontUnderline());
  // \plain: the default font (\deff0) at 12 points.
  EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
  EXPECT_EQ(f.fontPointSize(), 12.0);
  EXPECT_EQ(g.foreground().color(), QColor(200, 10, 20));
  EXPECT_EQ(h.fontPointSize(), 20.0);
}

}  // namespace
}  // namespace orbisto
