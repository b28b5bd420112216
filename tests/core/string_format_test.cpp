#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/numbers.h"
#include "core/string_table.h"

namespace orbisto {
namespace {

using text_format::ArgumentCount;
using text_format::ArgumentType;
using text_format::FirstMisfit;
using text_format::TypeOf;

// Whether the compile-time check lets arguments of types Args go with `text`.
template <class... Args>
constexpr bool Takes(const char* text) {
  constexpr ArgumentType types[] = {TypeOf<Args>()...,
                                    ArgumentType{text_format::Kind::kInvalid, 0}};
  return ArgumentCount(text) == static_cast<int>(sizeof...(Args)) && FirstMisfit(text, types) == 0;
}

// Integers must keep their value in the conversion's integer; reals, texts and
// characters go only where they belong.
static_assert(Takes<int>("%i") && Takes<short>("%d") && Takes<unsigned char>("%i") &&
              Takes<unsigned short>("%3i"));
static_assert(!Takes<unsigned>("%i") && !Takes<long long>("%i") && !Takes<std::size_t>("%i"));
static_assert(Takes<int>("%lld") && Takes<long long>("%lld") && Takes<unsigned>("%lld") &&
              !Takes<unsigned long long>("%lld"));
static_assert(Takes<unsigned long long>("%llu") && Takes<std::size_t>("%llu") &&
              !Takes<long long>("%llu"));
static_assert(Takes<char>("%c") && Takes<int>("%c") && !Takes<char>("%i") && !Takes<bool>("%i"));
static_assert(Takes<double>("%02.0f") && Takes<float>("%9.5f") && Takes<double>("%g") &&
              !Takes<int>("%f") && !Takes<long double>("%f"));
static_assert(Takes<const char*>("%s") && Takes<std::string>("%s") && Takes<char[5]>("%s") &&
              !Takes<int>("%s") && !Takes<double>("%s") && !Takes<const char*>("%f"));
static_assert(Takes<double, double, const char*>("%02.0fh%02.0f\t%s") && Takes<>("100 %%") &&
              Takes<int>("%i %%") && !Takes<double>("") && !Takes<>("%i") &&
              !Takes<int, int>("%i"));
static_assert(Takes<long>("%ld") && Takes<unsigned>("%x") && Takes<unsigned short>("%04X") &&
              !Takes<int>("%u") && ArgumentCount("%ls") < 0 && ArgumentCount("%lf") < 0);
static_assert(ArgumentCount("%n") < 0 && ArgumentCount("%*d") < 0 && ArgumentCount("%Lf") < 0 &&
              ArgumentCount("%p") < 0 && ArgumentCount("50%") < 0 && ArgumentCount("%5%") < 0);

// The formatting as it was before the check: the C library's vsnprintf over the
// whole text with C varargs, in the C locale. The cases below give it exactly
// the types the conversions name.
std::string Printf(int id, ...) {
  const ScopedCNumbers decimalPoint;
  va_list args;
  va_start(args, id);
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, Str(id).c_str(), args);
  va_end(args);
  return buffer;
}

const char* Plain(const std::string& s) { return s.c_str(); }
template <class T>
T Plain(T v) {
  return v;
}

struct Case {
  int id;
  std::string checked;
  std::string reference;
};

template <int Id, class... Args>
Case Both(const Args&... args) {
  return {Id, StrFormat(Id, args...), Printf(Id, Plain(args)...)};
}

TEST(StringFormat, GivesTheSameTextsAsPrintf) {
  const std::string longPath(150, 'p');
  const Case cases[] = {
      Both<2004>(7.0, 5.0, "Mars", 2.345, std::string("Jupiter")),   // %02.0f, %s, %2.1f
      Both<2000>(6.5, 59.7),                                         // rounding half to even and up
      Both<2019>(23.0, 0.0, "Venus", std::string("eastern"), 46.4),  // "(%2.1f°)"
      Both<2021>(4.0, 28.0, 147103689.4),                            // %10.0f
      Both<2023>(12.0, 3.0, "Mars", 0.6088, 0.6088 * 149.59787),     // %9.5f, %9.2f
      Both<2106>("Sat", "January", 1, 2000),                         // %2i, %4i
      Both<3001>("March", 5, 987, "10:00"),                          // %02i, %04i
      Both<3060>(99.5),                                              // "%5.2f %%"
      Both<4471>(25),                                                // "%i %%"
      Both<7104>(1234, 87.5),                                        // %i and "(%2.0f %%)"
      Both<7404>("2.1", 'B'),                                        // %c
      Both<20030>(-3, 7, 59.96),                                     // %3.1f rounding up to 60.0
      Both<20031>(-12),                                              // %3i with a sign
      Both<20036>(1, 2, 3),                                          // %02i
      Both<1035>(2460389.3749999),                                   // %10.5f
      Both<3018>(2460700.123456),                                    // %8.3f
      Both<24005>(-0.000004),                                        // %8.5f of a tiny negative
      Both<21007>(23.5),                                             // %3.0f h
      Both<1008>(longPath, longPath.c_str()),                        // longer than a short buffer
      Both<300>(""),                                                 // an empty %s
      Both<2012>(),                                                  // no conversion at all
  };
  for (const Case& c : cases) EXPECT_EQ(c.checked, c.reference) << "text " << c.id;
  EXPECT_EQ(cases[0].checked, "07h05\tMars passes 2.3 degrees from Jupiter.\r\n\r\n");
  EXPECT_EQ(cases[7].checked, "\\par    Illumination = 99.50 %");
  EXPECT_EQ(cases[10].checked, "The version 2.1 (revision B) of Orbisto is available.");
  EXPECT_EQ(cases[11].checked, "-3 h   7 m  60.0 s");
  EXPECT_EQ(cases[18].checked.size(), Str(1008).size() - 4 + 2 * longPath.size());
}

// Integers reach a wider conversion as the wider C type, so values beyond an
// int and negative ones come out whole.
TEST(StringFormat, IntegersWidenToTheirConversion) {
  EXPECT_EQ(StrFormat(7113, 12, 5000000000LL), Printf(7113, 12LL, 5000000000LL));
  EXPECT_EQ(StrFormat(7113, -1, static_cast<unsigned>(UINT_MAX)), Printf(7113, -1LL, 4294967295LL));
  EXPECT_EQ(StrFormat(29001, std::string("/tmp/zones.dat"), ULLONG_MAX, std::size_t{4096}),
            Printf(29001, "/tmp/zones.dat", ULLONG_MAX, 4096ULL));
  EXPECT_EQ(StrFormat(20035, static_cast<unsigned char>(200), static_cast<short>(-7)), "200:-7");
}

// A function can take a text to format later as a checked number.
std::string Distance(text_format::Text<double> text, double au) { return StrFormat(text, au); }

TEST(StringFormat, CheckedNumbersPassOn) {
  EXPECT_EQ(Distance(3012, 1.5), "\\par\\par    Earth-comet distance = 1.500000 AU");
  EXPECT_EQ(Distance(3024, 0.25), "\\par\\par    Earth-asteroid distance = 0.250000 AU");
}

}  // namespace
}  // namespace orbisto
