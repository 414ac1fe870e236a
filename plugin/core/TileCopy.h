// The per-rectangle bookkeeping of a pass: where the delivered rectangle lies
// in the scaled filter rectangle, and the copy of the host's input buffer
// into its output buffer that the effect then rewrites in place. The copy is
// made when the output is first used, so that an effect writing whole rows
// can take them straight from the input instead.
#pragma once

#include <cstdint>

// What the host delivered for one rectangle, in plain numbers.
struct DeliveredTile {
  std::int32_t inputRate;  // 16.16 fixed point
  std::int32_t filterTop, filterLeft, filterBottom, filterRight;
  std::int32_t inTop, inLeft;
  std::int32_t outTop, outLeft, outBottom, outRight;
  std::int32_t inLoPlane, inHiPlane;
  const void* inData;
  std::int32_t inRowBytes;
  void* outData;
  std::int32_t outRowBytes;
};

// Scaled edges: top and left round up, bottom and right round down.
inline std::int32_t ScaleLeadingEdge(std::int32_t e, std::int32_t s) { return (e + s - 1) / s; }
inline std::int32_t ScaleTrailingEdge(std::int32_t e, std::int32_t s) { return e / s; }

// Sets the pass fields of gContext (scale factor, X, Y, Z, starts, cursors,
// steps) for the delivered rectangle; xEnd and yEnd follow after the copy.
void SetPassFields(const DeliveredTile& tile);

// Asks pollAbort before each row of the copy and leaves the copy pending.
// When the poll stops the pass, the rows before the stop are copied at once
// and false is returned.
bool PollRowsAndDeferCopy(const DeliveredTile& tile, std::int32_t (*pollAbort)());

// Sets xEnd and yEnd from the starts and the rectangle's size.
void SetPassEnds(const DeliveredTile& tile);

// Makes the pending copy of the pass rectangle, if any.
void CompleteOutputCopy();

// The rows of the pass for an effect that writes each of them whole. Row r
// is the pass row yStart + r; the source is the input while the copy is
// pending, else the output itself.
struct PassRows {
  std::int32_t sampleBytes;  // 1 or 2
  std::int32_t maximum;      // largest sample value a write stores
  std::int32_t planes;       // interleaved samples per pixel
  std::int32_t pixels;       // per row
  std::int32_t rows;
  const std::uint8_t* source;
  std::intptr_t sourceRowBytes;
  std::uint8_t* target;
  std::intptr_t targetRowBytes;

  const std::uint8_t* SourceRow(std::int32_t r) const { return source + r * sourceRowBytes; }
  std::uint8_t* TargetRow(std::int32_t r) const { return target + r * targetRowBytes; }
  std::size_t RowBytes() const { return std::size_t(pixels) * std::size_t(planes) * std::size_t(sampleBytes); }
};

// Where the rows allow whole-row work (samples the table reads as 8 or 16
// bits, at least minimumPlanes planes, the same pixel layout in source and
// output, output rows apart from each other and from the input, unless input
// and output are one buffer), fills `rows` and hands the pending copy over:
// the caller then writes every row of the pass. False leaves everything as
// it was, for the pixel-access table.
bool TakeOverOutputCopy(std::int32_t minimumPlanes, PassRows& rows);
