// What a plug-in's 16-bit result code means for the run.
#pragma once

#include <cstdint>

enum class TResultAction { Continue, Cancel, Error };

struct TResultVerdict {
  TResultAction Action;
  unsigned StringId;  // string resource of the message (Error only)
  const char* Text;   // built-in message text (Error only)
};

TResultVerdict ClassifyPluginResult(std::int16_t code);
