/*
 * Keeps gContext.ctlValue in step with the control records: a start or refresh copies the whole
 * table, while a single change writes both places.
 */
#include "FilterContext.h"

#include <cstring>

FilterContext gContext;

void RefreshControlValues(const ParameterBlock& block) {
  for (int n = 0; n < kControlCount; ++n) gContext.ctlValue[n] = block.controls[n].value;
}

// slot must be record's own index, below kControlCount; it isn't checked here.
void StoreControlValue(int slot, ControlRecord& record, std::int32_t value) {
  record.value = value;
  gContext.ctlValue[slot] = value;
}

void ResetContextForStart(const ParameterBlock& block, std::int32_t imageMode, std::uint32_t hostSig) {
  std::memset(gContext.savedVariables, 0, sizeof gContext.savedVariables);
  gContext.imageMode = imageMode;
  gContext.hostSig = hostSig;
  RefreshControlValues(block);
  gContext.previewActive = false;
}
