// Names from files and downloads put into documents: each format's reserved
// characters escaped, nothing that could end or open a structure let through.
#include "core/text_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace orbisto {
namespace {

TEST(TextEscapes, RtfAndCalendarText) {
  const struct {
    std::string text, rtf, calendar;
  } cases[] = {
      {"1P/Halley", "1P/Halley", "1P/Halley"},
      {"Evil}}}{\\fs300\\b BIG}{\\*\\x", "Evil\\}\\}\\}\\{\\\\fs300\\\\b BIG\\}\\{\\\\*\\\\x",
       "Evil}}}{\\\\fs300\\\\b BIG}{\\\\*\\\\x"},
      {"C/2025 A1 (Smith, Jones; 2)", "C/2025 A1 (Smith, Jones; 2)",
       "C/2025 A1 (Smith\\, Jones\\; 2)"},
      {"a\r\nEND:VCALENDAR", "a  END:VCALENDAR", "a\\nEND:VCALENDAR"},
      {"tab\there\x01", "tab here ", "tab here "},
      {"Bogot\xE1", "Bogot\xE1", "Bogot\xE1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RtfEscaped(c.text), c.rtf);
    EXPECT_EQ(CalendarText(c.text), c.calendar);
    EXPECT_EQ(CalendarText(c.text).find_first_of("\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace orbisto
