// Looking up and formatting the texts of core/string_texts.h.
#include <cstdio>
#include <iterator>
#include <vector>

#include "core/numbers.h"
#include "core/string_table.h"

namespace orbisto {

namespace {

using string_table::Entry;
using string_table::kStrings;
using text_format::Kind;

// Every formatted text is checked against its arguments where it is used; this
// catches a conversion the formatter does not know in a text not yet used.
constexpr bool EveryConversionKnown() {
  for (const Entry& e : kStrings) {
    if (text_format::ArgumentCount(e.text) < 0) return false;
  }
  return true;
}
static_assert(EveryConversionKnown(),
              "a text of the string table has a printf conversion StrFormat does not know");

// Appends `value` as the one printf directive `directive` writes it. The value already has
// the C type the conversion names, so the call matches its format exactly.
template <class T>
void AppendOne(std::string& out, const std::string& directive, T value) {
  char small[64];
  const int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n <= 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(n));
  std::snprintf(out.data() + at, static_cast<std::size_t>(n) + 1, directive.c_str(), value);
}

// An integer argument as a signed value; the compile-time check has made
// sure that it fits the integer its conversion names.
long long SignedValue(const text_format::Argument& a) {
  return a.kind == Kind::kUnsigned ? static_cast<long long>(a.natural) : a.integer;
}

void AppendConversion(std::string& out, const std::string& directive,
                      const text_format::Conversion& c, const text_format::Argument& a) {
  switch (c.kind) {
    case Kind::kSigned:
      switch (c.length) {
        case text_format::Length::kInt:
          AppendOne(out, directive, static_cast<int>(SignedValue(a)));
          break;
        case text_format::Length::kLong:
          AppendOne(out, directive, static_cast<long>(SignedValue(a)));
          break;
        case text_format::Length::kLongLong:
          AppendOne(out, directive, SignedValue(a));
          break;
      }
      break;
    case Kind::kUnsigned:
      switch (c.length) {
        case text_format::Length::kInt:
          AppendOne(out, directive, static_cast<unsigned>(a.natural));
          break;
        case text_format::Length::kLong:
          AppendOne(out, directive, static_cast<unsigned long>(a.natural));
          break;
        case text_format::Length::kLongLong:
          AppendOne(out, directive, a.natural);
          break;
      }
      break;
    case Kind::kCharacter:
      AppendOne(out, directive, static_cast<int>(SignedValue(a)));
      break;
    case Kind::kReal:
      AppendOne(out, directive, a.real);
      break;
    case Kind::kText:
      AppendOne(out, directive, a.chars);
      break;
    default:
      break;
  }
}

}  // namespace

const std::string& Str(int id) {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (const Entry& e : kStrings) v.emplace_back(e.text);
    return v;
  }();
  static const std::string empty;
  const int i = text_format::IndexOf(id);
  return i < 0 ? empty : texts[static_cast<std::size_t>(i)];
}

namespace text_format {

std::string Format(const char* text, const Argument* arguments, std::size_t count) {
  const ScopedCNumbers decimalPoint;  // chart labels and reports read alike in every locale
  std::string out;
  std::size_t next = 0;
  const char* literal = text;  // the text since the last conversion
  EveryConversion(text, [&](const Conversion& c, const char* at) {
    out.append(literal, at);
    if (c.kind == Kind::kPercent) {
      out += '%';
    } else if (c.kind != Kind::kInvalid && next < count) {
      AppendConversion(out, std::string(at, c.end), c, arguments[next++]);
    }
    literal = c.end;
    return true;
  });
  out.append(literal);
  return out;
}

}  // namespace text_format

}  // namespace orbisto
