// Speed of the catalogue, as ratios against memcpy of the same bytes measured
// side by side: the property walk over one PiPL resource, and AddModule over
// the whole module file (loader, resource look-up, walk, release).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PSPIPL.h"
#include "PiplProperties.h"
#include "program_folder.h"

namespace {

// Writes to a volatile must be carried out, so the measured work cannot be dropped as unused.
volatile std::uint8_t sink;

// Best of several rounds, in nanoseconds per call.
double Time(int calls, const std::function<void()>& body) {
  double best = 1e300;
  // Interruptions only make a round slower, so the smallest of the seven averages is nearest to
  // the code's own cost.
  for (int round = 0; round < 7; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) body();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count() / calls);
  }
  return best;
}

// Needs a size above zero, as it touches the first and the middle byte.
double MemcpyTime(int calls, std::size_t size) {
  std::vector<std::uint8_t> from(size, 1), to(size);
  return Time(calls, [&] {
    std::memcpy(to.data(), from.data(), size);
    sink = to[size / 2];
    // Changing the source after each copy keeps the calls from being folded into a single one.
    from[0]++;
  });
}

}  // namespace

int main() {
  const std::string module = ProgramFolder() + "catalogue_pipl_pair.8bf";
  const HMODULE loaded = LoadLibraryA(module.c_str());
  // A module that does not load and one without the resource end in the same message.
  const HRSRC found = loaded ? FindResourceA(loaded, MAKEINTRESOURCEA(16000), "PIPL") : nullptr;
  if (!found) {
    std::fprintf(stderr, "cannot read %s\n", module.c_str());
    return 1;
  }
  const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(loaded, found)));
  // The resource's memory belongs to the loaded module, so it is copied before FreeLibrary.
  const std::vector<std::uint8_t> resource(data, data + SizeofResource(loaded, found));
  FreeLibrary(loaded);

  const int walks = 200000;
  const double walk = Time(walks, [&] {
    // Each walk starts with a fresh entry, whose construction and destruction are part of the
    // time.
    TPSPluginInfo entry;
    ReadPiplProperties(resource, entry);
    sink = std::uint8_t(entry.Name.size());
  });
  const double walkCopy = MemcpyTime(walks, resource.size());
  std::printf("property walk, %zu-byte PiPL: %.0f ns, %.1f x memcpy of the same bytes\n", resource.size(), walk,
              walk / walkCopy);

  WIN32_FILE_ATTRIBUTE_DATA attributes;
  GetFileAttributesExA(module.c_str(), GetFileExInfoStandard, &attributes);
  // The low half of the size is enough for a file below 4 GB.
  const std::size_t fileSize = attributes.nFileSizeLow;
  const int adds = 2000;
  TPSPluginList list;
  const double add = Time(adds, [&] {
    list.AddModule(module);
    // Emptying the list each time makes every AddModule start from the same state; the cost of
    // freeing the entries is counted too.
    list.Clear();
  });
  const double addCopy = MemcpyTime(adds, fileSize);
  std::printf("AddModule, %zu-byte module, 2 entries: %.0f ns, %.0f x memcpy of the file's bytes\n", fileSize, add,
              add / addCopy);
  return 0;
}
