// Time of a final run of the effect (copy of the delivered rectangle plus
// the interlace pass, pauses excluded) on a 6000 x 4000 8-bit RGB image, as
// a ratio to memcpy of the image's bytes measured side by side.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FilterContext.h"
#include "InterlaceEffect.h"
#include "PixelAccess.h"
#include "TileCopy.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000, kPlanes = 3, kRounds = 5;

std::int32_t NoProgress(std::int32_t, std::int32_t) { return 0; }
void NoPicture(const char*) {}
void NoPause(std::int32_t) {}
std::int32_t NeverAbort() { return 0; }

template <class F>
double BestSeconds(F f) {
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    const std::size_t bytes = std::size_t(kWidth) * kHeight * kPlanes;
    std::vector<std::uint8_t> in(bytes), out(bytes);
    for (std::size_t i = 0; i < bytes; ++i) in[i] = std::uint8_t(i * 2654435761u >> 24);

    DeliveredTile tile{};
    tile.inputRate = 0x10000;
    tile.filterBottom = tile.outBottom = kHeight;
    tile.filterRight = tile.outRight = kWidth;
    tile.inHiPlane = kPlanes - 1;
    tile.inData = in.data();
    tile.outData = out.data();
    tile.inRowBytes = tile.outRowBytes = kWidth * kPlanes;
    gContext.imageMode = 3;
    gContext.planes = kPlanes;
    ChoosePixelAccess(gContext);
    gContext.ctlValue[kStrengthControl] = 25;
    gContext.ctlValue[kThicknessControl] = 2;
    const EffectServices services = {NoProgress, NoPicture, NoPause};

    const double copy = BestSeconds([&] {
        std::memcpy(out.data(), in.data(), bytes);
        __asm__ volatile("" : : "r"(out.data()) : "memory");
    });
    const double run = BestSeconds([&] {
        SetPassFields(tile);
        CopyInputToOutput(tile, NeverAbort);
        SetPassEnds(tile);
        OnFilterTile(services);
    });
    std::printf("image: %d x %d, %d planes, %zu bytes\n", kWidth, kHeight, kPlanes, bytes);
    std::printf("memcpy: %.4f s, final run: %.4f s, ratio final run / memcpy: %.1f\n", copy, run, run / copy);
    return 0;
}
