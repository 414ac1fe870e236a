// The per-call record of the module: result, preview rectangle and the
// host's record. It lives on the stack of the entry function for one call
// and is carried between calls in the host's data slot.
#pragma once

#include "ParameterBlock.h"
#include "FilterInterface.h"

struct CallFrame {
  std::int16_t result;
  Rect proxyRect;
  void* stuff;  // FilterRecord, or AboutRecord for the about selector
};

#if PI_LAYOUT32
static_assert(sizeof(CallFrame) == 16);
#endif

// The frame of the call in progress; valid only during a call.
extern CallFrame* gFrame;

#define gStuff (static_cast<FilterRecord*>(gFrame->stuff))
#define gParams (*static_cast<ParameterBlock**>(gStuff->parameters))
