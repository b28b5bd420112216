// A small reader for the rich text (RTF) the reports and the ephemeris
// write: groups, the font and colour tables, \f \fs \b \i \ul \plain \par
// \tab \line, \'hh bytes of the document's code page (1252), \uN with its
// \ucN fallback count, and the escaped \\ \{ \}. Every other control word
// is skipped, and so are the destinations it does not show (\* groups,
// \info, \stylesheet, \pict ...). Nothing in the input is fatal.
#pragma once

#include <QString>
#include <string_view>

class QPagedPaintDevice;
class QTextDocument;

namespace orbisto {

// Replaces the document's content with the text of the RTF.
void ReadRtf(std::string_view rtf, QTextDocument& document);

// The RTF's text, one line per paragraph.
QString RtfToPlainText(std::string_view rtf);

// Prints a document page after page on a printer or a PDF writer: the text
// rectangle is the page, taken in whole inches, less one inch on each side,
// starting one inch from the top left corner.
void PrintOnPages(const QTextDocument& document, QPagedPaintDevice& device);

}  // namespace orbisto
