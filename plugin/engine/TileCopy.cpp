/*
 * Translates a delivered rectangle into the pass fields of gContext and copies its pixels.
 * SetPassFields must come first: the copy uses its cursors and steps, and SetPassEnds adds to its
 * starts.
 */
#include "TileCopy.h"

#include <cstring>

#include "FilterContext.h"

namespace {

std::int32_t Width(const DeliveredTile& t) { return t.outRight - t.outLeft; }
std::int32_t Height(const DeliveredTile& t) { return t.outBottom - t.outTop; }

}  // namespace

void SetPassFields(const DeliveredTile& tile) {
    FilterContext& c = gContext;
    // The shift drops the fraction: a rate of 2.5 gives 2.
    c.scaleFactor = tile.inputRate >> 16;
    // The framework's own geometry survives a rate below 1.0 from a host;
    // the product sees the factor as the host left it.
    const std::int32_t s = c.scaleFactor < 1 ? 1 : c.scaleFactor;
    // Edges 5 and 21 at factor 4 become 2 and 5, so Y is 3.
    const std::int32_t top = ScaleLeadingEdge(tile.filterTop, s);
    const std::int32_t left = ScaleLeadingEdge(tile.filterLeft, s);
    c.X = ScaleTrailingEdge(tile.filterRight, s) - left;
    c.Y = ScaleTrailingEdge(tile.filterBottom, s) - top;
    c.Z = c.planes;
    c.inCursor = static_cast<const std::uint8_t*>(tile.inData);
    c.outCursor = static_cast<std::uint8_t*>(tile.outData);
    c.inRowBytes = tile.inRowBytes;
    c.outRowBytes = tile.outRowBytes;
    // Both plane numbers are inclusive: planes 0 to 2 make a step of 3.
    c.inColumnStep = tile.inHiPlane - tile.inLoPlane + 1;
    c.outColumnStep = c.planes;
    c.xStart = tile.inLeft - left;
    c.yStart = tile.inTop - top;
}

bool CopyInputToOutput(const DeliveredTile& tile, std::int32_t (*pollAbort)()) {
    const FilterContext& c = gContext;
    const int sampleBytes = IsSixteenBitMode(c.imageMode) ? 2 : 1;
    const std::int32_t rows = Height(tile);
    const std::int32_t columns = Width(tile);
    const std::size_t pixelBytes = std::size_t(c.planes) * sampleBytes;
    // Column steps count samples and are turned into bytes here, while the row strides are bytes
    // already.
    const std::intptr_t inStep = std::intptr_t(c.inColumnStep) * sampleBytes;
    const std::intptr_t outStep = std::intptr_t(c.outColumnStep) * sampleBytes;
    // Whole rows can be copied at once only when pixels are packed alike on both sides. Three
    // 8-bit planes with an input step of 4 go pixel by pixel, skipping the fourth byte.
    const bool contiguous = inStep == outStep && std::intptr_t(pixelBytes) == outStep;
    for (std::int32_t row = 0; row < rows; ++row) {
        if (pollAbort() != 0) return false;
        const std::uint8_t* in = c.inCursor + std::intptr_t(row) * c.inRowBytes;
        std::uint8_t* out = c.outCursor + std::intptr_t(row) * c.outRowBytes;
        if (contiguous) {
            // A negative width would turn into a huge unsigned size, so it counts as 0.
            std::memcpy(out, in, pixelBytes * std::size_t(columns > 0 ? columns : 0));
            continue;
        }
        for (std::int32_t x = 0; x < columns; ++x, in += inStep, out += outStep)
            std::memcpy(out, in, pixelBytes);
    }
    return true;
}

void SetPassEnds(const DeliveredTile& tile) {
    // The end is exclusive and combines the input's start with the output's size: start 10 and
    // output columns 40 to 104 give 74.
    gContext.xEnd = gContext.xStart + Width(tile);
    gContext.yEnd = gContext.yStart + Height(tile);
}
