// Reading and writing the recorded control values through the host's
// scripting descriptor suites.
#pragma once

#include "FilterInterface.h"

// Fills the scripting tables from the host's descriptor and decides whether
// the dialog is shown; returns the descriptor suite's result.
OSErr ReadScriptParameters(FilterRecord& record, std::int16_t queryForParameters, bool& showDialog);

// Writes the recorded values into a new descriptor handed to the host.
void WriteScriptParameters(FilterRecord& record);
