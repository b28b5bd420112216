// The program's texts, by number. Every text a user sees comes from here.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/string_texts.h"

namespace orbisto {

// The text of string `id`; an empty string for a number that has no text.
const std::string& Str(int id);

namespace text_format {

// What a printf conversion takes, and what an argument gives.
enum class Kind : unsigned char {
  kSigned,     // d i: a signed integer
  kUnsigned,   // u o x X: an unsigned integer
  kCharacter,  // c
  kReal,       // f F e E g G a A: a double
  kText,       // s: a NUL-terminated string
  kPercent,    // %%: a '%', takes no argument
  kInvalid,    // anything else: %n, %p, '*' widths, long double ...
};

// The integer a length modifier names: none (int), l (long), ll (long long).
enum class Length : unsigned char { kInt, kLong, kLongLong };

constexpr std::size_t SizeOf(Length l) {
  return l == Length::kInt ? sizeof(int) : l == Length::kLong ? sizeof(long) : sizeof(long long);
}

// One conversion of a format: its kind, its length modifier, where it ends.
struct Conversion {
  Kind kind;
  Length length;
  const char* end;
};

// Reads the conversion that starts at the '%' `p` points to: flags, width and
// precision as digits, the length modifiers l and ll, and the conversion letter.
constexpr Conversion ReadConversion(const char* p) {
  const char* q = p + 1;
  while (*q == '-' || *q == '+' || *q == ' ' || *q == '#' || *q == '0') ++q;
  while (*q >= '0' && *q <= '9') ++q;
  if (*q == '.') {
    ++q;
    while (*q >= '0' && *q <= '9') ++q;
  }
  Length length = Length::kInt;
  if (q[0] == 'l' && q[1] == 'l') {
    length = Length::kLongLong;
    q += 2;
  } else if (q[0] == 'l') {
    length = Length::kLong;
    q += 1;
  }
  const char letter = *q;
  const bool bare = length == Length::kInt;  // c, s and the reals take no l or ll
  Kind kind = Kind::kInvalid;
  if (letter == 'd' || letter == 'i') {
    kind = Kind::kSigned;
  } else if (letter && std::string_view("uoxX").find(letter) != std::string_view::npos) {
    kind = Kind::kUnsigned;
  } else if (bare && letter == 'c') {
    kind = Kind::kCharacter;
  } else if (bare && letter &&
             std::string_view("fFeEgGaA").find(letter) != std::string_view::npos) {
    kind = Kind::kReal;
  } else if (bare && letter == 's') {
    kind = Kind::kText;
  } else if (letter == '%' && q == p + 1) {  // "%%", nothing between
    kind = Kind::kPercent;
  }
  return {kind, length, letter ? q + 1 : q};
}

// Calls `visit(conversion, start)` for each conversion of `text` in order,
// "%%" included, `start` pointing to its '%', until `visit` returns false;
// returns whether it returned true every time.
template <class Visit>
constexpr bool EveryConversion(const char* text, Visit visit) {
  for (const char* p = text; *p;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    const Conversion c = ReadConversion(p);
    if (!visit(c, p)) return false;
    p = c.end;
  }
  return true;
}

// The number of arguments `text` takes; -1 if one of its conversions is not
// one that StrFormat knows.
constexpr int ArgumentCount(const char* text) {
  int n = 0;
  const bool known = EveryConversion(text, [&n](const Conversion& c, const char*) {
    if (c.kind == Kind::kInvalid) return false;
    if (c.kind != Kind::kPercent) ++n;
    return true;
  });
  return known ? n : -1;
}

// What an argument of type T can stand for. Only the types below are taken:
// bool, enumerations, wide characters, pointers other than char pointers and
// long double have no printf conversion here.
struct ArgumentType {
  Kind kind;
  std::size_t size;
};

template <class T>
constexpr ArgumentType TypeOf() {
  using U = std::remove_cvref_t<T>;
  using D = std::decay_t<U>;
  if constexpr (std::is_same_v<U, char>) {
    return {Kind::kCharacter, 1};
  } else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, wchar_t> ||
                       std::is_same_v<U, char8_t> || std::is_same_v<U, char16_t> ||
                       std::is_same_v<U, char32_t>) {
    return {Kind::kInvalid, 0};
  } else if constexpr (std::is_integral_v<U>) {
    return {std::is_signed_v<U> ? Kind::kSigned : Kind::kUnsigned, sizeof(U)};
  } else if constexpr (std::is_same_v<U, double> || std::is_same_v<U, float>) {
    return {Kind::kReal, sizeof(U)};
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                       std::is_same_v<U, std::string>) {
    return {Kind::kText, 0};
  } else {
    return {Kind::kInvalid, 0};
  }
}

// Whether an argument of type `a` can be given to conversion `c` with its
// value kept: integers must fit the conversion's integer (an unsigned one into
// a signed one only if smaller), "%c" takes a char or an int-sized integer.
constexpr bool Fits(const Conversion& c, const ArgumentType& a) {
  const std::size_t size = SizeOf(c.length);
  switch (c.kind) {
    case Kind::kSigned:
      return (a.kind == Kind::kSigned && a.size <= size) ||
             (a.kind == Kind::kUnsigned && a.size < size);
    case Kind::kUnsigned:
      return a.kind == Kind::kUnsigned && a.size <= size;
    case Kind::kCharacter:
      return a.kind == Kind::kCharacter ||
             ((a.kind == Kind::kSigned || a.kind == Kind::kUnsigned) && a.size <= size);
    case Kind::kReal:
      return a.kind == Kind::kReal;
    case Kind::kText:
      return a.kind == Kind::kText;
    default:
      return false;
  }
}

// The index in the table of number `id`; -1 if there is none. Indices, not
// pointers: the undefined-behaviour sanitizer's null checks on pointers into
// the table would make this no longer a constant expression.
constexpr int IndexOf(int id) {
  int low = 0;
  int high = static_cast<int>(std::size(string_table::kStrings));
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (string_table::kStrings[middle].id < id) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < static_cast<int>(std::size(string_table::kStrings)) &&
                 string_table::kStrings[low].id == id
             ? low
             : -1;
}

// The text of number `id` in the table; nullptr if there is none.
constexpr const char* TextOf(int id) {
  const int i = IndexOf(id);
  return i < 0 ? nullptr : string_table::kStrings[i].text;
}

// Not constexpr, on purpose: reaching one of these while the compiler checks
// a call of StrFormat stops the build with an error that names it, which says
// what is wrong; the compiler's notes show the call, which names the text
// (clang also quotes the text and the argument's number).
namespace error {
void NoTextHasThisNumber();
void TextHasAConversionStrFormatDoesNotKnow();
void TooFewArgumentsForTheText();
void TooManyArgumentsForTheText();
void ArgumentDoesNotFitItsConversion();
}  // namespace error

constexpr void NoTextHasThisNumber(bool wrong, int /*id*/) {
  if (wrong) error::NoTextHasThisNumber();
}
constexpr void TextHasAConversionStrFormatDoesNotKnow(bool wrong, const char* /*text*/) {
  if (wrong) error::TextHasAConversionStrFormatDoesNotKnow();
}
constexpr void TooFewArgumentsForTheText(bool wrong, const char* /*text*/, int /*given*/) {
  if (wrong) error::TooFewArgumentsForTheText();
}
constexpr void TooManyArgumentsForTheText(bool wrong, const char* /*text*/, int /*given*/) {
  if (wrong) error::TooManyArgumentsForTheText();
}
constexpr void ArgumentDoesNotFitItsConversion(bool wrong, const char* /*text*/,
                                               int /*argumentNumber*/) {
  if (wrong) error::ArgumentDoesNotFitItsConversion();
}

// The number (from 1) of the first of `types` that does not fit its conversion
// in `text`, 0 if all fit; `types` has one entry per conversion.
constexpr int FirstMisfit(const char* text, const ArgumentType* types) {
  int n = 0;
  const bool fit = EveryConversion(text, [&n, types](const Conversion& c, const char*) {
    return c.kind == Kind::kPercent || Fits(c, types[n++]);
  });
  return fit ? 0 : n;
}

// Checks `count` arguments of the types `types` against text `id`; returns its text.
constexpr const char* CheckedText(int id, const ArgumentType* types, int count) {
  const char* text = TextOf(id);
  NoTextHasThisNumber(!text, id);
  const int wanted = ArgumentCount(text);
  TextHasAConversionStrFormatDoesNotKnow(wanted < 0, text);
  TooFewArgumentsForTheText(count < wanted, text, count);
  TooManyArgumentsForTheText(count > wanted, text, count);
  const int misfit = FirstMisfit(text, types);
  ArgumentDoesNotFitItsConversion(misfit > 0, text, misfit);
  return text;
}

// A text number checked at compile time against the argument types Args.
template <class... Args>
class Text {
 public:
  consteval Text(int id) : text_(Check(id)) {}  // NOLINT: converts from a number on purpose
  constexpr const char* text() const { return text_; }

 private:
  static consteval const char* Check(int id) {
    constexpr ArgumentType types[] = {TypeOf<Args>()..., ArgumentType{Kind::kInvalid, 0}};
    return CheckedText(id, types, static_cast<int>(sizeof...(Args)));
  }
  const char* text_;
};

// One argument, as the formatter receives it.
struct Argument {
  Kind kind;
  long long integer;
  unsigned long long natural;
  double real;
  const char* chars;
};

template <class T>
Argument MakeArgument(const T& v) {
  constexpr ArgumentType type = TypeOf<T>();
  if constexpr (type.kind == Kind::kText) {
    if constexpr (std::is_same_v<std::remove_cvref_t<T>, std::string>) {
      return {Kind::kText, 0, 0, 0.0, v.c_str()};
    } else {
      return {Kind::kText, 0, 0, 0.0, v};
    }
  } else if constexpr (type.kind == Kind::kReal) {
    return {Kind::kReal, 0, 0, static_cast<double>(v), nullptr};
  } else if constexpr (type.kind == Kind::kUnsigned) {
    return {Kind::kUnsigned, 0, static_cast<unsigned long long>(v), 0.0, nullptr};
  } else {
    return {Kind::kSigned, static_cast<long long>(v), 0, 0.0, nullptr};
  }
}

// Writes `text` with its conversions replaced by `arguments`, in the C locale.
std::string Format(const char* text, const Argument* arguments, std::size_t count);

}  // namespace text_format

// printf-style formatting of a string-table text, checked when compiled: the
// number must be a constant, the arguments as many as the text's conversions
// and each of a type its conversion takes (%d %i %ld %lld: integers that fit,
// %u %llu: unsigned ones, %c: a char, %f %e %g with any width and precision:
// float or double, %s: const char* or std::string). Numbers are written with a
// decimal point whatever the locale.
//
// A text chosen while the program runs is chosen between calls
// (`a ? StrFormat(kOne, x) : StrFormat(kOther, x)`), or passed as a checked
// number: a parameter of type `text_format::Text<double>` takes a constant
// number whose text formats one double, and is given on to StrFormat.
template <class... Args>
std::string StrFormat(text_format::Text<std::type_identity_t<Args>...> text, const Args&... args) {
  const text_format::Argument arguments[] = {text_format::MakeArgument(args)...,
                                             text_format::Argument{}};
  return text_format::Format(text.text(), arguments, sizeof...(Args));
}

}  // namespace orbisto
