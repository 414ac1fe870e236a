/*
 * Builds texts from the string table or from printf-style arguments and shows them in message
 * boxes, returning the button chosen. The formatted variants share ShowFormattedV, since a
 * variable argument list can be passed on only as a va_list.
 */
#include "Messages.h"

#include <cstdarg>
#include <cstdio>

#include "FilterContext.h"
#include "Module.h"
#include "ParameterDialog.h"
#include "TextCodes.h"
#include "PluginResources.h"

HWND gDialogWindow;

namespace {

int ShowFormattedV(UINT flags, const char* caption, const char* format, va_list args) {
  char text[kExpandedTextSize];
  // Text longer than the buffer is cut off.
  std::vsnprintf(text, sizeof text, format, args);
  text[sizeof text - 1] = '\0';
  const HWND owner = gContext.previewActive ? gDialogWindow : nullptr;
  // Codes are expanded after formatting, so those inside inserted arguments are expanded too.
  // Without an owner, MB_TASKMODAL disables the thread's top-level windows instead.
  return MessageBoxA(owner, ExpandTextCodes(text), caption, flags | MB_TASKMODAL);
}

}  // namespace

int ReportResourceError(int stringId) {
  // Both buffers start empty, so a string that cannot be loaded shows as blank.
  char text[256] = "";
  char caption[128] = "";
  LoadStringA(gModule, stringId, text, sizeof text);
  LoadStringA(gModule, IDS_MESSAGE_CAPTION, caption, sizeof caption);
  return MessageBoxA(gDialogWindow, text, caption, MB_TASKMODAL | MB_ICONERROR);
}

int ShowFormattedMessage(UINT flags, const char* caption, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = ShowFormattedV(flags, caption, format, args);
  va_end(args);
  return answer;
}

int ShowInfo(const char* format, ...) {
  // Before the product has named the filter, the module's own caption.
  char caption[kFilterTextSize];
  std::snprintf(caption, sizeof caption, "%s", gContext.filterTexts[kFilterTitleText]);
  if (!caption[0]) LoadStringA(gModule, IDS_MESSAGE_CAPTION, caption, sizeof caption);
  va_list args;
  va_start(args, format);
  const int answer = ShowFormattedV(MB_ICONINFORMATION, caption, format, args);
  va_end(args);
  return answer;
}

int ShowError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = ShowFormattedV(MB_ICONERROR, "Error", format, args);
  va_end(args);
  return answer;
}
