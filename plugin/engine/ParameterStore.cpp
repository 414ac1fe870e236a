/*
 * Allocates the parameter block on first use and leaves an existing one, with its stored values,
 * untouched.
 */
#include "ParameterStore.h"

#include <windows.h>

#include "CallFrame.h"
#include "TwoLevelBlock.h"

void EnsureParameterBlock() {
  if (gStuff->parameters) return;
  void** handle = NewTwoLevelBlock(sizeof(ParameterBlock));
  if (!handle) {
    gFrame->result = memFullErr;
    return;
  }
  gStuff->parameters = handle;
  InitParameterBlock(*gParams, std::int32_t(GetSysColor(COLOR_BTNFACE)));
}
