/*
 * Forwards each phase mark to one process-wide sink, if set.
 */
#include "RunTrace.h"

namespace runtrace {
namespace {
Sink gSink = nullptr;
}

void SetSink(Sink sink) { gSink = sink; }

void Mark(const char* phase) {
  if (gSink) gSink(phase);
}

}  // namespace runtrace
