// Filling the FilterRecord that the host hands to a plug-in at each run.
#pragma once

#include <cstdint>

#include "FilterInterface.h"
#include "PSPIPL.h"

// Host signature offered to plug-ins.
inline constexpr OSType HostSignature = FourCC('W', 'B', 'H', 'Q');

struct TFilterRecordSetup {
  int Width = 0;
  int Height = 0;
  std::uint32_t ForeColor = 0;  // 0xAARRGGBB
  std::uint32_t BackColor = 0;
  bool HaveMask = false;
  bool AutoMask = false;
  std::int32_t MaxSpace = 0;
  void* PlatformData = nullptr;
  BufferProcs* Buffers = nullptr;
  HandleProcs* Handles = nullptr;
  Str255* ErrorString = nullptr;
  TestAbortProc Abort = nullptr;
  ProgressProc Progress = nullptr;
  DisplayPixelsProc Display = nullptr;
  AdvanceStateProc Advance = nullptr;
  ColorServicesProc ColorServices = nullptr;
};

// Zero-fills `record` and sets the fields a run starts with: RGB, 8 bits,
// three planes, the whole image as filter rectangle and as one tile.
// Throws std::out_of_range when the image does not fit 16-bit coordinates.
void BuildFilterRecord(FilterRecord& record, const TFilterRecordSetup& setup);

// Whether the host blends through the selection mask: a mask is set and the
// plug-in's flags for filter case 3 do not say it writes outside the selection
// (no catalogue entry counts as no flags).
bool WantsAutoMask(bool haveMask, const TPSPluginInfo* plugin);
