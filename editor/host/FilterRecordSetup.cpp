/*
 * Turns the host's settings for a run into the record a plug-in reads, and decides from the
 * plug-in's own flags whether the host should blend through the mask. The record is wiped and
 * rebuilt as a whole, so nothing from an earlier run survives in it. Procedures and buffers are
 * stored as the pointers given, without a check or a copy, so what they point to must outlive the
 * record's use.
 */
#include "FilterRecordSetup.h"

#include <cstring>
#include <stdexcept>

namespace {

// Reorders 0xAARRGGBB into the bytes red, green, blue, alpha: 0x80102030 becomes 10, 20, 30, 80 in
// hex.
void PutColor(FilterColor& target, std::uint32_t color) {
  target[0] = std::uint8_t(color >> 16);
  target[1] = std::uint8_t(color >> 8);
  target[2] = std::uint8_t(color);
  target[3] = std::uint8_t(color >> 24);
}

// 16.16 fixed point: the whole number sits in the upper 16 bits.
constexpr Fixed Resolution72 = 72 << 16;
constexpr PlugInMonitor DefaultMonitor = {0x1CCCC, 0xA000, 0x5709, 0x47AE, 0x9851,
                                          0x27AE,  0x11EB, 0x500D, 0x5439, 0x8000};

}  // namespace

void BuildFilterRecord(FilterRecord& record, const TFilterRecordSetup& setup) {
  // Tested before the record is touched, so a throw leaves it as it was. Without the limit a width
  // of 40000 would wrap to -25536 in the 16-bit fields.
  if (setup.Width < 0 || setup.Height < 0 || setup.Width > 32767 || setup.Height > 32767)
    throw std::out_of_range("Range check error: the image is too large for a filter plug-in");
  const auto w = std::int16_t(setup.Width);
  const auto h = std::int16_t(setup.Height);

  std::memset(&record, 0, sizeof record);
  record.abortProc = setup.Abort;
  record.progressProc = setup.Progress;
  record.parameters = nullptr;
  // Point takes the vertical value first, hence height before width; Rect below runs top, left,
  // bottom, right.
  record.imageSize = Point{h, w};
  record.planes = 3;
  record.filterRect = Rect{0, 0, h, w};
  record.maxSpace = setup.MaxSpace;
  record.isFloating = 0;
  record.haveMask = setup.HaveMask ? 1 : 0;
  record.autoMask = setup.AutoMask ? 255 : 0;
  PutColor(record.backColor, setup.BackColor);
  PutColor(record.foreColor, setup.ForeColor);
  record.hostSig = HostSignature;
  record.hostProc = nullptr;
  record.imageMode = plugInModeRGBColor;
  record.imageHRes = Resolution72;
  record.imageVRes = Resolution72;
  record.floatCoord = Point{0, 0};
  record.wholeSize = Point{h, w};
  record.monitor = DefaultMonitor;
  record.platformData = setup.PlatformData;
  record.bufferProcs = setup.Buffers;
  record.resourceProcs = nullptr;
  record.processEvent = nullptr;
  record.displayPixels = setup.Display;
  record.handleProcs = setup.Handles;
  record.supportsDummyChannels = 0;
  record.supportsAlternateLayouts = 0;
  record.wantLayout = 0;
  record.filterCase = filterCaseFlatImageWithSelection;
  record.dummyPlaneValue = -1;
  record.advanceState = setup.Advance;
  record.supportsAbsolute = 0;
  record.wantsAbsolute = 0;
  record.cannotUndo = 1;
  record.supportsPadding = 0;
  record.colorServices = setup.ColorServices;
  record.inNonLayerPlanes = 3;
  record.outNonLayerPlanes = 3;
  record.absNonLayerPlanes = 3;
  record.inTileHeight = h;
  record.inTileWidth = w;
  record.absTileHeight = h;
  record.absTileWidth = w;
  record.outTileHeight = h;
  record.outTileWidth = w;
  record.maskTileHeight = h;
  record.maskTileWidth = w;
  record.errorString = setup.ErrorString;
  record.depth = 8;
}

bool WantsAutoMask(bool haveMask, const TPSPluginInfo* plugin) {
  if (!haveMask) return false;
  if (!plugin) return true;
  // Filter cases count from 1 but the array from 0, so case 3 is read at index 2.
  const TFilterCaseRecord& floating = plugin->FilterCaseInfo[filterCaseFloatingSelection - 1];
  return (floating.Flags1 & FilterCaseWritesOutsideSelection) == 0;
}
