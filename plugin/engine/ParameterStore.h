// Creation of the parameter block in the host's parameters handle.
#pragma once

// Creates the block with its defaults when the handle is empty; sets the
// call's result to -108 when memory runs out.
void EnsureParameterBlock();
