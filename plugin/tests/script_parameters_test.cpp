// The show-dialog decision and the descriptor exchange, against a scripted
// descriptor suite in memory.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DescriptorSuites.h"
#include "ScriptParameters.h"
#include "ScriptTables.h"

namespace {

using Values = std::vector<std::pair<std::uint32_t, std::int32_t>>;

// Reads four characters, so the literal must have at least that many.
constexpr std::uint32_t Key(const char* k) { return FourCC(k[0], k[1], k[2], k[3]); }

// The suite's state: what the descriptor holds and what happened to it.
struct Suite {
  Values values;
  // The read position in `values`. GetKey looks at it and GetInteger moves it on.
  std::size_t next = 0;
  bool refuseOpen = false;
  // Index of the value whose reading fails; -1 matches no index.
  int failIntegerAt = -1;
  int closed = 0, disposed = 0;
  Values written;
};
// Global because the suite's procedures are plain functions with no argument for test state.
Suite gSuite;
// Its address serves as a non-null read or write descriptor; nothing is stored in it.
int gToken;

PIReadDescriptor OpenRead(PIDescriptorHandle, DescriptorKeyIDArray keys) {
  EXPECT_EQ(keys[0], Key("ctl0"));
  // A zero must end the key list after three keys.
  EXPECT_EQ(keys[3], 0u);
  gSuite.next = 0;
  return gSuite.refuseOpen ? nullptr : &gToken;
}
OSErr CloseRead(PIReadDescriptor) {
  ++gSuite.closed;
  return noErr;
}
// Reports the key at the read position without moving on, so a reader has to fetch the integer of
// an unknown key as well, or it would meet the same key again. Type and flags are left unset.
PIBoolean GetKey(PIReadDescriptor, DescriptorKeyID* key, DescType*, std::int32_t*) {
  if (gSuite.next >= gSuite.values.size()) return 0;
  *key = gSuite.values[gSuite.next].first;
  return 1;
}
OSErr GetInteger(PIReadDescriptor, std::int32_t* value) {
  // The position stays put on failure, so a reader that carried on would get the same key and the
  // same error without end.
  if (int(gSuite.next) == gSuite.failIntegerAt) return paramErr;
  *value = gSuite.values[gSuite.next++].second;
  return noErr;
}
PIWriteDescriptor OpenWrite() { return &gToken; }
OSErr CloseWrite(PIWriteDescriptor, PIDescriptorHandle* descriptor) {
  *descriptor = &gSuite.written;
  return noErr;
}
OSErr PutInteger(PIWriteDescriptor, DescriptorKeyID key, std::int32_t value) {
  gSuite.written.emplace_back(key, value);
  return noErr;
}
void Dispose(Handle) { ++gSuite.disposed; }

// A filter record wired to the scripted suites. It holds pointers to its own members, so a copy
// would still refer to the original.
struct Host {
  FilterRecord record{};
  PIDescriptorParameters parameters{};
  ReadDescriptorProcs read{};
  WriteDescriptorProcs write{};
  HandleProcs handles{};
  int descriptor = 0;

  Host() {
    // Clears what an earlier test left behind; a test must therefore script gSuite after it
    // constructs its Host.
    gSuite = Suite{};
    read.openReadDescriptorProc = OpenRead;
    read.closeReadDescriptorProc = CloseRead;
    read.getKeyProc = GetKey;
    read.getIntegerProc = GetInteger;
    write.openWriteDescriptorProc = OpenWrite;
    write.closeWriteDescriptorProc = CloseWrite;
    write.putIntegerProc = PutInteger;
    handles.disposeProc = Dispose;
    parameters.readDescriptorProcs = &read;
    parameters.writeDescriptorProcs = &write;
    record.descriptorParameters = &parameters;
    record.handleProcs = &handles;
    record.hostSig = Key("WBHQ");
  }
};

// `query` is the stored flag handed to the reader and `show` the decision expected from it.
struct DecisionCase {
  const char* name;
  bool suites, descriptor, refuseOpen;
  std::int16_t playInfo;
  std::uint32_t hostSig;
  std::int16_t query;
  bool show;
};

// Without the read suite or a descriptor the low byte of the stored flag decides, so 0x100 counts
// as clear. With both, playInfo decides: 1 shows the dialog, 0 and 2 do not, even if the
// descriptor cannot be opened. For host signature 0 the expected meaning of playInfo is reversed:
// 0 shows and 1 hides.
TEST(ScriptParameters, ShowDialogDecision) {
  const DecisionCase cases[] = {
      {"no suites: the stored flag", false, true, false, 0, Key("WBHQ"), 1, true},
      {"no suites, flag clear", false, true, false, 1, Key("WBHQ"), 0, false},
      {"no descriptor: the stored flag", true, false, false, 1, Key("WBHQ"), 0, false},
      {"descriptor, play without dialog", true, true, false, 0, Key("WBHQ"), 1, false},
      {"descriptor, display", true, true, false, 1, Key("WBHQ"), 0, true},
      {"descriptor, silent", true, true, false, 2, Key("WBHQ"), 1, false},
      {"refused open still follows playInfo", true, true, true, 1, Key("WBHQ"), 0, true},
      {"host signature 0, play without dialog", true, false, false, 0, 0, 0, true},
      {"host signature 0, display", true, true, false, 1, 0, 1, false},
      {"only the low byte of the flag counts", false, false, false, 0, Key("WBHQ"), 0x100, false},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    if (!c.suites) host.parameters.readDescriptorProcs = nullptr;
    host.parameters.descriptor = c.descriptor ? &host.descriptor : nullptr;
    host.parameters.playInfo = c.playInfo;
    host.record.hostSig = c.hostSig;
    gSuite.refuseOpen = c.refuseOpen;
    ClearScriptTables();
    // Starts as the opposite of the expected answer, so a reader that leaves it untouched fails.
    bool show = !c.show;
    ReadScriptParameters(host.record, c.query, show);
    EXPECT_EQ(show, c.show);
  }
}

TEST(ScriptParameters, ReadsKnownKeysAndDisposesTheDescriptor) {
  Host host;
  host.parameters.descriptor = &host.descriptor;
  // The digits of a key are the table index. "0300" and "ctl0" must be passed over without ending
  // the loop or being counted, which leaves two values.
  gSuite.values = {{Key("0002"), 60}, {Key("0300"), 1}, {Key("0003"), 5}, {Key("ctl0"), 8}};
  ClearScriptTables();
  bool show = true;
  EXPECT_EQ(ReadScriptParameters(host.record, 1, show), noErr);
  EXPECT_EQ(gScript.count, 2);
  EXPECT_EQ(gScript.value[2], 60);
  EXPECT_EQ(gScript.value[3], 5);
  EXPECT_EQ(gScript.flag[0], 0);
  EXPECT_EQ(gSuite.closed, 1);
  EXPECT_EQ(gSuite.disposed, 1);
  // The reader disposes of the descriptor it consumed and clears the pointer, so the host is not
  // left with a stale handle.
  EXPECT_EQ(host.parameters.descriptor, nullptr);
}

TEST(ScriptParameters, FailingIntegerEndsTheKeyLoopKeepingEarlierValues) {
  Host host;
  host.parameters.descriptor = &host.descriptor;
  gSuite.values = {{Key("0002"), 60}, {Key("0003"), 5}, {Key("0004"), 6}};
  // The second integer fails: "0002" is already stored, "0004" is never reached, and the
  // descriptor must still be closed.
  gSuite.failIntegerAt = 1;
  ClearScriptTables();
  bool show = false;
  ReadScriptParameters(host.record, 1, show);
  EXPECT_EQ(gScript.count, 1);
  EXPECT_EQ(gScript.value[2], 60);
  EXPECT_EQ(gScript.flag[4], 0);
  EXPECT_EQ(gSuite.closed, 1);
}

TEST(ScriptParameters, IncompleteSuiteIsSkipped) {
  Host host;
  host.parameters.descriptor = &host.descriptor;
  // One missing procedure counts as no suite at all: the stored flag decides and the descriptor
  // stays with the host, neither read nor disposed of.
  host.read.getIntegerProc = nullptr;
  gSuite.values = {{Key("0002"), 60}};
  ClearScriptTables();
  bool show = false;
  ReadScriptParameters(host.record, 1, show);
  EXPECT_TRUE(show);
  EXPECT_EQ(gScript.count, 0);
  EXPECT_EQ(host.parameters.descriptor, &host.descriptor);
}

TEST(ScriptParameters, WritesRecordedValuesUnderTheirKeys) {
  Host host;
  int old = 0;
  host.parameters.descriptor = &old;
  host.parameters.recordInfo = 1;
  ClearScriptTables();
  // The flags select what is written, and the index becomes a key of four decimal digits, so 255
  // goes out as "0255".
  gScript.flag[2] = gScript.flag[255] = 1;
  gScript.value[2] = 60;
  gScript.value[255] = -4;
  WriteScriptParameters(host.record);
  EXPECT_EQ(gSuite.written, (Values{{Key("0002"), 60}, {Key("0255"), -4}}));
  EXPECT_EQ(gSuite.disposed, 1);
  // The new descriptor replaces the old one, which is disposed of once, and recordInfo is reset to
  // 0.
  EXPECT_EQ(host.parameters.descriptor, &gSuite.written);
  EXPECT_EQ(host.parameters.recordInfo, 0);
}

}  // namespace
