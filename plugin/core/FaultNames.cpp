/*
 * Matches Windows exception codes for processor faults to fixed texts in one switch; the texts are
 * string literals, so a caller may keep the pointer and must not free it.
 */
#include "FaultNames.h"

const char* FaultMessage(std::uint32_t code) {
  switch (code) {
    case 0xC0000005:
      return "Memory access violation!";
    case 0xC000001D:
      return "Illegal instruction!";
    case 0xC000008C:
      return "Array bounds exceeded!";
    case 0xC000008D:
      return "Floating-point denormal operand!";
    case 0xC000008E:
      return "Floating-point divide by zero!";
    case 0xC000008F:
      return "Floating-point inexact result!";
    case 0xC0000090:
      return "Floating-point invalid operation!";
    case 0xC0000091:
      return "Floating-point overflow!";
    case 0xC0000092:
      return "Floating-point stack overflow!";
    case 0xC0000093:
      return "Floating-point underflow!";
    case 0xC0000094:
      return "Integer (zero-)divide error!";
    case 0xC0000095:
      return "Integer overflow!";
    case 0xC0000096:
      return "Privileged instruction!";
    case 0xC00000FD:
      return "Stack overflow!";
    default:
      // A code without a case, kControlCExit among them, gives null, so test the result before
      // using it as text.
      return nullptr;
  }
}
