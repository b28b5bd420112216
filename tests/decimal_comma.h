// A real decimal-comma locale for the tests of numbers as text. The program's
// own start-up lets Qt install the environment's locale; these tests install
// German, where printf writes 48,85 and strtod stops at the point of 48.85.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace orbisto::testing {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() {
    const char* before = std::setlocale(LC_ALL, nullptr);
    before_ = before ? before : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name) == nullptr) continue;
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", 1.5);
      active_ = std::string(text) == "1,50";
      if (active_) return;
    }
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // False when the machine has no German locale (./setup.sh test generates
  // de_DE.UTF-8).
  bool active() const { return active_; }

 private:
  std::string before_;
  bool active_ = false;
};

}  // namespace orbisto::testing

// Skips the test, with the reason, when the locale cannot be installed.
#define ORBISTO_REQUIRE_DECIMAL_COMMA(guard)                             \
  if (!(guard).active())                                                 \
  GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine (generate it: " \
                  "localedef -i de_DE -f UTF-8 de_DE.UTF-8)"
