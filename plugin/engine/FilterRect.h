// One pass over the rectangle the host has just delivered; serves the final
// run and the dialog's preview passes alike.
#pragma once

void DoFilterRect();
