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

// Product event 4: rewrites the output rectangle of the pass in place.
std::int32_t OnFilterTile(const EffectServices& services);

// Product event 5: resets the progress display after a pass.
std::int32_t OnAfterPass(const EffectServices& services);

// Darkened value of one sample: (100 - strength) * sample / 100 in 32-bit
// signed arithmetic, truncating toward zero.
std::int32_t DarkenedSample(std::int32_t strength, std::int32_t sample);
