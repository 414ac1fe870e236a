// The per-rectangle bookkeeping of a pass: where the delivered rectangle lies
// in the scaled filter rectangle, and the copy of the host's input buffer
// into its output buffer that the effect then rewrites in place.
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

// Copies the delivered input into the output row by row, asking pollAbort
// before each row. Returns false when the poll stopped the copy.
bool CopyInputToOutput(const DeliveredTile& tile, std::int32_t (*pollAbort)());

// Sets xEnd and yEnd from the starts and the rectangle's size.
void SetPassEnds(const DeliveredTile& tile);
