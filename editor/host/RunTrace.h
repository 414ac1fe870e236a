// Marks of a filter run's phases, for the programs that time the editor's
// path: a timing program sets a sink, and each mark then reaches it as the
// phase that begins now. With no sink set (the editor itself) nothing is
// recorded and a mark costs one test. Marks may come from any thread.
#pragma once

namespace runtrace {

using Sink = void (*)(const char* phase);
void SetSink(Sink sink);
void Mark(const char* phase);

}  // namespace runtrace
