// The control values exchanged with the host's scripting system: one 32-bit
// integer per recorded control, keyed '0000' to '0255'.
#pragma once

#include <cstdint>

#include "ParameterBlock.h"

struct ScriptTables {
  std::int32_t value[kControlCount];
  std::int32_t flag[kControlCount];  // non-zero: present
  std::int32_t count;
};

extern ScriptTables gScript;

void ClearScriptTables();

// '0000' to '0255': the control number as four decimal digits.
std::uint32_t ScriptKeyForControl(int control);

// The control number of a key, or -1 when the key is not four decimal
// digits naming a control 0 to 255.
int ControlForScriptKey(std::uint32_t key);

// Rebuilds the tables from the controls in use that are marked for recording.
void RecordControlsForScript(const ParameterBlock& block);

// Stores every scripted value into its control's value and into ctlValue.
void ApplyScriptedValues(ParameterBlock& block);
