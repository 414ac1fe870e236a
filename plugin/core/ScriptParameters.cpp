/*
 * Moves control values between gScript and the host's scripting descriptor. Reading consumes the
 * host's descriptor and settles whether the dialog appears; writing builds a new descriptor from
 * the flagged entries. Either direction does nothing with the descriptor when its suite is missing
 * or incomplete.
 */
#include "ScriptParameters.h"

#include "DescriptorSuites.h"
#include "ScriptTables.h"

namespace {

// A suite without one of the routines this module calls counts as missing.
bool Complete(const ReadDescriptorProcs* p) {
  return p && p->openReadDescriptorProc && p->closeReadDescriptorProc && p->getKeyProc && p->getIntegerProc;
}

bool Complete(const WriteDescriptorProcs* p) {
  return p && p->openWriteDescriptorProc && p->closeWriteDescriptorProc && p->putIntegerProc;
}

}  // namespace

OSErr ReadScriptParameters(FilterRecord& record, std::int16_t queryForParameters, bool& showDialog) {
  // This is the answer for hosts without a usable read suite; later steps may replace it.
  showDialog = (queryForParameters & 0xFF) != 0;
  PIDescriptorParameters* params = record.descriptorParameters;
  if (!params || !Complete(params->readDescriptorProcs)) return noErr;
  OSErr err = noErr;
  if (params->descriptor) {
    const ReadDescriptorProcs& procs = *params->readDescriptorProcs;
    // The list of expected keys ends with a zero.
    DescriptorKeyID expected[] = {FourCC('c', 't', 'l', '0'), FourCC('c', 't', 'l', '1'), FourCC('c', 't', 'l', '2'),
                                  0};
    if (PIReadDescriptor token = procs.openReadDescriptorProc(params->descriptor, expected)) {
      DescriptorKeyID key = 0;
      DescType type = 0;
      std::int32_t flags = 0;
      while (err == noErr && procs.getKeyProc(token, &key, &type, &flags)) {
        std::int32_t value = 0;
        err = procs.getIntegerProc(token, &value);
        // Keys that name no control yield -1 and are skipped, though their value has already been
        // read.
        const int n = ControlForScriptKey(key);
        if (err == noErr && n >= 0) {
          // Entries are added to what gScript already holds, since nothing here clears it.
          gScript.value[n] = value;
          gScript.flag[n] = 1;
          ++gScript.count;
        }
      }
      // The caller receives the close call's result, whatever the loop left in err.
      err = procs.closeReadDescriptorProc(token);
      if (record.handleProcs && record.handleProcs->disposeProc) record.handleProcs->disposeProc(params->descriptor);
      // Clearing the pointer keeps the disposed handle from being used again.
      params->descriptor = nullptr;
    }
    // Once a descriptor was supplied, the host's play setting overrides queryForParameters.
    showDialog = params->playInfo == plugInDialogDisplay;
  }
  // A zero host signature reverses the test, and does so even when no descriptor was supplied.
  if (record.hostSig == 0) showDialog = params->playInfo != plugInDialogDisplay;
  return err;
}

void WriteScriptParameters(FilterRecord& record) {
  PIDescriptorParameters* params = record.descriptorParameters;
  if (!params || !Complete(params->writeDescriptorProcs)) return;
  const WriteDescriptorProcs& procs = *params->writeDescriptorProcs;
  PIWriteDescriptor token = procs.openWriteDescriptorProc();
  if (!token) return;
  for (int n = 0; n < kControlCount; ++n)
    if (gScript.flag[n]) procs.putIntegerProc(token, ScriptKeyForControl(n), gScript.value[n]);
  // The old handle must go before the close call stores the new one in the same field; afterwards,
  // this would dispose the new descriptor.
  if (params->descriptor && record.handleProcs && record.handleProcs->disposeProc)
    record.handleProcs->disposeProc(params->descriptor);
  params->descriptor = nullptr;
  procs.closeWriteDescriptorProc(token, &params->descriptor);
  params->recordInfo = 0;
}
