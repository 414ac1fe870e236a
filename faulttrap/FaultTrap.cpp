#include "FaultTrap.h"

#include <windows.h>
#include <malloc.h>

// The trap is a vectored handler, the one mechanism that works the same for
// 32-bit and 64-bit code built with GCC. It resumes the trapped thread at
// its trap by rewriting the thread's context, as a long jump would; the
// abandoned frames carry no unwind data to rely on.

namespace {

struct Trap {
  // A __builtin_setjmp buffer: frame pointer, resume address, stack pointer.
  void* resume[5];
  TrapFilter filter;
  const void* context;
  Trap* outer;
#if defined(__i386__)
  // The head of the thread's chain of structured handler registrations,
  // which the abandoned frames may have extended.
  void* handlerChain;
#endif
  volatile DWORD code;
  volatile ULONG_PTR address;
};

// The innermost trap of each thread. A module's thread-local variables would
// outlive its unloading; a slot of the system's does not.
DWORD gInnermost = TLS_OUT_OF_INDEXES;
PVOID gHandler;

#if defined(__i386__)
void* HandlerChain() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetHandlerChain(void* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }
#endif

Trap* InnermostTrap() {
  // The faulting code's last error stays as it was.
  const DWORD error = GetLastError();
  Trap* trap = static_cast<Trap*>(TlsGetValue(gInnermost));
  SetLastError(error);
  return trap;
}

LONG CALLBACK OnFault(EXCEPTION_POINTERS* info) {
  if (gInnermost == TLS_OUT_OF_INDEXES) return EXCEPTION_CONTINUE_SEARCH;
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  const DWORD code = record.ExceptionCode;
  Trap* trap = InnermostTrap();
  while (trap && !trap->filter(code, record.ExceptionAddress, trap->context)) trap = trap->outer;
  if (!trap) return EXCEPTION_CONTINUE_SEARCH;
  trap->code = code;
  trap->address = reinterpret_cast<ULONG_PTR>(record.ExceptionAddress);
  CONTEXT& context = *info->ContextRecord;
#if defined(_WIN64)
  context.Rbp = reinterpret_cast<DWORD64>(trap->resume[0]);
  context.Rip = reinterpret_cast<DWORD64>(trap->resume[1]);
  context.Rsp = reinterpret_cast<DWORD64>(trap->resume[2]);
#else
  context.Ebp = reinterpret_cast<DWORD>(trap->resume[0]);
  context.Eip = reinterpret_cast<DWORD>(trap->resume[1]);
  context.Esp = reinterpret_cast<DWORD>(trap->resume[2]);
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void InstallFaultTrap() {
  static const bool installed = [] {
    gInnermost = TlsAlloc();
    gHandler = AddVectoredExceptionHandler(1, OnFault);
    return true;
  }();
  (void)installed;
}

void RemoveFaultTrap() {
  if (gHandler) RemoveVectoredExceptionHandler(gHandler);
  gHandler = nullptr;
  if (gInnermost != TLS_OUT_OF_INDEXES) TlsFree(gInnermost);
  gInnermost = TLS_OUT_OF_INDEXES;
}

__attribute__((noinline)) bool RunTrapped(TrapFilter filter, const void* context, void (*body)(void*), void* arg,
                                          TrappedFault& fault) {
  InstallFaultTrap();
  Trap trap{};
  trap.filter = filter;
  trap.context = context;
  trap.outer = InnermostTrap();
#if defined(__i386__)
  trap.handlerChain = HandlerChain();
#endif
  if (__builtin_setjmp(trap.resume) == 0) {
    TlsSetValue(gInnermost, &trap);
    body(arg);
    TlsSetValue(gInnermost, trap.outer);
    return true;
  }
  // Resumed here by OnFault.
#if defined(__i386__)
  // Registrations made by the abandoned frames lie below the stack pointer
  // now and must not be walked again.
  SetHandlerChain(trap.handlerChain);
#endif
  TlsSetValue(gInnermost, trap.outer);
  // The overflow used up the stack's guard page; without a new one the next
  // overflow would end the process.
  if (trap.code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
  fault.code = trap.code;
  fault.address = trap.address;
  return false;
}
