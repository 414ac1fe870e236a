/*
 * Spells out the accelerator entries by hand, each joining a virtual key and its modifiers to a
 * command number, in a new vector for the caller.
 */
#include "CommandIds.h"

namespace cmd {
std::vector<ACCEL> Shortcuts() {
  const BYTE ctrl = FVIRTKEY | FCONTROL;
  return {
      {ctrl, 'O', FileOpen},
      {ctrl, 'S', FileSaveAs},
      {ctrl, 'Z', EditUndo},
      {BYTE(ctrl | FSHIFT), 'Z', EditRedo},
      {ctrl, 'C', EditCopy},
      {ctrl, 'V', EditPaste},
      {FVIRTKEY, VK_ADD, ZoomIn},        // numeric keypad +
      {FVIRTKEY, VK_SUBTRACT, ZoomOut},  // numeric keypad -
      {ctrl, 'F', LastFilter},
      {FVIRTKEY, VK_TAB, CollapseToolbar},
  };
}
}  // namespace cmd
