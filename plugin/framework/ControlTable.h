// The control API of the parameter dialog: every operation addresses a
// control by its slot 0 to 255 and reports failure by its return value.
#pragma once

#include <cstdint>

#include "ControlVisibility.h"

std::int32_t CreateControl(int slot, std::int32_t kind, const char* text, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height, std::uint32_t style, std::uint32_t exStyle,
                           std::uint32_t properties, std::int32_t visibility);
std::int32_t DestroyControl(int slot);

std::int32_t SetControlValue(int slot, std::int32_t value);
std::int32_t GetControlValue(int slot);
std::int32_t SetControlRange(int slot, std::int32_t rangeMin, std::int32_t rangeMax);
std::int32_t SetControlLineSize(int slot, std::int32_t n);
std::int32_t SetControlPageSize(int slot, std::int32_t n);
std::int32_t SetControlThumbSize(int slot, std::int32_t n);
std::int32_t SetControlDivisor(int slot, std::int32_t divisor);
std::int32_t SetTickFrequency(int slot, std::int32_t n);

// The text goes into the slot's record whether or not the control has a window yet, and an
// existing window is updated at once.
std::int32_t SetControlText(int slot, const char* text);
std::int32_t SetListBarLabel(int slot, const char* text);
// The size counts the terminator, so a list or combo entry of 7 characters needs 8 bytes and fails
// with 0 if given fewer. An item with an empty text still succeeds, so test the return value and
// not the buffer.
std::int32_t GetItemText(int slot, int item, char* buffer, int size);
// Null or empty text takes an existing tooltip away. Bits of flags outside a fixed mask are
// dropped.
std::int32_t SetControlTooltip(int slot, const char* text, std::uint32_t flags);
std::int32_t SetControlImage(int slot, const char* name, std::int32_t tag);
std::int32_t SetControlTextColor(int slot, std::int32_t color);
// A colour of -1 means that the control has no background colour of its own.
std::int32_t SetControlBackColor(int slot, std::int32_t color);
// Also gives -1 for a slot without a record, so that answer alone does not prove the slot is
// valid. A tab in use reports a system or theme colour, whatever was set.
std::int32_t GetControlBackColor(int slot);

std::int32_t SetControlVisibility(int slot, std::int32_t visibility);
std::int32_t AttachControl(int slot, int owner, std::int32_t page);

std::int32_t SetControlAction(int slot, std::int32_t action);
std::int32_t SetControlDefault(int slot, std::int32_t value);
std::int32_t AddControlProperties(int slot, std::uint32_t bits);
std::int32_t AddControlStyle(int slot, std::uint32_t bits);
std::int32_t AddPartStyle(int slot, int part, std::uint32_t bits);
std::int32_t RemovePartStyle(int slot, int part, std::uint32_t bits);
std::int32_t AddPartExStyle(int slot, int part, std::uint32_t bits);
std::int32_t SetControlRecorded(int slot, std::int32_t flag);
