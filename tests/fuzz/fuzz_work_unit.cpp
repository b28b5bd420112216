// Random bytes as the header of a work-unit file. The reader must stay inside
// the text, refuse or take it whole, and give only finite values; a refused
// header leaves the record as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogs/work_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto;
  if (size > kWorkUnitHeaderBytes) size = kWorkUnitHeaderBytes;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  WorkUnit unit;
  unit.name = "before";
  unit.angleRange = 7;
  if (!ParseWorkUnitHeader(text, unit)) {
    if (unit.name != "before" || unit.angleRange != 7) __builtin_trap();
    return 0;
  }
  for (double v : {unit.startRightAscension, unit.startDeclination, unit.endRightAscension,
                   unit.endDeclination, unit.angleRange, unit.baseFrequency})
    if (!std::isfinite(v)) __builtin_trap();
  if (unit.name.size() > size ||
      (!unit.name.empty() && text.find(unit.name) == std::string_view::npos))
    __builtin_trap();
  WorkUnit again;
  if (!ParseWorkUnitHeader(text, again) || again.name != unit.name ||
      again.startRightAscension != unit.startRightAscension)
    __builtin_trap();
  return 0;
}
