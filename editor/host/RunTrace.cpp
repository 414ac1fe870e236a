#include "RunTrace.h"

#include <atomic>

namespace runtrace {
namespace {
// Read by the batch's worker threads while a timing program may set it.
std::atomic<Sink> gSink{nullptr};
}  // namespace

void SetSink(Sink sink) { gSink.store(sink, std::memory_order_release); }

void Mark(const char* phase) {
  if (const Sink sink = gSink.load(std::memory_order_acquire)) sink(phase);
}

}  // namespace runtrace
