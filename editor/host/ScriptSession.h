// The host's side of the scripting descriptor suites for one run: the
// descriptor a run plays back, the one the plug-in records at its end, and the
// read and write tokens the plug-in holds meanwhile.
#pragma once

#include <list>
#include <optional>

#include "DescriptorSuites.h"
#include "ScriptValues.h"

class TScriptSession {
 public:
  TScriptSession();
  ~TScriptSession();
  TScriptSession(const TScriptSession&) = delete;
  TScriptSession& operator=(const TScriptSession&) = delete;

  // Before a run: with values, the plug-in gets them as its descriptor and is
  // asked to run without its dialog; without, it shows its dialog as usual.
  // Throws std::bad_alloc when no memory is left for the descriptor.
  void Begin(const TScriptValues* play);
  PIDescriptorParameters* Parameters() { return &FParameters; }
  // After a run: what the plug-in recorded (nullopt when it recorded nothing
  // readable); frees the descriptor and any token the plug-in left open.
  std::optional<TScriptValues> End();

  // The suites' routines, for the host's plain C entry points.
  PIReadDescriptor OpenRead(PIDescriptorHandle descriptor);
  bool NextKey(PIReadDescriptor token, DescriptorKeyID* key, DescType* type, std::int32_t* flags);
  OSErr GetInteger(PIReadDescriptor token, std::int32_t* value);
  OSErr CloseRead(PIReadDescriptor token);
  PIWriteDescriptor OpenWrite();
  OSErr PutInteger(PIWriteDescriptor token, DescriptorKeyID key, std::int32_t value);
  OSErr CloseWrite(PIWriteDescriptor token, PIDescriptorHandle* descriptor);

  // The plain C routines the plug-in is offered.
  void SetProcs(const ReadDescriptorProcs& read, const WriteDescriptorProcs& write);

 private:
  struct TReadToken {
    TScriptValues Values;
    std::size_t Next = 0;  // the item after the current one
  };
  struct TWriteToken {
    TScriptValues Values;
  };
  TReadToken* FindRead(PIReadDescriptor token);
  TWriteToken* FindWrite(PIWriteDescriptor token);
  void FreeDescriptor();

  PIDescriptorParameters FParameters{};
  ReadDescriptorProcs FReadProcs{};
  WriteDescriptorProcs FWriteProcs{};
  std::list<TReadToken> FReading;
  std::list<TWriteToken> FWriting;
};
