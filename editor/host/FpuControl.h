// The x87 control word around plug-in calls.
#pragma once

#include <cstdint>

// All six exceptions masked, 64-bit precision, round to nearest.
inline constexpr std::uint16_t PluginFpuControlWord = 0x133F;

inline std::uint16_t GetFpuControlWord() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

inline void SetFpuControlWord(std::uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

// Clears a faulted x87 state (stack and pending exceptions) and sets `word`.
inline void ResetFpu(std::uint16_t word) {
  __asm__ volatile("fninit");
  SetFpuControlWord(word);
}
