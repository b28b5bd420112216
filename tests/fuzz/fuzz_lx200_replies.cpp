// Random bytes as what a mount answers to the position queries. Whatever
// arrives, the readers stay inside it, and what they accept is a direction on
// the sky with short texts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "telescope/lx200_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto::lx200;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);

  const EquatorialReading eq = ParseEquatorialReply(reply);
  if (eq.valid) {
    if (!(eq.rightAscension >= 0 && eq.rightAscension < 2 * std::numbers::pi)) __builtin_trap();
    if (!(std::fabs(eq.declination) <= std::numbers::pi / 2 + 1e-12)) __builtin_trap();
    if (eq.rightAscensionText.empty() || eq.declinationText.empty()) __builtin_trap();
  }
  if (eq.rightAscensionText.size() > 16 || eq.declinationText.size() > 16) __builtin_trap();

  const HorizontalReading hz = ParseHorizontalReply(reply);
  if (hz.altitudeText.size() > 16 || hz.azimuthText.size() > 16) __builtin_trap();

  Sexagesimal s;
  if (ParseSexagesimal(reply, &s) && (s.minutes > 59 || s.seconds > 59 || s.units > 999))
    __builtin_trap();

  const auto fields = ReplyFields(reply, 3);
  if (fields.size() > 3 || static_cast<int>(fields.size()) > CompleteFields(reply))
    __builtin_trap();
  return 0;
}
