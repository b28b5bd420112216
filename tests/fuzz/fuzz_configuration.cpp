// Random bytes as a configuration file. Whatever it holds, what it reads must
// write back as a file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "catalogs/config_file.h"
#include "catalogs/display_options.h"
#include "core/sky_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orbisto;
  // Tagged inputs most of the time, so that the fields are reached.
  std::string file(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1))
    file.replace(0, std::min<std::size_t>(5, size), kConfigurationVersion);
  SkyState first;
  DisplayOptions firstOptions;
  DecodeConfiguration(first, firstOptions,
                      {reinterpret_cast<const unsigned char*>(file.data()), file.size()});
  const std::string once = EncodeConfiguration(first, firstOptions);
  if (once.size() != kConfigurationFileSize) __builtin_trap();
  SkyState second;
  DisplayOptions secondOptions;
  if (!DecodeConfiguration(second, secondOptions,
                           {reinterpret_cast<const unsigned char*>(once.data()), once.size()}))
    __builtin_trap();
  if (EncodeConfiguration(second, secondOptions) != once) __builtin_trap();
  return 0;
}
