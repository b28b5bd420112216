/*
 * Copies text one byte at a time, putting a backslash before reserved characters and blanking
 * control characters.
 */
#include "core/text_escapes.h"

namespace orbisto {

namespace {

bool IsControl(char c) {
  // A plain char may be signed; uncast, bytes from 0x80 up would count as below 0x20 and become
  // blanks.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

}  // namespace

std::string RtfEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += IsControl(c) ? ' ' : c;
  }
  return out;
}

std::string CalendarText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += IsControl(c) ? ' ' : c;
    }
  }
  return out;
}

}  // namespace orbisto
