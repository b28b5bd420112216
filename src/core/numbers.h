// Numbers as text, always with a decimal point.
//
// The C library's printf and strtod follow the locale of the environment, which
// Qt installs at start: under a decimal-comma locale (de_DE, fr_FR ...) "48.85"
// is written "48,85" and reads back as 48. Files, the JSON output, the command
// line and the labels of the chart must read and write alike everywhere, so
// every number goes through these.
#pragma once

#include <locale.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace orbisto {

// As printf's "%.*g" in the C locale: `significantDigits` digits, trailing
// zeros dropped, exponent form only for very large or very small values.
std::string FormatReal(double value, int significantDigits);

// Reads a real at the start of `text` as strtod does in the C locale: leading
// blanks, an optional sign, decimal or exponent form, "inf" and "nan". Returns
// the number of characters used, 0 when there is no number (then `value` is
// left alone).
std::size_t ParseRealPrefix(std::string_view text, double& value);

// While one of these lives, the C library's printf and scanf families of this
// thread use the C locale (a decimal point), whatever the process's locale is.
class ScopedCNumbers {
 public:
  ScopedCNumbers();
  ~ScopedCNumbers();
  ScopedCNumbers(const ScopedCNumbers&) = delete;
  ScopedCNumbers& operator=(const ScopedCNumbers&) = delete;

 private:
  locale_t previous_;
};

}  // namespace orbisto
