/*
 * Holds the one instance of the dialog's run-time state, zero at load.
 */
#include "DialogWindow.h"

DialogState gDialog;
