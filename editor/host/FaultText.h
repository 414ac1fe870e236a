// Names of the processor faults that a plug-in call is guarded against.
#pragma once

#include <cstdint>
#include <string>

// The exception codes trapped during a plug-in call.
bool IsTrappedFault(std::uint32_t code);

// The message of a run stopped by a fault, naming the fault and its address.
std::string DescribeFault(std::uint32_t code, std::uintptr_t address);
