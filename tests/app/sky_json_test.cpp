// The `sky` command's JSON text: names of the element lists, which are
// single-byte text, come out as valid UTF-8 with JSON's escapes.
#include "app/sky_json.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogs/element_files.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

TEST(SkyJson, SingleByteNamesBecomeUtf8) {
  const struct {
    std::string name, utf8;
  } cases[] = {
      {"C/2023 A3", "C/2023 A3"},
      {"Br\xE9hat", "Br\xC3\xA9hat"},  // e acute
      {"Tsuchinshan\x96"
       "ATLAS",
       "Tsuchinshan\xE2\x80\x93"
       "ATLAS"},  // en dash of code page 1252
      {"\x80\x9F\xA0\xFF", "\xE2\x82\xAC\xC5\xB8\xC2\xA0\xC3\xBF"},
      {"\x81\x8D\x8F\x90\x9D",
       "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned: C1 controls
  };
  for (const auto& k : cases) EXPECT_EQ(SingleByteNameToUtf8(k.name), k.utf8) << k.name;
}

TEST(SkyJson, StringsAreEscapedAndAlwaysValidUtf8) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {std::string("\n\t\x01\x1F\x7F", 5), "\"\\u000a\\u0009\\u0001\\u001f\\u007f\""},
      {std::string("\0x", 2), "\"\\u0000x\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x99",
       "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\x99\""},  // kept whole
      // Bytes that are no UTF-8 become U+FFFD each: a lone high byte, a cut
      // sequence, an overlong form, a surrogate, beyond U+10FFFF.
      {"\xE9", "\"\xEF\xBF\xBD\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& k : cases) EXPECT_EQ(JsonQuoted(k.text), k.json) << k.text;
}

// Every byte value in a comet's name: the whole output stays valid UTF-8.
TEST(SkyJson, CometNamesOfEveryByte) {
  SkyState s;
  for (int first = 0; first < 256; first += 32) {
    CometRecord c;
    for (int b = first; b < first + 32; ++b) c.name += static_cast<char>(b);
    s.comets.push_back(c);
  }
  std::string json = SkyStateToJson(s, {true, false});
  ASSERT_EQ(json.back(), '\n');
  json.pop_back();
  for (std::size_t i = 0; i < json.size();) {
    const std::size_t n = Utf8SequenceLength(std::string_view(json).substr(i));
    ASSERT_GT(n, 0u) << "invalid UTF-8 at byte " << i;
    if (n == 1) {
      ASSERT_GE(static_cast<unsigned char>(json[i]), 0x20) << "raw control at byte " << i;
    }
    i += n;
  }
  EXPECT_NE(json.find("\"name\":\"\xC3\xA0\xC3\xA1"), std::string::npos);  // 0xE0 0xE1
}

}  // namespace
}  // namespace orbisto
