// Random bytes as a places file. Whatever it holds, the places it reads must
// write as a file that reads back the same places, and their names must pass
// to Unicode and back unchanged. The same bytes taken as a typed name (what
// the dialog lets through: no zero byte, no blank at the end, at most 19
// bytes) must come back from the file exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "interaction/places_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto;
  const auto first = DecodePlaces({data, size});
  if (first.size() > static_cast<std::size_t>(kPlaceCapacity)) __builtin_trap();
  const std::string once = EncodePlaces(first);
  if (once.size() != 3 + first.size() * kPlaceRecordSize) __builtin_trap();
  const auto second =
      DecodePlaces({reinterpret_cast<const unsigned char*>(once.data()), once.size()});
  if (second.size() != first.size()) __builtin_trap();
  if (EncodePlaces(second) != once) __builtin_trap();
  for (const PlaceRecord& p : first) {
    std::string bytes;
    if (!PlaceNameBytes(PlaceNameText(p.name), bytes) || bytes != p.name) __builtin_trap();
  }
  PlaceRecord typed;
  for (std::size_t i = 0; i < size && i < static_cast<std::size_t>(kPlaceNameLimit) && data[i] != 0;
       ++i)
    typed.name += static_cast<char>(data[i]);
  while (!typed.name.empty() && typed.name.back() == ' ') typed.name.pop_back();
  const std::string file = EncodePlaces({typed, typed});
  const auto read =
      DecodePlaces({reinterpret_cast<const unsigned char*>(file.data()), file.size()});
  if (read.size() != 2 || read[0].name != typed.name || read[1].name != typed.name)
    __builtin_trap();
  return 0;
}
