/*
 * Sends unhandled exceptions and std::terminate to one routine, which appends a line to the
 * batch's log and ends the process with batch::kCrashed. The log handle is atomic because the
 * fault may come on another thread than the one that set it; while it is null, the process ends
 * without a line.
 */
#include "BatchCrashGuard.h"

#include <atomic>
#include <exception>

#include "BatchReport.h"

namespace app {
namespace {
std::atomic<HANDLE> gLog{nullptr};

// Formats with the system's own routine into a buffer on the stack: after a
// fault the heap may be what broke.
[[noreturn]] void LogAndEnd(const char* what, DWORD code, const void* address) {
  // wsprintfA is not told this size: the longer text with a 16-digit address makes 122 characters,
  // and a new text must fit too.
  char line[192];
  const int length = wsprintfA(line, "crashed: %s (exception 0x%08lX at %p); the batch stopped.\r\n", what,
                               static_cast<unsigned long>(code), address);
  if (const HANDLE log = gLog.load()) {
    DWORD written = 0;
    WriteFile(log, line, DWORD(length), &written, nullptr);
    FlushFileBuffers(log);
  }
  TerminateProcess(GetCurrentProcess(), UINT(batch::kCrashed));
  ExitProcess(UINT(batch::kCrashed));
}

LONG WINAPI OnUnhandledFault(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info ? info->ExceptionRecord : nullptr;
  LogAndEnd("the editor met a fault it could not recover from", record ? record->ExceptionCode : 0,
            record ? record->ExceptionAddress : nullptr);
}

[[noreturn]] void OnTerminate() { LogAndEnd("an error nothing could handle ended the editor", 0, nullptr); }
}  // namespace

void GuardBatchAgainstCrashes() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(OnUnhandledFault);
  std::set_terminate(OnTerminate);
}

void SetBatchCrashLog(HANDLE log) { gLog = log; }
}  // namespace app
