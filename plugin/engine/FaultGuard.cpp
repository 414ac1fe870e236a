#include "FaultGuard.h"

#include <windows.h>

#include "Module.h"

// Faults are taken in a vectored handler, the one mechanism that works the
// same for 32-bit and 64-bit code built with GCC. Only faults raised inside
// this module's image are taken, so that the host's and the system's own
// structured handlers keep the exceptions they expect. The handler resumes
// the thread in a landing routine on the guard's stack, which jumps back to
// the guard.

namespace {

struct GuardFrame {
  void* jump[5];
  FaultFilter filter;
  std::uint32_t code;
  GuardFrame* outer;
#ifndef _WIN64
  // 32-bit frames register structured handlers in a per-thread chain; a
  // jump back to the guard must drop those of the frames it leaves.
  void* handlerChain;
#endif
};

#ifndef _WIN64
// The head of the chain is the first word of the thread information block.
void* HandlerChain() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetHandlerChain(void* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }
#endif

GuardFrame* gInnermost;
GuardFrame* gTarget;
PVOID gHandler;

[[noreturn]] __attribute__((noinline)) void Landing() { __builtin_longjmp(gTarget->jump, 1); }

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  const std::uint32_t code = record.ExceptionCode;
  // Error severity only: C++ exceptions and notifications pass untouched.
  if (!gInnermost || code < 0xC0000000u || !IsInModule(record.ExceptionAddress)) return EXCEPTION_CONTINUE_SEARCH;
  GuardFrame* frame = gInnermost;
  while (frame && !frame->filter(code)) frame = frame->outer;
  if (!frame) return EXCEPTION_CONTINUE_SEARCH;
  frame->code = code;
  gTarget = frame;
  // Run the landing below the guard's own frame, never on the faulting
  // stack, which may be exhausted.
  const auto guardStack = reinterpret_cast<std::uintptr_t>(frame->jump[2]);
  const std::uintptr_t landingStack = ((guardStack - 512) & ~std::uintptr_t(15)) - sizeof(void*);
  CONTEXT& context = *info->ContextRecord;
#ifdef _WIN64
  context.Rsp = landingStack;
  context.Rip = reinterpret_cast<DWORD64>(&Landing);
#else
  context.Esp = landingStack;
  context.Eip = reinterpret_cast<DWORD>(&Landing);
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

__attribute__((noinline)) bool RunCatchingCxx(void (*body)(void*), void* arg) {
  try {
    body(arg);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void InstallFaultGuard() {
  if (!gHandler) gHandler = AddVectoredExceptionHandler(1, OnException);
}

void RemoveFaultGuard() {
  if (gHandler) RemoveVectoredExceptionHandler(gHandler);
  gHandler = nullptr;
}

bool RunGuarded(FaultFilter filter, void (*body)(void*), void* arg, std::uint32_t& caughtCode) {
  GuardFrame frame{};
  frame.filter = filter;
  frame.outer = gInnermost;
  gInnermost = &frame;
#ifndef _WIN64
  frame.handlerChain = HandlerChain();
#endif
  if (__builtin_setjmp(frame.jump)) {
#ifndef _WIN64
    SetHandlerChain(frame.handlerChain);
#endif
    gInnermost = frame.outer;
    caughtCode = frame.code;
    return false;
  }
  const bool completed = RunCatchingCxx(body, arg);
  gInnermost = frame.outer;
  caughtCode = 0;
  return completed;
}

bool AnyFault(std::uint32_t) { return true; }
