/*
 * Keeps one table of Windows exception codes that both decides which faults are trapped and
 * supplies the words for their message, so a new row extends both at once.
 */
#include "FaultText.h"

#include <cstdio>

namespace {

struct TFaultName {
  std::uint32_t Code;
  const char* Name;
};

constexpr TFaultName Faults[] = {
    {0xC0000005u, "an access violation"},
    {0xC0000006u, "an in-page error"},
    {0x80000002u, "a misaligned data access"},
    {0xC000001Du, "an illegal instruction"},
    {0xC0000096u, "a privileged instruction"},
    {0xC000008Cu, "an array bounds violation"},
    {0xC0000094u, "an integer division by zero"},
    {0xC0000095u, "an integer overflow"},
    {0xC000008Du, "a denormal floating-point operand"},
    {0xC000008Eu, "a floating-point division by zero"},
    {0xC000008Fu, "an inexact floating-point result"},
    {0xC0000090u, "an invalid floating-point operation"},
    {0xC0000091u, "a floating-point overflow"},
    {0xC0000092u, "a floating-point stack check"},
    {0xC0000093u, "a floating-point underflow"},
    {0xC00000FDu, "a stack overflow"},
};

}  // namespace

bool IsTrappedFault(std::uint32_t code) {
  for (const TFaultName& fault : Faults)
    if (fault.Code == code) return true;
  return false;
}

std::string DescribeFault(std::uint32_t code, std::uintptr_t address) {
  // Stays in place for a code without a row, so the message is complete even for a fault that
  // IsTrappedFault refuses.
  const char* name = "an unexpected processor exception";
  for (const TFaultName& fault : Faults)
    if (fault.Code == code) name = fault.Name;
  char text[160];
  // The star takes its width from the pointer size: 16 hex digits in a 64-bit build, 8 in a 32-bit
  // one, padded with zeros.
  std::snprintf(text, sizeof text, "The plug-in caused %s (code %08X) at address %0*llX.", name, unsigned(code),
                int(sizeof(void*) * 2), static_cast<unsigned long long>(address));
  return text;
}
