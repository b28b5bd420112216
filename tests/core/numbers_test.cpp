// Numbers as text read and write with a decimal point in every locale.
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/string_table.h"
#include "decimal_comma.h"

namespace orbisto {
namespace {

using testing::DecimalCommaLocale;

// Checks that real numbers are written and read with a decimal point while a decimal-comma locale
// is in force. Each test first creates a DecimalCommaLocale object and then calls the code under
// test, so that object has to come first. The tests cover a write-and-read round trip, the reading
// of prefixes, signs and range limits, and the string table's printf-style formats.
TEST(Numbers, WriteAndReadWithADecimalPointUnderADecimalCommaLocale) {
  DecimalCommaLocale german;
  ORBISTO_REQUIRE_DECIMAL_COMMA(german);

  struct Case {
    double value;
    int digits;
    const char* text;
  } const cases[] = {
      {48.85, 15, "48.85"},
      {1.07, 15, "1.07"},
      {0.04, 15, "0.04"},
      {-0.5666667, 15, "-0.5666667"},
      {1.0 / 3.0, 17, "0.33333333333333331"},
      {2460390.4274305557, 17, "2460390.4274305557"},
      {1e-20, 15, "1e-20"},
      {6.0, 15, "6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.digits), c.text) << c.value;
    double back = 0;
    // The length must equal the whole text, so a reader that stopped at the point in "48.85" would
    // return 2 instead of 5.
    EXPECT_EQ(ParseRealPrefix(c.text, back), std::string_view(c.text).size()) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
  }
}

TEST(Numbers, ReadsAsTheCLibraryDoesInTheCLocale) {
  DecimalCommaLocale german;  // must not matter
  struct Case {
    const char* text;
    std::size_t used;
    double value;
  } const cases[] = {
      {"  48.85xyz", 7, 48.85}, {"+1.5", 4, 1.5}, {"-12.25", 6, -12.25},  {"7", 1, 7},
      {"2.5e3", 5, 2500},       {".5", 2, 0.5},   {"48,85", 2, 48},       {"", 0, -1},
      {"abc", 0, -1},           {"+-1", 0, -1},   {"1e999", 5, HUGE_VAL}, {"1e-999", 6, 0},
  };
  for (const Case& c : cases) {
    // The -1 shows whether v was written: "abc" must use 0 characters and leave -1 in place.
    double v = -1;
    EXPECT_EQ(ParseRealPrefix(c.text, v), c.used) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double v = 0;
  // NaN compares unequal to itself, so it can't be a row of the table above.
  EXPECT_EQ(ParseRealPrefix("nan", v), 3u);
  EXPECT_TRUE(std::isnan(v));
}

// The chart's labels and the messages with numbers come from printf-style
// formats of the string table.
TEST(Numbers, StringTableFormatsKeepTheDecimalPoint) {
  DecimalCommaLocale german;
  ORBISTO_REQUIRE_DECIMAL_COMMA(german);
  EXPECT_EQ(StrFormat(20033, 3.5), "3.5 ''");
  EXPECT_EQ(StrFormat(20210, 1.2345678, 125.0),
            "Field of view : 1.2346 °.  Magnification : 125.0 x");
}

}  // namespace
}  // namespace orbisto
