// The product's effect: every other band of rows, counted from the top of
// the filter rectangle, darkened to a chosen percentage, with progress
// pictures along the way. Reads and writes samples only through gContext.
#pragma once

#include <cstdint>

struct EffectServices {
  std::int32_t (*updateProgress)(std::int32_t done, std::int32_t total);
  void (*showProgressImage)(const char* name);
  void (*pause)(std::int32_t milliseconds);
};

constexpr int kStrengthControl = 2;
constexpr int kThicknessControl = 3;

// Product event 4: rewrites the output rectangle of the pass in place. Rows
// go whole from the input to the output where their layout allows
// (TakeOverOutputCopy), else sample by sample through the table.
std::int32_t OnFilterTile(const EffectServices& services);

// Product event 5: resets the progress display after a pass.
std::int32_t OnAfterPass(const EffectServices& services);

// Row y lies in an odd band of `thickness` rows (division truncating toward
// zero, so rows above the rectangle's origin never do).
bool IsDarkenedRow(std::int32_t y, std::int32_t thickness);

// Row y of the pass darkened sample by sample through the pixel-access
// table: what the whole-row path must equal, and its stand-in.
void DarkenRowThroughTable(std::int32_t y, std::int32_t strength);
