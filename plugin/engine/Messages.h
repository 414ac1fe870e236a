// The module's message boxes: string-table texts and printf-style texts,
// all task-modal, owned by the parameter dialog while it shows a preview.
#pragma once

#include <windows.h>

int ReportResourceError(int stringId);
int ShowFormattedMessage(UINT flags, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int ShowInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ShowError(const char* format, ...) __attribute__((format(printf, 1, 2)));
