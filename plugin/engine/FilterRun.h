// The start, continue and finish selectors: the filtering run over the
// host's image.
#pragma once

void DoStart();
void DoContinue();
void DoFinish();

// Filters the rectangle the host has just delivered; serves the final run
// and the dialog's preview passes.
void DoFilterRect();
