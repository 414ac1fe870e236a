// The framework's door into the product's own code: the framework calls it,
// each product defines it (the module in ProductEventDispatch.cpp, the
// framework tests their own), so the framework depends on no product. Every
// event runs under a fault filter that reports processor faults by name.
#pragma once

#include <cstdint>

enum ProductEvent : int {
  OnSetupEvent = 0,
  OnControlEvent = 1,
  OnBeforePassEvent = 3,
  OnFilterTileEvent = 4,
  OnAfterPassEvent = 5,
  // After a later opening has rebuilt the stored controls.
  OnRebuiltEvent = 6,
};

// Returns the event handler's answer, or -128 after a reported fault.
std::int32_t DispatchProductEvent(int event);
