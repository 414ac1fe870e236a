// Finding a slot's record and windows, and the slots that stand for items
// of the dialog template.
#pragma once

#include <windows.h>

#include "ParameterBlock.h"

// The record of a slot, or null for an index outside 0 to 255 or while no
// parameter block is there.
ControlRecord* SlotRecord(int slot);
// The same for a slot in use.
ControlRecord* UsedSlot(int slot);

// 247, 248, 250 and 251: addressed even when not in use.
bool IsTemplateSlot(int slot);
// The template item of a template slot (248: the zoom text), else null.
HWND TemplateItemOf(int slot);
// A slot's main window: the template item for a template slot not in use.
HWND WindowOfSlot(int slot);
