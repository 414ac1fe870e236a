// What the test filter module is told to do, and what it records; shared by
// the module and the tests that drive it (through its exported accessors).
#pragma once

#include <cstdint>

#include "FilterInterface.h"

struct TTestTile {
  Rect In{};
  Rect Out{};
  Rect Mask{};
  Fixed InputRate = 0;
  Fixed MaskRate = 0;
  std::int16_t InLo = 0, InHi = 2, OutLo = 0, OutHi = 2;
  std::uint8_t Tag = 0;  // written as the red byte of every output pixel
};

enum TTestFault : std::int32_t { NoFault = 0, AccessViolation = 1, DivideByZero = 2 };

inline constexpr int MaxTestTiles = 8;

// What the parameters selector leaves in the data slot.
enum TTestData : std::int32_t {
  SuiteHandle = 0,      // a handle from the host's handle suite
  DisposedSuiteHandle,  // such a handle, already given back through the suite
  LockedOwnBlock,       // the locked pointer of a movable block taken from the system
  StaticBlock,          // a pointer to the module's own static block
  HeapBlock             // a pointer to a block of the process heap
};
// The bytes the module's own blocks hold, and their size.
inline constexpr std::uint8_t kOwnBlockFill = 0x5A;
inline constexpr int kOwnBlockSize = 64;

struct TTestScript {
  std::int16_t Results[6] = {};     // result code returned per selector
  std::int32_t FaultSelector = -1;  // selector that faults
  TTestFault Fault = NoFault;
  std::int32_t TileCount = 0;
  TTestTile Tiles[MaxTestTiles];
  // true: the start selector requests each tile through advanceState (then
  // ends the sequence with one more empty request); false: the start selector
  // names the first tile and each continue call the next.
  bool AdvanceInStart = true;
  bool ExerciseCallbacks = false;    // call every host service during start
  bool CallAbortInContinue = false;  // ask abortProc in each continue call
  bool ClearAutoMask = false;        // clear autoMask before the requests
  bool WriteOutput = true;           // false: pass the image through unchanged
  // true: the parameters selector hands over the locked pointer of a movable
  // block it allocated itself, as modules with their own handle scheme do.
  bool OwnLockedBlocks = false;
  TTestData Data = SuiteHandle;
  Handle Watched[2] = {};  // global handles whose size the first call records
};

struct TTestTileLog {
  void* InData;
  void* OutData;
  void* MaskData;
  std::int32_t InRowBytes, InColumnBytes, InPlaneBytes;
  std::int32_t OutRowBytes, OutColumnBytes, OutPlaneBytes;
  std::int32_t MaskRowBytes;
  std::uint8_t FirstIn[3];
  std::uint8_t FirstOutBefore[3];  // output buffer's first pixel as handed over
  std::uint8_t FirstMask;
};

struct TTestLog {
  std::int32_t CallCount;
  std::int16_t Selectors[64];
  Handle ParametersSeen[64];   // record's parameters at each call
  std::intptr_t DataSeen[64];  // the data slot's value at each call
  FilterRecord AtStart;        // the record as the start selector found it
  AboutRecord AtAbout;
  std::int32_t TilesDone;
  TTestTileLog Tiles[MaxTestTiles];
  std::int16_t AdvanceResults[MaxTestTiles + 1];
  // Host services exercised during start.
  PIBoolean AbortResult;
  ColorServicesInfo ColorAfter;
  OSErr ColorResult;
  OSErr DisplayResult;
  std::uint32_t DisplayedPixels[16][32];  // the device context's bitmap afterwards
  OSErr AllocateZeroResult;
  BufferID AllocateZeroOut;
  OSErr AllocateResult;
  bool BufferZeroFilled;
  std::int32_t BufferSpace;
  std::int32_t HandleSize;
  bool HandleZeroFilled;
  std::size_t WatchedSizeAtFirstCall[2];
};

// Exported by the module.
using TTestScriptAccessor = TTestScript* (*)();
using TTestLogAccessor = TTestLog* (*)();
