/*
 * Sets creation defaults in layers: the same values for each control slot, then overrides for the
 * reserved slots, then the dialog's own settings. Fields not assigned here keep the zeros the
 * caller supplied.
 */
#include "ParameterBlock.h"

#include <cstring>
#include <initializer_list>

namespace {

void InitControl(ControlRecord& c) {
  c.editWidth = 24;
  c.editHeight = 10;
  c.defaultValue = -1;
  c.rangeMin = 0;
  c.rangeMax = 255;
  c.lineSize = 1;
  c.pageSize = 10;
  c.divisor = 1;
  c.visibility = 3;
  c.themeState = -1;
  c.tabOwner = -1;
  c.tabPage = -1;
  // RecordControlsForScript skips only 0, so a slot is recorded for scripting unless this is
  // changed.
  c.recordValue = -1;
}

}  // namespace

void InitParameterBlock(ParameterBlock& block, std::int32_t buttonFace) {
  block.header0 = 1;
  block.header1 = 0;
  block.flags = kDefaultParameterFlags;
  block.queryForParameters = 1;
  // This must come before the reserved slots are set, or it would overwrite their visibility.
  for (ControlRecord& c : block.controls) InitControl(c);

  // Template-backed slots: their geometry is read from the template later.
  for (int slot : {kSlotPreviewFrame, kSlotZoomBox, kSlotProgressBar, kSlotPreviewArea}) {
    ControlRecord& c = block.controls[slot];
    c.x = c.y = c.width = c.height = -1;
    c.visibility = 3;
  }
  ControlRecord& preview = block.controls[kSlotPreviewArea];
  preview.inUse = 1;
  preview.properties = 0x3200;
  preview.backColor = -1;

  DialogSettings& d = block.dialog;
  d.firstRun = 1;
  d.backColorA = buttonFace;
  d.backColorB = buttonFace;
  d.imageMode = 1;
  d.stretchMode = 3;
  // ExpandTextCodes replaces this code with the filter title.
  std::strcpy(d.titleTemplate, "!t");
}
