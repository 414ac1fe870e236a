// Host services on the system's global memory (buffer and handle suites, the
// memory figure) and the checking of plug-in result codes.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "FilterInterface.h"

// A plug-in reported an error; carries only its message.
class EPhotoshopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A plug-in crashed (an access violation, a division by zero...) and was
// stopped; its module should not be called again.
class EPluginFault : public EPhotoshopError {
 public:
  using EPhotoshopError::EPhotoshopError;
};

// The quiet end of a cancelled run; never shown to the user.
class EFilterCancel : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// Returns for 0, throws EFilterCancel for -128 and positive codes, and
// EPhotoshopError with the code's message (from the program's string table)
// for every other code.
void CheckPluginResult(std::int16_t code);

// The memory figure of this machine.
std::int32_t HostMemorySpace();

// Suite records: version 2, routines in published order.
void FillBufferProcs(BufferProcs& procs);
void FillHandleProcs(HandleProcs& procs);

// Frees a global memory handle unless it is null.
void FreeGlobalHandle(void* handle);

// Frees the value a plug-in left in its data slot only when it is a handle
// the suites above handed out and have not seen freed. Any other value (a
// pointer to the plug-in's own static or heap block, a block it took from
// the system itself) stays the plug-in's: freeing it as a handle is undefined.
void FreePluginData(std::intptr_t data);
