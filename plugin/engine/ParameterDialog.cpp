/*
 * Runs the modal parameter dialog. RunParameterDialog blocks until Close ends it, and messages
 * pass from FilterDialogProc through RunDialogHandler to HandleMessage. Values live both in the
 * control records and in gContext.ctlValue.
 */
#include "ParameterDialog.h"

#include "CallFrame.h"
#include "FilterContext.h"
#include "DialogBoundary.h"
#include "Messages.h"
#include "Module.h"
#include "ProductEvents.h"
#include "ScriptTables.h"
#include "TextCodes.h"

namespace {

// Scripted values reach the controls that record their value.
void ApplyScriptedValuesToRecordedControls(ParameterBlock& params) {
    for (int n = 0; n < kControlCount; ++n) {
        ControlRecord& c = params.controls[n];
        if (!gScript.flag[n] || !c.inUse || c.recordValue == 0) continue;
        c.value = gScript.value[n];
        // The effect reads ctlValue and not the record, so both must change together.
        gContext.ctlValue[n] = gScript.value[n];
    }
}

void Close(HWND dialog, INT_PTR answer) {
    ParameterBlock& params = *gParams;
    // Only OK records the controls for the script, while either answer ends the first-run state,
    // so set-up is not repeated.
    if (answer == IDOK) RecordControlsForScript(params);
    params.dialog.firstRun = 0;
    EndDialog(dialog, answer);
}

INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        gDialogWindow = dialog;
        // A fresh parameter block opens with the product's own settings.
        if (gParams->dialog.firstRun) DispatchProductEvent(OnSetupEvent);
        SetWindowTextA(dialog, ExpandTextCodes(gParams->dialog.titleTemplate));
        // Comes after the set-up event, whose starting values would otherwise overwrite the
        // scripted ones.
        ApplyScriptedValuesToRecordedControls(*gParams);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            Close(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        gDialogWindow = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK FilterDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return RunDialogHandler(HandleMessage, dialog, message, wParam, lParam);
}

}  // namespace

// Answers IDOK or IDCANCEL from Close, or -1 when Windows could not create the dialog.
INT_PTR RunParameterDialog(HWND owner) {
    return DialogBoxParamA(gModule, "FILTERPARAM", owner, FilterDialogProc, 0);
}
