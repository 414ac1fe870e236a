// Feeds arbitrary bytes to the reader of the descriptor blocks plug-ins hand
// back and of the settings the editor saves: nothing may read out of bounds,
// and whatever it accepts must come back the same through its writer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "ScriptValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto values = DecodeDescriptorBlock(bytes))
    if (DecodeDescriptorBlock(EncodeDescriptorBlock(*values)) != values) __builtin_trap();
  if (const auto values = DecodeScriptValues(bytes))
    if (EncodeScriptValues(*values) != std::vector<std::uint8_t>(bytes.begin(), bytes.end())) __builtin_trap();
  return 0;
}
