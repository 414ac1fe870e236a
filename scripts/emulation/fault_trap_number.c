// Preloaded into 32-bit Wine processes that run under user-mode emulation.
// The emulator leaves the trap number of a fault at -1 in the signal context,
// and Wine, which decides the Windows exception by that number, then reports
// every access violation as an illegal instruction. This library wraps the
// fault handlers Wine installs and fills the number in from the signal before
// Wine's handler sees it. A context that already carries a number is left as
// it is, so the library changes nothing where the processor runs the code.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <ucontext.h>

#ifndef __i386__
#error "this library is for 32-bit x86 processes only"
#endif

enum {
  kTrapDivide = 0,
  kTrapSingleStep = 1,
  kTrapBreakpoint = 3,
  kTrapInvalidOpcode = 6,
  kTrapProtection = 13,
  kTrapPageFault = 14,
  kTrapFloatingPoint = 16,
  kTrapAlignment = 17,
};

typedef int (*sigaction_fn)(int, const struct sigaction*, struct sigaction*);
typedef void (*handler_fn)(int, siginfo_t*, void*);

static handler_fn wrapped[NSIG];

static int trap_number(int signal, int code) {
  switch (signal) {
    case SIGSEGV:
      return code == SEGV_MAPERR || code == SEGV_ACCERR ? kTrapPageFault : kTrapProtection;
    case SIGBUS:
      return code == BUS_ADRALN ? kTrapAlignment : kTrapPageFault;
    case SIGILL:
      return code == ILL_PRVOPC ? kTrapProtection : kTrapInvalidOpcode;
    case SIGFPE:
      return code == FPE_INTDIV || code == FPE_INTOVF ? kTrapDivide : kTrapFloatingPoint;
    case SIGTRAP:
      return code == TRAP_TRACE ? kTrapSingleStep : kTrapBreakpoint;
    default:
      return -1;
  }
}

static int is_fault(int signal) {
  return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE || signal == SIGTRAP;
}

static void fill_in_trap_number(int signal, siginfo_t* info, void* context) {
  greg_t* trapno = &((ucontext_t*)context)->uc_mcontext.gregs[REG_TRAPNO];
  if (*trapno == -1) *trapno = trap_number(signal, info->si_code);
  __atomic_load_n(&wrapped[signal], __ATOMIC_ACQUIRE)(signal, info, context);
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* old) {
  static sigaction_fn next;
  if (!next) next = (sigaction_fn)dlsym(RTLD_NEXT, "sigaction");
  if (signal <= 0 || signal >= NSIG || !is_fault(signal)) return next(signal, action, old);

  handler_fn previous = __atomic_load_n(&wrapped[signal], __ATOMIC_ACQUIRE);
  struct sigaction replacement;
  const struct sigaction* installed = action;
  if (action && (action->sa_flags & SA_SIGINFO) && action->sa_sigaction != fill_in_trap_number) {
    __atomic_store_n(&wrapped[signal], action->sa_sigaction, __ATOMIC_RELEASE);
    replacement = *action;
    replacement.sa_sigaction = fill_in_trap_number;
    installed = &replacement;
  }
  int result = next(signal, installed, old);
  if (result != 0 && installed != action) __atomic_store_n(&wrapped[signal], previous, __ATOMIC_RELEASE);
  // The caller sees its own handler, never the wrapper.
  if (result == 0 && old && (old->sa_flags & SA_SIGINFO) && old->sa_sigaction == fill_in_trap_number)
    old->sa_sigaction = previous;
  return result;
}

// The emulator hands this library to every 32-bit process through LD_PRELOAD;
// native 64-bit programs those processes start would only warn about it.
__attribute__((constructor)) static void keep_out_of_children(void) { unsetenv("LD_PRELOAD"); }
