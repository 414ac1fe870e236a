// Scripting descriptor suites of the filter interface, as far as the host and
// the module use them (32-bit integers under four-character keys). The records
// follow the published layout; the suites' other routines are kept as opaque
// slots so later members stay at their published offsets.
#pragma once

#include "FilterInterface.h"

extern "C" {

using PIDescriptorHandle = Handle;
using PIReadDescriptor = void*;
using PIWriteDescriptor = void*;
using DescriptorKeyID = std::uint32_t;
using DescType = std::uint32_t;
using DescriptorKeyIDArray = DescriptorKeyID*;
using OpaqueDescriptorProc = void(PI_CDECL*)(void);

// playInfo values.
enum : std::int16_t {
  plugInDialogDontDisplay = 0,
  plugInDialogDisplay = 1,
  plugInDialogSilent = 2,
};

using OpenReadDescriptorProc = PIReadDescriptor(PI_CDECL*)(PIDescriptorHandle, DescriptorKeyIDArray);
using CloseReadDescriptorProc = OSErr(PI_CDECL*)(PIReadDescriptor);
using GetKeyProc = PIBoolean(PI_CDECL*)(PIReadDescriptor, DescriptorKeyID* key, DescType* type, std::int32_t* flags);
using GetIntegerProc = OSErr(PI_CDECL*)(PIReadDescriptor, std::int32_t* value);

using OpenWriteDescriptorProc = PIWriteDescriptor(PI_CDECL*)(void);
using CloseWriteDescriptorProc = OSErr(PI_CDECL*)(PIWriteDescriptor, PIDescriptorHandle* descriptor);
using PutIntegerProc = OSErr(PI_CDECL*)(PIWriteDescriptor, DescriptorKeyID key, std::int32_t value);

struct ReadDescriptorProcs {
  std::int16_t readDescriptorProcsVersion;
  std::int16_t numReadDescriptorProcs;
  OpenReadDescriptorProc openReadDescriptorProc;
  CloseReadDescriptorProc closeReadDescriptorProc;
  GetKeyProc getKeyProc;
  GetIntegerProc getIntegerProc;
  // float, unit float, boolean, text, alias, enumerated, class, simple
  // reference, object, count, string, pinned integer, pinned float,
  // pinned unit float
  OpaqueDescriptorProc otherProcs[14];
};

struct WriteDescriptorProcs {
  std::int16_t writeDescriptorProcsVersion;
  std::int16_t numWriteDescriptorProcs;
  OpenWriteDescriptorProc openWriteDescriptorProc;
  CloseWriteDescriptorProc closeWriteDescriptorProc;
  PutIntegerProc putIntegerProc;
  // float, unit float, boolean, text, alias, enumerated, class, simple
  // reference, object, count, string, scoped class, scoped object
  OpaqueDescriptorProc otherProcs[13];
};

struct PIDescriptorParameters {
  std::int16_t descriptorParametersVersion;
  std::int16_t playInfo;
  std::int16_t recordInfo;
  PIDescriptorHandle descriptor;
  WriteDescriptorProcs* writeDescriptorProcs;
  ReadDescriptorProcs* readDescriptorProcs;
};

}  // extern "C"

#if PI_LAYOUT32
static_assert(sizeof(PIDescriptorParameters) == 20);
static_assert(offsetof(PIDescriptorParameters, playInfo) == 2);
static_assert(offsetof(PIDescriptorParameters, recordInfo) == 4);
static_assert(offsetof(PIDescriptorParameters, descriptor) == 8);
static_assert(offsetof(PIDescriptorParameters, writeDescriptorProcs) == 12);
static_assert(offsetof(PIDescriptorParameters, readDescriptorProcs) == 16);
static_assert(offsetof(ReadDescriptorProcs, openReadDescriptorProc) == 4);
static_assert(offsetof(ReadDescriptorProcs, getIntegerProc) == 16);
static_assert(sizeof(ReadDescriptorProcs) == 76);
static_assert(offsetof(WriteDescriptorProcs, putIntegerProc) == 12);
static_assert(sizeof(WriteDescriptorProcs) == 68);
#endif
