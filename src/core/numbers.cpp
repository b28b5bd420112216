#include "core/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace orbisto {

std::string FormatReal(double value, int significantDigits) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, significantDigits);
  if (error != std::errc()) return {};
  return std::string(text, end);
}

std::size_t ParseRealPrefix(std::string_view text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // from_chars takes a minus sign but no plus sign.
  if (i < text.size() && text[i] == '+') {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0;  // "+-1" is no number
  }
  double v = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), v);
  if (end == text.data() + i) return 0;  // no number at all
  // A value beyond the range of a double reads, as with strtod, as infinity
  // (or zero when it is too small).
  if (error == std::errc::result_out_of_range) {
    const std::string_view digits(text.data() + i,
                                  static_cast<std::size_t>(end - (text.data() + i)));
    const bool negative = !digits.empty() && digits.front() == '-';
    const auto e = digits.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    v = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
  } else if (error != std::errc()) {
    return 0;
  }
  value = v;
  return static_cast<std::size_t>(end - text.data());
}

namespace {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}  // namespace

ScopedCNumbers::ScopedCNumbers() : previous_(uselocale(CLocale())) {}

ScopedCNumbers::~ScopedCNumbers() { uselocale(previous_); }

}  // namespace orbisto
