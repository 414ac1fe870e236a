// The start, continue and finish selectors: the filtering run over the
// host's image.
#pragma once

void DoStart();
void DoContinue();
void DoFinish();
