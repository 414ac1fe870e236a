// Declarations of the filter plug-in interface shared by the host and by
// filter modules. Layouts follow the published 32-bit record layouts; the
// 64-bit build uses the same field order with natural alignment.
// Deliberately free of <windows.h> so portable code can include it.
#pragma once

#include <cstddef>
#include <cstdint>

// Callbacks and the module entry use the plain C calling convention.
#if defined(_WIN32) && defined(__i386__)
#define PI_CDECL __attribute__((cdecl))
#else
#define PI_CDECL
#endif

#if defined(_WIN32) && defined(__i386__)
// Set only when _WIN32 and __i386__ are both defined, the same test that gives PI_CDECL its
// attribute. The macro changes no packing; it just enables the block of size and offset checks at
// the end of the header.
#define PI_LAYOUT32 1
#else
// Defined as 0 on other targets because eight-byte pointers move the fields that follow them, so
// the 32-bit offsets checked below would not hold there.
#define PI_LAYOUT32 0
#endif

extern "C" {

using OSErr = std::int16_t;
using PIBoolean = std::uint8_t;
using Fixed = std::int32_t;    // 16.16 fixed point
using OSType = std::uint32_t;  // four-character code, first char most significant
using PIType = std::uint32_t;
using Ptr = char*;
using Handle = void*;              // opaque memory handle (a global memory handle in this host)
using BufferID = void*;            // opaque buffer identifier
using Str255 = std::uint8_t[256];  // length byte first

// Four-character code as a 32-bit number with the first character most significant.
constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
  // Each char goes through uint8_t before it is widened. Where char is signed, a byte such as 0xE9
  // would otherwise sign-extend to 0xFFFFFFE9 and overwrite the characters above it.
  // FourCC('a','b','c','d') gives 0x61626364 as a number, so on a little-endian machine the bytes
  // lie in memory as d, c, b, a.
  return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
         (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

// Selectors passed to the module entry.
enum : std::int16_t {
  // Host and modules are built separately and share these numbers through the entry's 16-bit
  // selector argument, so a value must not be renumbered.
  filterSelectorAbout = 0,
  filterSelectorParameters = 1,
  filterSelectorPrepare = 2,
  filterSelectorStart = 3,
  filterSelectorContinue = 4,
  filterSelectorFinish = 5,
};

// Result codes.
enum : std::int16_t {
  noErr = 0,
  readErr = -19,
  writErr = -20,
  openErr = -23,
  dskFulErr = -34,
  ioErr = -36,
  eofErr = -39,
  fnfErr = -43,
  fLckdErr = -45,
  vLckdErr = -46,
  paramErr = -50,
  memFullErr = -108,
  nilHandleErr = -109,
  memWZErr = -111,
  userCanceledErr = -128,
  filterBadParameters = -30100,
  filterBadMode = -30101,
  // The lowest code, -30901, is still above the 16-bit minimum of -32768, so the codes fit both
  // OSErr and the int16_t result that the module entry writes through its pointer.
  errPlugInHostInsufficient = -30900,
  errPlugInPropertyUndefined = -30901,
};

// Image modes.
enum : std::int16_t {
  // The same numbers go into a 16-bit field in FilterRecord and a 32-bit one in PSPixelMap, so
  // copy the mode by assignment and not by raw bytes.
  plugInModeBitmap = 0,
  plugInModeGrayScale = 1,
  plugInModeIndexedColor = 2,
  plugInModeRGBColor = 3,
  plugInModeCMYKColor = 4,
  plugInModeHSLColor = 5,
  plugInModeHSBColor = 6,
  plugInModeMultichannel = 7,
  plugInModeDuotone = 8,
  plugInModeLabColor = 9,
  plugInModeGray16 = 10,
  plugInModeRGB48 = 11,
};

// Filter cases.
enum : std::int16_t {
  // Negative, so the field that carries it must stay signed. Zero is not assigned: a record that
  // was merely zero-filled holds none of the named cases until filterCase is set.
  filterCaseUnsupported = -1,
  filterCaseFlatImageNoSelection = 1,
  filterCaseFlatImageWithSelection = 2,
  filterCaseFloatingSelection = 3,
  filterCaseEditableTransparencyNoSelection = 4,
  filterCaseEditableTransparencyWithSelection = 5,
  filterCaseProtectedTransparencyNoSelection = 6,
  filterCaseProtectedTransparencyWithSelection = 7,
};

// Colour spaces and selectors of the colour services call.
enum : std::int16_t {
  // This enum holds two separate numberings that overlap: 0 is both ChooseColor and RGBSpace. The
  // compiler cannot tell them apart, so the meaning comes only from the field that holds the
  // value, selector on one side and sourceSpace or resultSpace on the other.
  plugIncolorServicesChooseColor = 0,
  plugIncolorServicesConvertColor = 1,
  plugIncolorServicesSamplePoint = 2,
  plugIncolorServicesGetSpecialColor = 3,

  plugIncolorServicesRGBSpace = 0,
  plugIncolorServicesHSBSpace = 1,
  plugIncolorServicesCMYKSpace = 2,
  plugIncolorServicesLabSpace = 3,
  plugIncolorServicesGraySpace = 4,
  plugIncolorServicesHSLSpace = 5,
  plugIncolorServicesXYZSpace = 6,
  // Lies outside the range 0 to 6 of the real spaces, so it cannot be taken for one of them and
  // must not be used as a table index.
  plugIncolorServicesChosenSpace = -1,
};

// 16-bit point (v, h) and rectangle; bottom and right are exclusive.
struct Point {
  // The vertical coordinate comes first, the reverse of the Win32 POINT, so a brace list reads
  // {row, column}.
  std::int16_t v;
  std::int16_t h;
};

// The order is top, left, bottom, right, while a Win32 RECT starts with left and has 32-bit
// fields; convert field by field. {10, 20, 110, 220} covers 100 rows and 200 columns. Coordinates
// above 32767 do not fit and need VRect.
struct Rect {
  std::int16_t top;
  std::int16_t left;
  std::int16_t bottom;
  std::int16_t right;
};

// 32-bit rectangle.
struct VRect {
  std::int32_t top;
  std::int32_t left;
  std::int32_t bottom;
  std::int32_t right;
};

// Sixteen bits per channel with two-byte alignment, so the struct is exactly 6 bytes and two of
// them can follow each other in FilterRecord without a gap.
struct RGBColor {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
};

using FilterColor = std::uint8_t[4];

// Ten 16.16 numbers and no pointers, so it takes 40 bytes on 32-bit and 64-bit builds alike. A
// value of 1.5 is stored as 1.5 * 65536 = 98304.
struct PlugInMonitor {
  Fixed gamma;
  Fixed redX, redY;
  Fixed greenX, greenY;
  Fixed blueX, blueY;
  Fixed whiteX, whiteY;
  Fixed ambient;
};

// Suites and records the host leaves null; modules that use them declare them.
struct ResourceProcs;
// An incomplete type is enough for a pointer field, which keeps its slot in the record. Such a
// pointer can be set to null or passed on, but not dereferenced until a module supplies the
// definition.
struct ImageServicesProcs;
struct PropertyProcs;
struct PIDescriptorParameters;
struct ChannelPortProcs;
struct ReadImageDocumentDesc;
struct SPBasicSuite;
struct PSPixelMask;

// Callback types.
using TestAbortProc = PIBoolean(PI_CDECL*)(void);
using ProgressProc = void(PI_CDECL*)(std::int32_t done, std::int32_t total);
using HostProc = void(PI_CDECL*)(std::int16_t selector, std::intptr_t* data);
using ProcessEventProc = void(PI_CDECL*)(void* event);
using AdvanceStateProc = OSErr(PI_CDECL*)(void);
using GetPropertyProc = OSErr(PI_CDECL*)(PIType signature, PIType key, std::int32_t index,
                                         std::intptr_t* simpleProperty, Handle* complexProperty);

using AllocateBufferProc = OSErr(PI_CDECL*)(std::int32_t size, BufferID* bufferID);
using LockBufferProc = Ptr(PI_CDECL*)(BufferID bufferID, PIBoolean moveHigh);
using UnlockBufferProc = void(PI_CDECL*)(BufferID bufferID);
using FreeBufferProc = void(PI_CDECL*)(BufferID bufferID);
using BufferSpaceProc = std::int32_t(PI_CDECL*)(void);

using NewPIHandleProc = Handle(PI_CDECL*)(std::int32_t size);
using DisposePIHandleProc = void(PI_CDECL*)(Handle h);
using GetPIHandleSizeProc = std::int32_t(PI_CDECL*)(Handle h);
using SetPIHandleSizeProc = OSErr(PI_CDECL*)(Handle h, std::int32_t newSize);
using LockPIHandleProc = Ptr(PI_CDECL*)(Handle h, PIBoolean moveHigh);
using UnlockPIHandleProc = void(PI_CDECL*)(Handle h);
using RecoverSpaceProc = void(PI_CDECL*)(std::int32_t size);

// The two 16-bit fields fill the first four bytes, so on 32-bit the pointers start at 4 and five
// of them end at 24. On 64-bit, four bytes of padding follow and the pointers start at 8. Callers
// find a function by its position, so the order is fixed.
struct BufferProcs {
  std::int16_t bufferProcsVersion;
  std::int16_t numBufferProcs;
  AllocateBufferProc allocateProc;
  LockBufferProc lockProc;
  UnlockBufferProc unlockProc;
  FreeBufferProc freeProc;
  BufferSpaceProc spaceProc;
};

struct HandleProcs {
  std::int16_t handleProcsVersion;
  std::int16_t numHandleProcs;
  NewPIHandleProc newProc;
  DisposePIHandleProc disposeProc;
  GetPIHandleSizeProc getSizeProc;
  SetPIHandleSizeProc setSizeProc;
  LockPIHandleProc lockProc;
  UnlockPIHandleProc unlockProc;
  RecoverSpaceProc recoverSpaceProc;
};

// After infoSize, three 16-bit fields and two one-byte flags take 6 + 2 bytes, which brings the
// first pointer to offset 12 with no padding on 32-bit.
struct ColorServicesInfo {
  std::int32_t infoSize;
  std::int16_t selector;
  std::int16_t sourceSpace;
  std::int16_t resultSpace;
  PIBoolean resultGamutInfoValid;
  PIBoolean resultInGamut;
  void* reservedSourceSpaceInfo;
  void* reservedResultSpaceInfo;
  std::int16_t colorComponents[4];
  void* reserved;
  // The members share one slot, so read only the one that was written for the current selector. On
  // 64-bit the slot is eight bytes wide but specialColorID fills just four of them.
  union {
    Str255* pickerPrompt;
    Point* globalSamplePoint;
    std::int32_t specialColorID;
  } selectorParameter;
};

using ColorServicesProc = OSErr(PI_CDECL*)(ColorServicesInfo* info);

struct PSPixelMap {
  std::int32_t version;
  VRect bounds;
  std::int32_t imageMode;
  // The three strides locate a sample at baseAddr + row * rowBytes + column * colBytes + plane *
  // planeBytes. For interleaved 8-bit RGB with 300-byte rows, strides 300, 3 and 1 put row 2,
  // column 5, plane 1 at 600 + 15 + 1 = 616.
  std::int32_t rowBytes;
  std::int32_t colBytes;
  std::int32_t planeBytes;
  void* baseAddr;
  PSPixelMask* mat;
  PSPixelMask* masks;
  std::int32_t maskPhaseRow;
  std::int32_t maskPhaseCol;
};

using DisplayPixelsProc = OSErr(PI_CDECL*)(const PSPixelMap* source, const VRect* srcRect, std::int32_t dstRow,
                                           std::int32_t dstCol, void* platformContext);

// Platform data block: the window that owns the module's dialogs.
struct PlatformData {
  // Typed void* because HWND would need the Windows header, which this one leaves out; Windows
  // code casts it.
  void* hwnd;
};

// Here platformData is the first field, while in FilterRecord it comes far into the record, so a
// pointer to one record must not be read as the other.
struct AboutRecord {
  void* platformData;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  char reserved[244];
};

// Modules reach these fields by compiled-in offsets, so inserting, removing, resizing or
// reordering one moves what follows it. No packing is set: the gaps come from natural alignment,
// and the checks at the end of the header pin them down for 32-bit.
struct FilterRecord {
  std::int32_t serialNumber;
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point imageSize;
  std::int16_t planes;
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  std::int32_t maxSpace;
  std::int32_t bufferSpace;
  Rect inRect;
  std::int16_t inLoPlane;
  std::int16_t inHiPlane;
  Rect outRect;
  std::int16_t outLoPlane;
  std::int16_t outHiPlane;
  void* inData;
  std::int32_t inRowBytes;
  void* outData;
  std::int32_t outRowBytes;
  // Three one-byte flags end at offset 95 on 32-bit; one padding byte then aligns maskRect at 96.
  // PIBoolean is a uint8_t so that its size does not depend on the compiler's bool.
  PIBoolean isFloating;
  PIBoolean haveMask;
  PIBoolean autoMask;
  Rect maskRect;
  void* maskData;
  std::int32_t maskRowBytes;
  FilterColor backColor;
  FilterColor foreColor;
  OSType hostSig;
  HostProc hostProc;
  std::int16_t imageMode;
  Fixed imageHRes;
  Fixed imageVRes;
  Point floatCoord;
  Point wholeSize;
  PlugInMonitor monitor;
  void* platformData;
  BufferProcs* bufferProcs;
  ResourceProcs* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  PIBoolean supportsDummyChannels;
  PIBoolean supportsAlternateLayouts;
  std::int16_t wantLayout;
  std::int16_t filterCase;
  std::int16_t dummyPlaneValue;
  void* premiereHook;
  AdvanceStateProc advanceState;
  PIBoolean supportsAbsolute;
  PIBoolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  PIBoolean cannotUndo;
  PIBoolean supportsPadding;
  std::int16_t inputPadding;
  std::int16_t outputPadding;
  std::int16_t maskPadding;
  // The two single bytes sit at 244 and 245 on 32-bit, and two bytes of padding bring inputRate to
  // 248.
  char samplingSupport;
  char reservedByte;
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
  // Nineteen 16-bit counts run from here through outPostDummyPlanes: five each for in, out and
  // abs, then four for dummy planes. On 32-bit they span 260 to 298, and two padding bytes follow
  // before inColumnBytes.
  std::int16_t inLayerPlanes;
  std::int16_t inTransparencyMask;
  std::int16_t inLayerMasks;
  std::int16_t inInvertedLayerMasks;
  std::int16_t inNonLayerPlanes;
  std::int16_t outLayerPlanes;
  std::int16_t outTransparencyMask;
  std::int16_t outLayerMasks;
  std::int16_t outInvertedLayerMasks;
  std::int16_t outNonLayerPlanes;
  std::int16_t absLayerPlanes;
  std::int16_t absTransparencyMask;
  std::int16_t absLayerMasks;
  std::int16_t absInvertedLayerMasks;
  std::int16_t absNonLayerPlanes;
  std::int16_t inPreDummyPlanes;
  std::int16_t inPostDummyPlanes;
  std::int16_t outPreDummyPlanes;
  std::int16_t outPostDummyPlanes;
  std::int32_t inColumnBytes;
  std::int32_t inPlaneBytes;
  std::int32_t outColumnBytes;
  std::int32_t outPlaneBytes;
  ImageServicesProcs* imageServicesProcs;
  PropertyProcs* propertyProcs;
  // Each tile group is a height, a width and a Point, 8 bytes together. The groups come in the
  // order in, abs, out, mask, which differs from the in, out, abs order of the plane counts above.
  std::int16_t inTileHeight;
  std::int16_t inTileWidth;
  Point inTileOrigin;
  std::int16_t absTileHeight;
  std::int16_t absTileWidth;
  Point absTileOrigin;
  std::int16_t outTileHeight;
  std::int16_t outTileWidth;
  Point outTileOrigin;
  std::int16_t maskTileHeight;
  std::int16_t maskTileWidth;
  Point maskTileOrigin;
  PIDescriptorParameters* descriptorParameters;
  // Points to a whole 256-byte array, so the length is (*errorString)[0] and the text starts at
  // index 1. "Hi" is stored as 2, 'H', 'i'; the length byte limits the text to 255 characters, and
  // no terminator is implied.
  Str255* errorString;
  ChannelPortProcs* channelPortProcs;
  ReadImageDocumentDesc* documentInfo;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  std::int32_t depth;
  // Starts at 384 on 32-bit and ends at 450; the record's four-byte alignment rounds the size up
  // to 452. Lengths from 65 to 68 would give the same total, so the size check alone does not fix
  // this number.
  char reserved[66];
};

// The module's exported entry function.
using PluginEntryProc = void(PI_CDECL*)(std::int16_t selector, void* pluginParamBlock, std::intptr_t* data,
                                        std::int16_t* result);

}  // extern "C"

// These structs contain only fixed-width integers, so their sizes are checked on 64-bit builds
// too, outside the 32-bit block.
static_assert(sizeof(Point) == 4 && sizeof(Rect) == 8 && sizeof(VRect) == 16);
static_assert(sizeof(RGBColor) == 6 && sizeof(PlugInMonitor) == 40);

#if PI_LAYOUT32
static_assert(sizeof(void*) == 4);
// The total catches a field added at the end, which moves no offset; the checks after it show
// which field moved first.
static_assert(sizeof(FilterRecord) == 452);
static_assert(offsetof(FilterRecord, serialNumber) == 0);
static_assert(offsetof(FilterRecord, abortProc) == 4);
static_assert(offsetof(FilterRecord, progressProc) == 8);
static_assert(offsetof(FilterRecord, parameters) == 12);
static_assert(offsetof(FilterRecord, imageSize) == 16);
static_assert(offsetof(FilterRecord, planes) == 20);
static_assert(offsetof(FilterRecord, filterRect) == 22);
static_assert(offsetof(FilterRecord, background) == 30);
static_assert(offsetof(FilterRecord, foreground) == 36);
// foreground ends at 36 + 6 = 42, and the 32-bit maxSpace needs a multiple of four, hence two
// bytes of padding.
static_assert(offsetof(FilterRecord, maxSpace) == 44);
static_assert(offsetof(FilterRecord, bufferSpace) == 48);
static_assert(offsetof(FilterRecord, inRect) == 52);
static_assert(offsetof(FilterRecord, inLoPlane) == 60);
static_assert(offsetof(FilterRecord, inHiPlane) == 62);
static_assert(offsetof(FilterRecord, outRect) == 64);
static_assert(offsetof(FilterRecord, outLoPlane) == 72);
static_assert(offsetof(FilterRecord, outHiPlane) == 74);
static_assert(offsetof(FilterRecord, inData) == 76);
static_assert(offsetof(FilterRecord, inRowBytes) == 80);
static_assert(offsetof(FilterRecord, outData) == 84);
static_assert(offsetof(FilterRecord, outRowBytes) == 88);
static_assert(offsetof(FilterRecord, isFloating) == 92);
static_assert(offsetof(FilterRecord, haveMask) == 93);
static_assert(offsetof(FilterRecord, autoMask) == 94);
static_assert(offsetof(FilterRecord, maskRect) == 96);
static_assert(offsetof(FilterRecord, maskData) == 104);
static_assert(offsetof(FilterRecord, maskRowBytes) == 108);
static_assert(offsetof(FilterRecord, backColor) == 112);
static_assert(offsetof(FilterRecord, foreColor) == 116);
static_assert(offsetof(FilterRecord, hostSig) == 120);
static_assert(offsetof(FilterRecord, hostProc) == 124);
static_assert(offsetof(FilterRecord, imageMode) == 128);
// imageMode ends at 130, so two bytes of padding precede this Fixed.
static_assert(offsetof(FilterRecord, imageHRes) == 132);
static_assert(offsetof(FilterRecord, imageVRes) == 136);
static_assert(offsetof(FilterRecord, floatCoord) == 140);
static_assert(offsetof(FilterRecord, wholeSize) == 144);
static_assert(offsetof(FilterRecord, monitor) == 148);
static_assert(offsetof(FilterRecord, platformData) == 188);
static_assert(offsetof(FilterRecord, bufferProcs) == 192);
static_assert(offsetof(FilterRecord, resourceProcs) == 196);
static_assert(offsetof(FilterRecord, processEvent) == 200);
static_assert(offsetof(FilterRecord, displayPixels) == 204);
static_assert(offsetof(FilterRecord, handleProcs) == 208);
static_assert(offsetof(FilterRecord, supportsDummyChannels) == 212);
static_assert(offsetof(FilterRecord, supportsAlternateLayouts) == 213);
static_assert(offsetof(FilterRecord, wantLayout) == 214);
static_assert(offsetof(FilterRecord, filterCase) == 216);
static_assert(offsetof(FilterRecord, dummyPlaneValue) == 218);
static_assert(offsetof(FilterRecord, premiereHook) == 220);
static_assert(offsetof(FilterRecord, advanceState) == 224);
static_assert(offsetof(FilterRecord, supportsAbsolute) == 228);
static_assert(offsetof(FilterRecord, wantsAbsolute) == 229);
static_assert(offsetof(FilterRecord, getPropertyObsolete) == 232);
static_assert(offsetof(FilterRecord, cannotUndo) == 236);
static_assert(offsetof(FilterRecord, supportsPadding) == 237);
static_assert(offsetof(FilterRecord, inputPadding) == 238);
static_assert(offsetof(FilterRecord, outputPadding) == 240);
static_assert(offsetof(FilterRecord, maskPadding) == 242);
static_assert(offsetof(FilterRecord, samplingSupport) == 244);
static_assert(offsetof(FilterRecord, inputRate) == 248);
static_assert(offsetof(FilterRecord, maskRate) == 252);
static_assert(offsetof(FilterRecord, colorServices) == 256);
static_assert(offsetof(FilterRecord, inLayerPlanes) == 260);
// Only the ends of each five-field group are checked. The distance 268 - 260 = 8 proves that four
// 16-bit fields come before this one, but not the order of the middle three, so compare those by
// eye when editing.
static_assert(offsetof(FilterRecord, inNonLayerPlanes) == 268);
static_assert(offsetof(FilterRecord, outLayerPlanes) == 270);
static_assert(offsetof(FilterRecord, outNonLayerPlanes) == 278);
static_assert(offsetof(FilterRecord, absLayerPlanes) == 280);
static_assert(offsetof(FilterRecord, absNonLayerPlanes) == 288);
static_assert(offsetof(FilterRecord, inPreDummyPlanes) == 290);
static_assert(offsetof(FilterRecord, inPostDummyPlanes) == 292);
static_assert(offsetof(FilterRecord, outPreDummyPlanes) == 294);
static_assert(offsetof(FilterRecord, outPostDummyPlanes) == 296);
static_assert(offsetof(FilterRecord, inColumnBytes) == 300);
static_assert(offsetof(FilterRecord, inPlaneBytes) == 304);
static_assert(offsetof(FilterRecord, outColumnBytes) == 308);
static_assert(offsetof(FilterRecord, outPlaneBytes) == 312);
static_assert(offsetof(FilterRecord, imageServicesProcs) == 316);
static_assert(offsetof(FilterRecord, propertyProcs) == 320);
static_assert(offsetof(FilterRecord, inTileHeight) == 324);
static_assert(offsetof(FilterRecord, inTileWidth) == 326);
static_assert(offsetof(FilterRecord, inTileOrigin) == 328);
static_assert(offsetof(FilterRecord, absTileHeight) == 332);
static_assert(offsetof(FilterRecord, absTileWidth) == 334);
static_assert(offsetof(FilterRecord, absTileOrigin) == 336);
static_assert(offsetof(FilterRecord, outTileHeight) == 340);
static_assert(offsetof(FilterRecord, outTileWidth) == 342);
static_assert(offsetof(FilterRecord, outTileOrigin) == 344);
static_assert(offsetof(FilterRecord, maskTileHeight) == 348);
static_assert(offsetof(FilterRecord, maskTileWidth) == 350);
static_assert(offsetof(FilterRecord, maskTileOrigin) == 352);
static_assert(offsetof(FilterRecord, descriptorParameters) == 356);
static_assert(offsetof(FilterRecord, errorString) == 360);
static_assert(offsetof(FilterRecord, channelPortProcs) == 364);
static_assert(offsetof(FilterRecord, documentInfo) == 368);
static_assert(offsetof(FilterRecord, sSPBasic) == 372);
static_assert(offsetof(FilterRecord, plugInRef) == 376);
static_assert(offsetof(FilterRecord, depth) == 380);

// Three 4-byte pointers and 244 reserved bytes make 256; a new field here must be taken out of
// reserved.
static_assert(sizeof(AboutRecord) == 256);
static_assert(offsetof(AboutRecord, platformData) == 0);

static_assert(sizeof(BufferProcs) == 24);
static_assert(offsetof(BufferProcs, allocateProc) == 4);
static_assert(offsetof(BufferProcs, spaceProc) == 20);
static_assert(sizeof(HandleProcs) == 32);
static_assert(offsetof(HandleProcs, newProc) == 4);
// The fourth pointer after the 4-byte header: 4 + 3 * 4 = 16. The checks on the first, fourth and
// last pointers would expose an insertion between them.
static_assert(offsetof(HandleProcs, setSizeProc) == 16);
static_assert(offsetof(HandleProcs, recoverSpaceProc) == 28);

static_assert(sizeof(ColorServicesInfo) == 36);
static_assert(offsetof(ColorServicesInfo, selector) == 4);
static_assert(offsetof(ColorServicesInfo, sourceSpace) == 6);
static_assert(offsetof(ColorServicesInfo, resultSpace) == 8);
static_assert(offsetof(ColorServicesInfo, reservedSourceSpaceInfo) == 12);
static_assert(offsetof(ColorServicesInfo, reservedResultSpaceInfo) == 16);
static_assert(offsetof(ColorServicesInfo, colorComponents) == 20);
static_assert(offsetof(ColorServicesInfo, reserved) == 28);
// colorComponents takes 8 bytes from 20 and reserved 4 bytes from 28, so the union starts at 32
// and its four bytes complete the 36.
static_assert(offsetof(ColorServicesInfo, selectorParameter) == 32);

static_assert(offsetof(PSPixelMap, bounds) == 4);
static_assert(offsetof(PSPixelMap, imageMode) == 20);
static_assert(offsetof(PSPixelMap, rowBytes) == 24);
static_assert(offsetof(PSPixelMap, colBytes) == 28);
static_assert(offsetof(PSPixelMap, planeBytes) == 32);
// version, bounds, imageMode and the three strides add up to 4 + 16 + 4 + 12 = 36. On 64-bit the
// pointer would move to 40, the next multiple of eight.
static_assert(offsetof(PSPixelMap, baseAddr) == 36);
#endif
