// Host's own work for a pass-through filter on a 6000 x 4000 image, as a
// ratio to memcpy of the image's bytes measured side by side.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PSFilterHost.h"
#include "precise_clock.h"
#include "program_folder.h"
#include "test_filter_script.h"

namespace {

template <typename Work>
double Best(int rounds, Work work) {
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const double start = Seconds();
    work();
    best = std::min(best, Seconds() - start);
  }
  return best;
}

}  // namespace

int main() {
  constexpr int Width = 6000, Height = 4000;
  const std::string folder = ProgramFolder();

  HMODULE module = LoadLibraryA((folder + "TestFilter.8bf").c_str());
  if (!module) {
    std::printf("TestFilter.8bf not found\n");
    return 1;
  }
  auto* script =
      reinterpret_cast<TTestScriptAccessor>(reinterpret_cast<void*>(GetProcAddress(module, "TestFilterScript")))();
  *script = TTestScript{};
  script->TileCount = 1;
  script->Tiles[0].In = script->Tiles[0].Out = Rect{0, 0, Height, Width};
  script->WriteOutput = false;

  TBitmap32 image(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) image.ScanLine(y)[x] = Color32(std::uint8_t(x), std::uint8_t(y), 9);
  TPSPluginInfo entry;
  entry.FileName = folder + "TestFilter.8bf";
  entry.EntryPoint = "PluginMain";

  TPSFilterHost host;
  host.SourceBitmap().Assign(image);
  host.Bitmap = &image;
  std::vector<std::uint8_t> copy(image.ByteSize());

  // The first run also pays for the exchange buffers' fresh pages; later runs
  // reuse them. Each run is timed next to a memcpy of the image's bytes.
  const auto run = [&] {
    host.LoadPlugin(&entry);
    host.Execute();
    host.UnloadPlugin();
  };
  const auto copyImage = [&] { std::memcpy(copy.data(), image.Bits(), image.ByteSize()); };
  copyImage();
  const double firstCopy = Best(1, copyImage);
  const double firstRun = Best(1, run);
  const int rounds = 7;
  double copyTime = 0, hostTime = 0;
  for (int i = 0; i < rounds; ++i) {
    copyTime += Best(1, copyImage);
    hostTime += Best(1, run);
  }
  std::printf("image %d x %d (%zu bytes)\n", Width, Height, image.ByteSize());
  std::printf("first run: memcpy %.1f ms, host Execute %.1f ms, ratio %.2f\n", firstCopy * 1e3, firstRun * 1e3,
              firstRun / firstCopy);
  std::printf("repeat runs (mean of %d): memcpy %.1f ms, host Execute %.1f ms\n", rounds, copyTime / rounds * 1e3,
              hostTime / rounds * 1e3);
  std::printf("host / memcpy ratio: %.2f\n", hostTime / copyTime);
  FreeLibrary(module);
  return 0;
}
