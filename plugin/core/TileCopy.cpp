#include "TileCopy.h"

#include <algorithm>
#include <cstring>

#include "FilterContext.h"

namespace {

std::int32_t Width(const DeliveredTile& t) { return t.outRight - t.outLeft; }
std::int32_t Height(const DeliveredTile& t) { return t.outBottom - t.outTop; }

int CopySampleBytes() { return IsSixteenBitMode(gContext.imageMode) ? 2 : 1; }

// Copies the first `rows` rows of `columns` pixels from the input cursor to
// the output cursor with the pass's steps.
void CopyRows(std::int32_t rows, std::int32_t columns) {
  const FilterContext& c = gContext;
  const int sampleBytes = CopySampleBytes();
  const std::size_t pixelBytes = std::size_t(c.planes) * sampleBytes;
  const std::intptr_t inStep = std::intptr_t(c.inColumnStep) * sampleBytes;
  const std::intptr_t outStep = std::intptr_t(c.outColumnStep) * sampleBytes;
  const bool contiguous = inStep == outStep && std::intptr_t(pixelBytes) == outStep;
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::uint8_t* in = c.inCursor + std::intptr_t(row) * c.inRowBytes;
    std::uint8_t* out = c.outCursor + std::intptr_t(row) * c.outRowBytes;
    if (in == out && inStep == outStep) continue;  // a host lending one buffer for both
    // Buffers a host lends overlapping still copy as defined behaviour.
    if (contiguous) {
      std::memmove(out, in, pixelBytes * std::size_t(columns > 0 ? columns : 0));
      continue;
    }
    for (std::int32_t x = 0; x < columns; ++x, in += inStep, out += outStep) std::memmove(out, in, pixelBytes);
  }
}

// Lowest and one-past-highest byte that `rows` rows of `rowBytes` bytes,
// `stride` apart from `start`, occupy.
struct Span {
  std::uintptr_t begin, end;
};
Span RowsSpan(const std::uint8_t* start, std::intptr_t stride, std::int32_t rows, std::size_t rowBytes) {
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t last = first + std::uintptr_t(std::intptr_t(rows - 1) * stride);
  return {std::min(first, last), std::max(first, last) + rowBytes};
}

bool Overlap(const Span& a, const Span& b) { return a.begin < b.end && b.begin < a.end; }

}  // namespace

void SetPassFields(const DeliveredTile& tile) {
  FilterContext& c = gContext;
  c.scaleFactor = tile.inputRate >> 16;
  // The framework's own geometry survives a rate below 1.0 from a host;
  // the product sees the factor as the host left it.
  const std::int32_t s = c.scaleFactor < 1 ? 1 : c.scaleFactor;
  const std::int32_t top = ScaleLeadingEdge(tile.filterTop, s);
  const std::int32_t left = ScaleLeadingEdge(tile.filterLeft, s);
  c.X = ScaleTrailingEdge(tile.filterRight, s) - left;
  c.Y = ScaleTrailingEdge(tile.filterBottom, s) - top;
  c.Z = c.planes;
  c.inCursor = static_cast<const std::uint8_t*>(tile.inData);
  c.outCursor = static_cast<std::uint8_t*>(tile.outData);
  c.inRowBytes = tile.inRowBytes;
  c.outRowBytes = tile.outRowBytes;
  c.inColumnStep = tile.inHiPlane - tile.inLoPlane + 1;
  c.outColumnStep = c.planes;
  c.xStart = tile.inLeft - left;
  c.yStart = tile.inTop - top;
  c.outputCopyPending = false;
}

bool PollRowsAndDeferCopy(const DeliveredTile& tile, std::int32_t (*pollAbort)()) {
  const std::int32_t rows = Height(tile);
  for (std::int32_t row = 0; row < rows; ++row) {
    if (pollAbort() == 0) continue;
    CopyRows(row, Width(tile));
    return false;
  }
  gContext.outputCopyPending = true;
  return true;
}

void SetPassEnds(const DeliveredTile& tile) {
  gContext.xEnd = gContext.xStart + Width(tile);
  gContext.yEnd = gContext.yStart + Height(tile);
}

void CompleteOutputCopy() {
  FilterContext& c = gContext;
  if (!c.outputCopyPending) return;
  c.outputCopyPending = false;
  CopyRows(c.yEnd - c.yStart, c.xEnd - c.xStart);
}

bool TakeOverOutputCopy(std::int32_t minimumPlanes, PassRows& rows) {
  FilterContext& c = gContext;
  // Modes past 15 are copied as 16-bit samples but read as bytes.
  if (c.imageMode > 15 || c.Z < minimumPlanes || c.xEnd <= c.xStart || c.yEnd <= c.yStart) return false;
  PassRows r{};
  r.sampleBytes = IsSixteenBitMode(c.imageMode) ? 2 : 1;
  r.maximum = r.sampleBytes == 1 ? 255 : SixteenBitMaximum(c.hostSig);
  r.planes = c.Z;
  r.pixels = c.xEnd - c.xStart;
  r.rows = c.yEnd - c.yStart;
  r.target = c.outCursor;
  r.targetRowBytes = c.outRowBytes;
  const std::size_t rowBytes = r.RowBytes();
  if (std::size_t(r.targetRowBytes < 0 ? -r.targetRowBytes : r.targetRowBytes) < rowBytes && r.rows > 1) return false;
  if (c.outputCopyPending) {
    r.source = c.inCursor;
    r.sourceRowBytes = c.inRowBytes;
    const bool oneBuffer = r.source == r.target && r.sourceRowBytes == r.targetRowBytes;
    if (c.inColumnStep != c.Z) return false;
    if (!oneBuffer && Overlap(RowsSpan(r.source, r.sourceRowBytes, r.rows, rowBytes),
                              RowsSpan(r.target, r.targetRowBytes, r.rows, rowBytes)))
      return false;
  } else {
    r.source = r.target;
    r.sourceRowBytes = r.targetRowBytes;
  }
  c.outputCopyPending = false;
  rows = r;
  return true;
}
