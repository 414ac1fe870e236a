#include "PluginCall.h"

#include <windows.h>
#include <malloc.h>

#include "FaultText.h"

namespace {

// One active guarded call. `Resume` is a __builtin_setjmp buffer: frame
// pointer, resume address, stack pointer.
struct TGuard {
  void* Resume[5];
  TGuard* Outer;
#if defined(__i386__)
  // The head of the thread's chain of exception registrations, which
  // abandoned plug-in frames may have extended.
  void* ExceptionList;
#endif
  volatile DWORD Code;
  volatile ULONG_PTR Address;
};

thread_local TGuard* tActiveGuard = nullptr;

#if defined(__i386__)
void* ExceptionListHead() {
  void* head;
  __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetExceptionListHead(void* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }
#endif

// First-chance handler: a trapped fault inside a guarded call resumes the
// guard's frame by rewriting the faulting thread's context, which skips the
// plug-in's frames without unwinding them (they carry no unwind data we can
// rely on).
LONG CALLBACK TrapPluginFault(EXCEPTION_POINTERS* info) {
  TGuard* guard = tActiveGuard;
  const DWORD code = info->ExceptionRecord->ExceptionCode;
  if (!guard || !IsTrappedFault(code)) return EXCEPTION_CONTINUE_SEARCH;
  guard->Code = code;
  guard->Address = reinterpret_cast<ULONG_PTR>(info->ExceptionRecord->ExceptionAddress);
  CONTEXT* context = info->ContextRecord;
#if defined(_WIN64)
  context->Rbp = reinterpret_cast<DWORD64>(guard->Resume[0]);
  context->Rip = reinterpret_cast<DWORD64>(guard->Resume[1]);
  context->Rsp = reinterpret_cast<DWORD64>(guard->Resume[2]);
#else
  context->Ebp = reinterpret_cast<DWORD>(guard->Resume[0]);
  context->Eip = reinterpret_cast<DWORD>(guard->Resume[1]);
  context->Esp = reinterpret_cast<DWORD>(guard->Resume[2]);
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void InstallPluginFaultTrap() {
  static PVOID handler = AddVectoredExceptionHandler(1, TrapPluginFault);
  (void)handler;
}

__attribute__((noinline)) TPluginCallOutcome CallPluginGuarded(PluginEntryProc entry, std::int16_t selector,
                                                               void* block, std::intptr_t* data, std::int16_t* result) {
  InstallPluginFaultTrap();
  TGuard guard{};
  guard.Outer = tActiveGuard;
#if defined(__i386__)
  guard.ExceptionList = ExceptionListHead();
#endif
  if (__builtin_setjmp(guard.Resume) == 0) {
    tActiveGuard = &guard;
    entry(selector, block, data, result);
    tActiveGuard = guard.Outer;
    return {};
  }
  // Resumed here by TrapPluginFault.
#if defined(__i386__)
  // Registrations made by the abandoned frames lie below the stack pointer
  // now and must not be walked again.
  SetExceptionListHead(guard.ExceptionList);
#endif
  tActiveGuard = guard.Outer;
  // The overflow used up the stack's guard page; without a new one the next
  // overflow would end the process.
  if (guard.Code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
  TPluginCallOutcome outcome;
  outcome.Faulted = true;
  outcome.FaultCode = guard.Code;
  outcome.FaultAddress = guard.Address;
  return outcome;
}
