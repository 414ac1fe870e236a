// A host of the filter interface for tests: it loads the real module with
// the system loader and drives it through ENTRYPOINT with its own
// FilterRecord, memory suites, advanceState and descriptor suites, and it
// answers every modal box or dialog the module opens while recording it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DescriptorSuites.h"
#include "ModalScript.h"
#include "ParameterBlock.h"
#include "FilterInterface.h"

// One window the module opened modally.
struct ShownWindow {
  enum Kind { MessageBox, AboutBox, ParameterDialog } kind;
  std::string caption;
  std::string text;
  HWND owner = nullptr;
  RECT bounds{};       // screen rectangle when answered
  RECT ownerClient{};  // the owner's client area on the screen at that moment
  bool closed = true;  // closed by the answer alone
};

// An image in the host's own layout: interleaved planes, top row first.
struct TestImage {
  int width = 0, height = 0, planes = 3;
  bool sixteenBit = false;
  std::vector<std::uint16_t> samples;  // 8-bit images hold 0..255

  std::uint16_t& at(int x, int y, int z) { return samples[(std::size_t(y) * width + x) * planes + z]; }
  std::uint16_t at(int x, int y, int z) const { return samples[(std::size_t(y) * width + x) * planes + z]; }
  static TestImage Random(int width, int height, int planes, bool sixteenBit, unsigned seed);
};

class TestHost {
 public:
  TestHost();
  ~TestHost();

  // Calls ENTRYPOINT; returns the result the module wrote (or the value
  // preset in resultIn when it wrote none).
  std::int16_t Call(std::int16_t selector, std::int16_t resultIn = 0x7777);
  std::int16_t CallWithRecord(std::int16_t selector, void* record, std::int16_t resultIn = 0x7777);
  // prepare, start, continue until the rectangles are empty, finish;
  // stops at the first non-zero result and returns it.
  std::int16_t Run();

  void SetImage(const TestImage& image, Rect filterRect);
  void SetImage(const TestImage& image);
  void SetDescriptor(const std::vector<std::pair<std::uint32_t, std::int32_t>>& values, std::int16_t playInfo);
  std::map<std::uint32_t, std::int32_t> WrittenDescriptor() const;
  ParameterBlock* Parameters() const;
  HWND HostWindow() const { return hostWindow_; }
  int Divisor() const;  // of the scaled picture last asked for
  // Runs the open parameter dialog until its preview has been painted and
  // nothing more is pending.
  void SettlePreview(HWND dialog) const;

  FilterRecord record{};
  AboutRecord about{};
  std::intptr_t data = 0;
  TestImage image;

  // Behaviour switches.
  int abortFromCall = -1;       // abortProc answers true from this call on (0-based)
  OSErr advanceStateError = 0;  // returned by the first advanceState
  bool deliverNullOutput = false;
  bool zeroRateOnDelivery = false;  // the host resets inputRate to 0 when delivering
  int dialogAnswer = IDOK;
  // When set, drives the parameter dialog instead of the answer above; it
  // must close the dialog itself.
  std::function<void(HWND dialog)> dialogScript;
  // How the About box is answered: a message posted to it.
  UINT aboutMessage = WM_COMMAND;
  WPARAM aboutWParam = IDOK;

  // What happened.
  int abortCalls = 0;
  int advanceCalls = 0;
  std::vector<Rect> advanceInRects;
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  std::vector<ShownWindow> shown;
  int descriptorsDisposed = 0;
  int displayCalls = 0;                         // pictures painted through displayPixels
  std::int32_t displayedMode = -1;              // of the last picture
  std::vector<std::uint8_t> displayedFirstRow;  // its first row, as the host reads it
  VRect displayedPart{};                        // the part of the (scaled) picture painted
  POINT displayedAt{};                          // where its top left went, in the dialog's client area
  std::vector<std::uint32_t> displayedPixels;   // the picture painted, 0x00RRGGBB, rows top first
  std::function<void()> onDisplay;              // called after each picture painted

  static TestHost* current;

 private:
  void DeliverBuffers();
  void TakeBackOutput();
  bool PreviewRequest() const;
  static PIBoolean PI_CDECL Abort();
  static void PI_CDECL Progress(std::int32_t done, std::int32_t total);
  static OSErr PI_CDECL AdvanceState();
  static OSErr PI_CDECL DisplayPixels(const PSPixelMap*, const VRect*, std::int32_t, std::int32_t, void*);
  void Answer(HWND window);
  void NoteForcedCloses();

  HMODULE module_ = nullptr;
  PluginEntryProc entry_ = nullptr;
  HWND hostWindow_ = nullptr;
  ModalScript answerer_{{}, [this](HWND window) { Answer(window); }};
  PlatformData platform_{};
  BufferProcs bufferProcs_{};
  HandleProcs handleProcs_{};
  PIDescriptorParameters descriptorParameters_{};
  ReadDescriptorProcs readProcs_{};
  WriteDescriptorProcs writeProcs_{};
  std::vector<std::uint8_t> inBuffer_, outBuffer_;
  Rect deliveredOut_{};
  bool deliveredForPreview_ = false;
  std::int16_t deliveredLo_ = 0, deliveredHi_ = 0;
};
