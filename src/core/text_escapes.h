// Text from a file or a download put into a document format: each format's
// reserved characters escaped here, in one place, so that a name such as
// `Evil}{\fs300 BIG}` or one holding a line break stays a name and never
// becomes markup, a field separator or a new line of the document.
#pragma once

#include <string>
#include <string_view>

namespace orbisto {

// RTF: backslash and braces escaped; control characters (tabs, line breaks)
// become blanks. Other bytes pass as they are (the documents are code page
// 1252 text, as the names are).
std::string RtfEscaped(std::string_view text);

// iCalendar TEXT: backslash, semicolon and comma escaped, a line feed written
// as \n; carriage returns dropped and other control characters made blanks,
// so that no content line is ever ended or started by the text.
std::string CalendarText(std::string_view text);

}  // namespace orbisto
