// The module's run-time context: image facts copied from the host at start,
// the cached control values the effect reads, and the fields of the pass in
// progress (the rectangle being filtered and the cursors into the host's
// buffers). Single instance, refilled at every start.
#pragma once

#include <cstdint>

#include "ParameterBlock.h"

struct FilterContext;
using ReadPixelFn = std::int32_t (*)(std::int32_t x, std::int32_t y, std::int32_t z);
using WritePixelFn = std::int32_t (*)(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t value);

constexpr std::uint32_t kHostSigPSP9 = 0x50535039;  // 'PSP9'

// What the framework tells the product's OnControl about a control event.
struct ControlEventRecord {
  std::int32_t slot;
  std::int32_t event;
  std::int32_t previousValue;
  std::uint32_t message;
  std::intptr_t extra;  // a notification code, a record the event is about, or 0
  std::int32_t kind;
};

struct FilterContext {
  // Image facts from the host.
  std::int32_t imageWidth, imageHeight;
  std::int32_t planes;
  std::int32_t imageMode;
  std::uint32_t hostSig;
  bool dialogShown;
  std::int32_t previewMagnification;
  std::uint8_t savedVariables[kSavedVariablesSize];
  char filterTexts[kFilterTextCount][kFilterTextSize];

  std::int32_t ctlValue[kControlCount];

  // Pixel access, chosen by image mode at every start.
  ReadPixelFn readOutputPixel;
  WritePixelFn writeOutputPixel;

  // The pass in progress.
  std::int32_t scaleFactor;
  std::int32_t X, Y, Z;
  std::int32_t xStart, yStart, xEnd, yEnd;
  const std::uint8_t* inCursor;
  std::uint8_t* outCursor;
  std::int32_t inRowBytes, outRowBytes;
  std::int32_t inColumnStep;   // requested input planes
  std::int32_t outColumnStep;  // planes
  // The output rectangle still waits for its copy of the input: the first
  // access through the table makes it, or an effect writes every row
  // itself straight from the input (TakeOverOutputCopy).
  bool outputCopyPending;

  bool previewActive;
  ControlEventRecord controlEvent;
  std::int32_t filterRectDepth;  // re-entry guard of the per-rectangle routine
  std::int32_t skippedReentries;
  std::int32_t nullOutputCount;
};

extern FilterContext gContext;

// Modes 10 and above carry 16 bits per sample.
inline bool IsSixteenBitMode(std::int32_t mode) { return mode >= 10; }

// Largest value a 16-bit sample may take for this host.
constexpr std::int32_t SixteenBitMaximum(std::uint32_t hostSig) { return hostSig == kHostSigPSP9 ? 32767 : 32768; }

// Copies every control record's value into ctlValue.
void RefreshControlValues(const ParameterBlock& block);
// A control's new value, in its record and in ctlValue at once: the one way
// a value changes between refreshes.
void StoreControlValue(int slot, ControlRecord& record, std::int32_t value);

// Start-of-run reset: clears the saved variables, takes the mode, reloads
// ctlValue and leaves preview mode.
void ResetContextForStart(const ParameterBlock& block, std::int32_t imageMode, std::uint32_t hostSig);
