/*
 * Turns a plug-in's 16-bit result code into a verdict: go on, stop without a message, or show an
 * error. Success, cancellation and positive codes are decided first; other codes are looked up in
 * a table that pairs each with a string id and a built-in text.
 */
#include "PluginResult.h"

#include "FilterInterface.h"
#include "PluginResultTexts.h"

namespace {

struct TKnownCode {
  std::int16_t Code;
  unsigned StringId;
  const char* Text;
};

// A new code needs a row here and its id and text in PluginResultTexts.h. The search stops at the
// first match, so a code listed twice would show its first message.
constexpr TKnownCode KnownCodes[] = {
    {readErr, IDS_PLUGIN_READ_ERR, TXT_PLUGIN_READ_ERR},
    {writErr, IDS_PLUGIN_WRITE_ERR, TXT_PLUGIN_WRITE_ERR},
    {openErr, IDS_PLUGIN_OPEN_ERR, TXT_PLUGIN_OPEN_ERR},
    {dskFulErr, IDS_PLUGIN_DISK_FULL, TXT_PLUGIN_DISK_FULL},
    {ioErr, IDS_PLUGIN_IO_ERR, TXT_PLUGIN_IO_ERR},
    {eofErr, IDS_PLUGIN_EOF_ERR, TXT_PLUGIN_EOF_ERR},
    {fnfErr, IDS_PLUGIN_FNF_ERR, TXT_PLUGIN_FNF_ERR},
    {fLckdErr, IDS_PLUGIN_FILE_LOCKED, TXT_PLUGIN_FILE_LOCKED},
    {vLckdErr, IDS_PLUGIN_VOLUME_LOCKED, TXT_PLUGIN_VOLUME_LOCKED},
    {paramErr, IDS_PLUGIN_PARAM_ERR, TXT_PLUGIN_PARAM_ERR},
    {memFullErr, IDS_PLUGIN_MEM_FULL, TXT_PLUGIN_MEM_FULL},
    {nilHandleErr, IDS_PLUGIN_NIL_HANDLE, TXT_PLUGIN_NIL_HANDLE},
    {memWZErr, IDS_PLUGIN_FREE_BLOCK, TXT_PLUGIN_FREE_BLOCK},
    {filterBadParameters, IDS_PLUGIN_BAD_PARAMETERS, TXT_PLUGIN_BAD_PARAMETERS},
    {filterBadMode, IDS_PLUGIN_BAD_MODE, TXT_PLUGIN_BAD_MODE},
    {errPlugInHostInsufficient, IDS_PLUGIN_HOST_INSUFFICIENT, TXT_PLUGIN_HOST_INSUFFICIENT},
    {errPlugInPropertyUndefined, IDS_PLUGIN_PROPERTY_UNDEFINED, TXT_PLUGIN_PROPERTY_UNDEFINED},
};

}  // namespace

TResultVerdict ClassifyPluginResult(std::int16_t code) {
  if (code == noErr) return {TResultAction::Continue, 0, nullptr};
  // Cancelled by the user, or a failure the plug-in has already reported.
  if (code == userCanceledErr || code > 0) return {TResultAction::Cancel, 0, nullptr};
  // Positive codes have returned by now, so a row holding one would never be reached.
  for (const TKnownCode& known : KnownCodes)
    if (known.Code == code) return {TResultAction::Error, known.StringId, known.Text};
  // A code without a row still ends as an error, with the general message.
  return {TResultAction::Error, IDS_PLUGIN_UNKNOWN_ERROR, TXT_PLUGIN_UNKNOWN_ERROR};
}
