// Feeds a descriptor of arbitrary items, as a host's read suite hands them
// out, to the module's reading of its recorded values: nothing may read or
// write out of bounds, and only controls the items name get a value.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DescriptorSuites.h"
#include "ScriptParameters.h"
#include "ScriptTables.h"

namespace {
// The input after its first byte: items of a key, a type, a value and a
// result for the value's read, 13 bytes each.
const std::uint8_t* gItems = nullptr;
std::size_t gCount = 0, gNext = 0;
int gToken = 0, gHandle = 0;

std::uint32_t Word(const std::uint8_t* at) {
  std::uint32_t w = 0;
  std::memcpy(&w, at, 4);
  return w;
}

PIReadDescriptor OpenRead(PIDescriptorHandle, DescriptorKeyIDArray) { return &gToken; }
OSErr CloseRead(PIReadDescriptor) { return noErr; }
PIBoolean GetKey(PIReadDescriptor, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
  if (gNext >= gCount) return 0;
  *key = Word(gItems + gNext * 13);
  *type = Word(gItems + gNext * 13 + 4);
  *flags = 0;
  return 1;
}
OSErr GetInteger(PIReadDescriptor, std::int32_t* value) {
  if (gNext >= gCount) return paramErr;
  const std::uint8_t* item = gItems + gNext++ * 13;
  *value = std::int32_t(Word(item + 8));
  return item[12] & 1 ? paramErr : noErr;
}
void Dispose(Handle) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  gItems = data + 1;
  gCount = (size - 1) / 13;
  gNext = 0;
  ReadDescriptorProcs read{};
  read.openReadDescriptorProc = OpenRead;
  read.closeReadDescriptorProc = CloseRead;
  read.getKeyProc = GetKey;
  read.getIntegerProc = GetInteger;
  HandleProcs handles{};
  handles.disposeProc = Dispose;
  PIDescriptorParameters parameters{};
  parameters.readDescriptorProcs = &read;
  parameters.descriptor = reinterpret_cast<PIDescriptorHandle>(&gHandle);
  parameters.playInfo = std::int16_t(data[0] & 3);
  FilterRecord record{};
  record.descriptorParameters = &parameters;
  record.handleProcs = &handles;
  record.hostSig = data[0] & 4 ? 0 : FourCC('W', 'B', 'H', 'Q');
  ClearScriptTables();
  bool show = false;
  ReadScriptParameters(record, std::int16_t(data[0] >> 3), show);
  for (int n = 0; n < kControlCount; ++n) {
    if (!gScript.flag[n]) continue;
    bool named = false;
    for (std::size_t i = 0; i < gCount && !named; ++i) named = Word(gItems + i * 13) == ScriptKeyForControl(n);
    if (!named) __builtin_trap();
  }
  return 0;
}
