#include "DialogWindow.h"

HWND gDialogWindow;
DialogState gDialog;
