// Reading plug-in descriptions from the bytes of a module's resources. Pure
// byte parsing: the resources come from files on disk and are not trusted,
// so nothing here reads outside the span it is given, whatever count and
// lengths the bytes claim.
#pragma once

#include <cstdint>
#include <span>

#include "PSPIPL.h"

// A four-character code as a number, first character in the high byte.
constexpr std::uint32_t FourCharCode(const char (&code)[5]) {
  return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
         std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// The code property naming the entry function differs per processor: a
// 64-bit process can only call 64-bit code, so it looks for '8664' where a
// 32-bit one looks for 'wx86'. Either way the result lands in EntryPoint.
inline constexpr std::uint32_t EntryPointKey32 = FourCharCode("wx86");
inline constexpr std::uint32_t EntryPointKey64 = FourCharCode("8664");
inline constexpr std::uint32_t NativeEntryPointKey = sizeof(void*) == 8 ? EntryPointKey64 : EntryPointKey32;

// Walks one PiPL resource and stores the recognised properties into entry.
// The walk ends early at the first property that does not fit in resource.
void ReadPiplProperties(std::span<const std::uint8_t> resource, TPSPluginInfo& entry,
                        std::uint32_t entryPointKey = NativeEntryPointKey);

// Fills entry from the older resource pair number `number`: the category
// from the PIMI resource, the name from the _8BFM one, the entry point
// "ENTRYPOINT<number>".
void ReadOlderPluginPair(std::span<const std::uint8_t> pimi, std::span<const std::uint8_t> filter, int number,
                         TPSPluginInfo& entry);
