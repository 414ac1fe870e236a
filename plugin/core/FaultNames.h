// Names of the processor faults that the product's event code may raise.
#pragma once

#include <cstdint>

constexpr std::uint32_t kControlCExit = 0xC000013A;

// The text shown for a fault, or null when the code is not a reported fault.
const char* FaultMessage(std::uint32_t code);
