/*
 * Wraps the handler in a lambda so that RunGuardedCall can run it without arguments; its answer
 * returns through a captured local, or TRUE replaces it after a failure.
 */
#include "DialogBoundary.h"

#include "FaultGuard.h"
#include "Messages.h"

INT_PTR RunDialogHandler(DialogHandler handler, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = FALSE;
  auto call = [&] { answer = handler(dialog, message, wParam, lParam); };
  std::uint32_t code = 0;
  if (RunGuardedCall(AnyFault, call, code)) return answer;
  ShowError("Sorry, a framework error occured.");
  EndDialog(dialog, -1);
  return TRUE;
}
