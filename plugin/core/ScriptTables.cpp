/*
 * Holds the scripted control values in one global table and converts between control numbers and
 * four-character keys. Values are gathered from the parameter block for recording, or stored back
 * into it for playback.
 */
#include "ScriptTables.h"

#include <cstring>
#include <initializer_list>

#include "FilterContext.h"

ScriptTables gScript;

void ClearScriptTables() { std::memset(&gScript, 0, sizeof gScript); }

std::uint32_t ScriptKeyForControl(int control) {
  std::uint32_t key = 0;
  // The leading digit ends in the highest byte: control 247 gives '0', '2', '4', '7'.
  for (int divisor : {1000, 100, 10, 1}) key = (key << 8) | std::uint32_t('0' + control / divisor % 10);
  return key;
}

int ControlForScriptKey(std::uint32_t key) {
  int n = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char ch = char((key >> shift) & 0xFF);
    if (ch < '0' || ch > '9') return -1;
    n = n * 10 + (ch - '0');
  }
  // Four digits can exceed the slots: '0300' is rejected.
  return n < kControlCount ? n : -1;
}

void RecordControlsForScript(const ParameterBlock& block) {
  // Clearing first drops controls that no longer qualify.
  ClearScriptTables();
  for (int n = 0; n < kControlCount; ++n) {
    const ControlRecord& c = block.controls[n];
    if (!c.inUse || c.recordValue == 0) continue;
    gScript.value[n] = c.value;
    gScript.flag[n] = 1;
    ++gScript.count;
  }
}

void ApplyScriptedValues(ParameterBlock& block) {
  for (int n = 0; n < kControlCount; ++n) {
    if (!gScript.flag[n]) continue;
    StoreControlValue(n, block.controls[n], gScript.value[n]);
  }
}
