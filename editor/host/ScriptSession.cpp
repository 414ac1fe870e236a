/*
 * Carries script values to and from a plug-in as encoded global memory blocks. Begin places the
 * values to play in the parameters' descriptor, the plug-in reads and writes through tokens, and
 * End decodes whatever descriptor the parameters then hold. A token is the address of a list node:
 * it stays valid while others open and close, and is looked up in its list before use.
 */
#include "ScriptSession.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "OwnedHandles.h"
#include "PSGlobalProcs.h"

namespace {
// The plug-in disposes of descriptors through the handle suite, which frees
// global memory: descriptors are global memory blocks too.
Handle NewDescriptor(const TScriptValues& values) {
  const std::vector<std::uint8_t> bytes = EncodeDescriptorBlock(values);
  OwnedGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size()));
  const LockedGlobal<std::uint8_t> at(block.get());
  if (!at) return nullptr;
  std::memcpy(at.get(), bytes.data(), bytes.size());
  return block.release();
}

std::optional<TScriptValues> ReadDescriptor(Handle descriptor) {
  if (!descriptor) return std::nullopt;
  // GlobalSize may report more than was asked for at allocation, so the span can run past the
  // encoded values.
  const SIZE_T size = GlobalSize(descriptor);
  const LockedGlobal<const std::uint8_t> at(descriptor);
  if (!at) return std::nullopt;
  return DecodeDescriptorBlock(std::span<const std::uint8_t>(at.get(), size));
}
}  // namespace

TScriptSession::TScriptSession() { FParameters.descriptorParametersVersion = 1; }

TScriptSession::~TScriptSession() { FreeDescriptor(); }

void TScriptSession::SetProcs(const ReadDescriptorProcs& read, const WriteDescriptorProcs& write) {
  FReadProcs = read;
  FWriteProcs = write;
  // These pointers lead into this object, so the parameters must not outlive the session.
  FParameters.readDescriptorProcs = &FReadProcs;
  FParameters.writeDescriptorProcs = &FWriteProcs;
}

void TScriptSession::Begin(const TScriptValues* play) {
  FreeDescriptor();
  FReading.clear();
  FWriting.clear();
  FParameters.recordInfo = 0;
  FParameters.playInfo = play ? plugInDialogDontDisplay : plugInDialogDisplay;
  // A non-null but empty set of values still gets a descriptor and suppresses the dialog.
  if (play) {
    FParameters.descriptor = NewDescriptor(*play);
    if (!FParameters.descriptor) throw std::bad_alloc();
  }
}

std::optional<TScriptValues> TScriptSession::End() {
  std::optional<TScriptValues> recorded = ReadDescriptor(FParameters.descriptor);
  FreeDescriptor();
  FReading.clear();
  FWriting.clear();
  return recorded;
}

void TScriptSession::FreeDescriptor() {
  FreeGlobalHandle(FParameters.descriptor);
  // Cleared so that a second call, such as the destructor's after End, frees nothing.
  FParameters.descriptor = nullptr;
}

TScriptSession::TReadToken* TScriptSession::FindRead(PIReadDescriptor token) {
  for (TReadToken& t : FReading)
    if (&t == token) return &t;
  return nullptr;
}

TScriptSession::TWriteToken* TScriptSession::FindWrite(PIWriteDescriptor token) {
  for (TWriteToken& t : FWriting)
    if (&t == token) return &t;
  return nullptr;
}

PIReadDescriptor TScriptSession::OpenRead(PIDescriptorHandle descriptor) {
  std::optional<TScriptValues> values = ReadDescriptor(descriptor);
  if (!values) return nullptr;
  return &FReading.emplace_back(TReadToken{std::move(*values)});
}

bool TScriptSession::NextKey(PIReadDescriptor token, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
  TReadToken* t = FindRead(token);
  if (!t || t->Next >= t->Values.size()) return false;
  // Next moves past the item handed out, and GetInteger reads Next - 1. With two items, the second
  // call leaves Next at 2; a third returns false and GetInteger still gives item 1.
  const TScriptValue& item = t->Values[t->Next++];
  if (key) *key = item.Key;
  if (type) *type = kScriptIntegerType;
  if (flags) *flags = 0;
  return true;
}

OSErr TScriptSession::GetInteger(PIReadDescriptor token, std::int32_t* value) {
  TReadToken* t = FindRead(token);
  // Next is 0 until the first NextKey, when there is no current item to read.
  if (!t || t->Next == 0 || !value) return paramErr;
  *value = t->Values[t->Next - 1].Value;
  return noErr;
}

OSErr TScriptSession::CloseRead(PIReadDescriptor token) {
  const auto before = FReading.size();
  FReading.remove_if([token](const TReadToken& t) { return &t == token; });
  return FReading.size() < before ? noErr : paramErr;
}

PIWriteDescriptor TScriptSession::OpenWrite() { return &FWriting.emplace_back(); }

OSErr TScriptSession::PutInteger(PIWriteDescriptor token, DescriptorKeyID key, std::int32_t value) {
  TWriteToken* t = FindWrite(token);
  if (!t) return paramErr;
  // Appended without a search, so a repeated key is kept twice, in writing order.
  t->Values.push_back({key, value});
  return noErr;
}

OSErr TScriptSession::CloseWrite(PIWriteDescriptor token, PIDescriptorHandle* descriptor) {
  TWriteToken* t = FindWrite(token);
  if (!t || !descriptor) return paramErr;
  *descriptor = NewDescriptor(t->Values);
  // The token ends even when no descriptor could be made, so a caller told memFullErr cannot retry
  // with it.
  FWriting.remove_if([token](const TWriteToken& w) { return &w == token; });
  return *descriptor ? noErr : memFullErr;
}
