// Raises each kind of fault a plug-in host must trap, in a 32-bit process with
// the fault-number library preloaded, and checks the trap number that its own
// SA_SIGINFO handler sees, as Wine's handlers would.
#define _GNU_SOURCE
#include <setjmp.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ucontext.h>

static sigjmp_buf back;
static volatile int seen_trap;

static void on_fault(int signal, siginfo_t* info, void* context) {
  (void)signal;
  (void)info;
  seen_trap = (int)((ucontext_t*)context)->uc_mcontext.gregs[REG_TRAPNO];
  siglongjmp(back, 1);
}

static int* volatile nowhere = (int*)16;
static volatile int zero = 0;
static volatile int sink;

static void access_violation(void) { *nowhere = 1; }
static void divide_by_zero(void) { sink = 7 / zero; }
static void invalid_opcode(void) { __asm__ volatile("ud2"); }
static void breakpoint(void) { __asm__ volatile("int3"); }
static int recurse(int depth) {
  volatile char frame[512];
  frame[0] = (char)depth;
  if (depth == -1) return 0;  // never: the stack runs out first
  return recurse(depth + 1) + frame[0];
}
static void stack_overflow(void) { sink = recurse(0); }

// The trap number the handler saw while `raise` ran.
static int trap_of(void (*raise)(void)) {
  seen_trap = -2;
  if (!sigsetjmp(back, 1)) raise();
  return seen_trap;
}

int main(void) {
  static char alternate[64 * 1024];
  stack_t stack = {.ss_sp = alternate, .ss_size = sizeof alternate};
  sigaltstack(&stack, NULL);
  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
  for (size_t i = 0; i < sizeof signals / sizeof *signals; ++i) sigaction(signals[i], &action, NULL);

  const struct {
    const char* name;
    void (*raise)(void);
    int trap;
  } cases[] = {
      {"access violation", access_violation, 14}, {"integer division by zero", divide_by_zero, 0},
      {"invalid opcode", invalid_opcode, 6},      {"breakpoint", breakpoint, 3},
      {"stack overflow", stack_overflow, 14},
  };
  int failures = 0;
  for (size_t i = 0; i < sizeof cases / sizeof *cases; ++i) {
    int trap = trap_of(cases[i].raise);
    if (trap != cases[i].trap) {
      printf("FAIL %s: trap number %d, expected %d\n", cases[i].name, trap, cases[i].trap);
      ++failures;
    } else {
      printf("ok %s: trap number %d\n", cases[i].name, trap);
    }
  }

  // Wine reads its handlers back and chains to them: it must see its own.
  struct sigaction current;
  sigaction(SIGSEGV, NULL, &current);
  if (current.sa_sigaction != on_fault) {
    printf("FAIL the handler read back is not the one installed\n");
    ++failures;
  }
  // Native programs this process starts must not be handed a 32-bit library.
  if (getenv("LD_PRELOAD")) {
    printf("FAIL LD_PRELOAD is still set for the process's children: %s\n", getenv("LD_PRELOAD"));
    ++failures;
  }
  printf("%d failure(s)\n", failures);
  return failures ? 1 : 0;
}
