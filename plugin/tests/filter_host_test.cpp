// Drives the real module through ENTRYPOINT as a host of the filter
// interface would, and checks what it does to the host's image, record,
// data slot and scripting descriptor.
#include <gtest/gtest.h>

#include <cstring>

#include "CallFrame.h"
#include "TestHost.h"

namespace {

// Reads exactly four characters, so a shorter literal must not be passed. The digits match a
// control slot: the value played under "0002" is read back from controls[2] further down.
constexpr std::uint32_t Key(const char* k) { return FourCC(k[0], k[1], k[2], k[3]); }

// Integer arithmetic that drops the fraction, so the expected image matches only if the effect
// rounds down too. Strength 25 on 7 gives 75 * 7 / 100 = 5.
std::int32_t Darkened(std::int32_t strength, std::int32_t v) { return (100 - strength) * v / 100; }

// The image the effect must produce: planes 0 to 2 of odd bands darkened,
// bands counted from the top of the filter rectangle.
TestImage Expected(const TestImage& input, Rect filter, int strength, int thickness) {
  // Starting from a copy keeps everything the loops skip: even bands, pixels outside the filter
  // rectangle and a fourth plane.
  TestImage out = input;
  // Strength 0 leaves the picture as it is, and a negative strength, which would brighten in the
  // formula, counts the same.
  if (strength <= 0) return out;
  for (int y = filter.top; y < filter.bottom; ++y) {
    // Thickness must not be 0 here. With top 0 and thickness 5, rows 0 to 4 are band 0 and stay,
    // and rows 5 to 9 are band 1 and get darker. With top 3 and thickness 2, rows 5 and 6 are the
    // first dark ones.
    if (((y - filter.top) / thickness) % 2 != 1) continue;
    for (int x = filter.left; x < filter.right; ++x)
      for (int z = 0; z < 3 && z < input.planes; ++z)
        out.at(x, y, z) = std::uint16_t(Darkened(strength, input.at(x, y, z)));
  }
  return out;
}

// GetModuleHandleA neither loads the module nor holds it, so this works only while the module is
// already loaded. The buffer starts empty, so an id that is not found yields an empty string.
std::string StringOf(int id) {
  char text[256] = "";
  LoadStringA(GetModuleHandleA("qv-rivelstrandfree.8bf"), id, text, sizeof text);
  return text;
}

// Holds just the two values the effect uses, under the keys the module also writes back after a
// run.
std::vector<std::pair<std::uint32_t, std::int32_t>> Script(int strength, int thickness) {
  return {{Key("0002"), strength}, {Key("0003"), thickness}};
}

TEST(ScriptedRun, DarkensEveryOtherBandWithoutDialogAndRecordsTheValues) {
  TestHost host;
  // 23 rows do not divide evenly by thickness 5: bands 0 to 3 fill rows 0 to 19, and the last,
  // undarkened band has only rows 20 to 22.
  const TestImage input = TestImage::Random(9, 23, 3, false, 7);
  host.SetImage(input);
  // The key "0300" belongs to neither slider. It checks that a played key the effect does not use
  // is missing from the descriptor written afterwards.
  host.SetDescriptor({{Key("0002"), 60}, {Key("0003"), 5}, {Key("0300"), 9}}, plugInDialogDontDisplay);
  // On its own this selector makes the next start open the dialog, as the Dialog tests show. Here
  // the play info has to win over it.
  ASSERT_EQ(host.Call(filterSelectorParameters), 0);
  ASSERT_EQ(host.Run(), 0);

  EXPECT_TRUE(host.shown.empty());
  // An ASSERT, because the next two lines index the recorded rectangles and need both entries.
  ASSERT_EQ(host.advanceCalls, 2);
  EXPECT_EQ(host.advanceInRects[0].bottom, 23);
  EXPECT_EQ(host.advanceInRects[1].bottom, 0);  // the second request is empty
  EXPECT_EQ(host.image.samples, Expected(input, host.record.filterRect, 60, 5).samples);
  const auto written = host.WrittenDescriptor();
  EXPECT_EQ(written, (std::map<std::uint32_t, std::int32_t>{{Key("0002"), 60}, {Key("0003"), 5}}));
  EXPECT_EQ(host.descriptorsDisposed, 1);  // the played descriptor
  EXPECT_EQ(host.Parameters()->controls[2].value, 60);
  EXPECT_EQ(host.Parameters()->controls[3].value, 5);
  // progress reported per row, then reset after the pass
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  // The row index is reported, not the number of rows done, so the pairs run from (0, 23) to (22,
  // 23) and never reach 23 of 23.
  for (int row = 0; row < 23; ++row) progress.emplace_back(row, 23);
  progress.emplace_back(0, 100);
  EXPECT_EQ(host.progress, progress);
  EXPECT_STREQ(host.Parameters()->controls[43].imageName, "progress0.bmp");
}

struct ImageCase {
  const char* name;
  int planes;
  bool sixteenBit;
  // The PSP9 row runs a 16-bit image under another host signature and expects the same arithmetic
  // as the others.
  std::uint32_t hostSig;
  int strength, thickness;
  Rect filter;  // empty: the whole image
};

TEST(ScriptedRun, ImageKindsStrengthsAndThicknesses) {
  const ImageCase cases[] = {
      {"8-bit RGB", 3, false, Key("WBHQ"), 25, 2, {}},
      {"8-bit RGB with transparency", 4, false, Key("WBHQ"), 50, 3, {}},
      {"16-bit RGB", 3, true, Key("WBHQ"), 25, 2, {}},
      {"16-bit RGB, PSP9 host", 3, true, Key("PSP9"), 25, 1, {}},
      {"16-bit RGB with transparency", 4, true, Key("WBHQ"), 75, 4, {}},
      {"strength 0", 3, false, Key("WBHQ"), 0, 2, {}},
      {"strength 100", 3, false, Key("WBHQ"), 100, 2, {}},
      {"thickness 1", 3, false, Key("WBHQ"), 40, 1, {}},
      {"filter rectangle inside the image", 3, false, Key("WBHQ"), 30, 2, {3, 2, 11, 9}},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    TestImage input = TestImage::Random(10, 14, c.planes, c.sixteenBit, 11);
    // Row 2 lies in band 1 when the thickness is 2, so this sample gets darkened. In the PSP9 case
    // the thickness is 1, which puts row 2 in band 2 and leaves it alone.
    if (c.sixteenBit) input.at(0, 2, 0) = 32768;  // the top of the 16-bit range
    // A bottom of 0 marks a case without a rectangle of its own, so a case's own rectangle must
    // end below row 0.
    if (c.filter.bottom)
      host.SetImage(input, c.filter);
    else
      host.SetImage(input);
    host.record.hostSig = c.hostSig;
    host.SetDescriptor(Script(c.strength, c.thickness), plugInDialogDontDisplay);
    ASSERT_EQ(host.Run(), 0);
    // The count holds for strength 0 as well: the module still asks for the whole rectangle and
    // then sends the empty request, although no sample changes.
    EXPECT_EQ(host.advanceCalls, 2);
    EXPECT_EQ(host.image.samples, Expected(input, host.record.filterRect, c.strength, c.thickness).samples);
    // Only the plain 16-bit case meets all three conditions. The literal checks the result without
    // going through Darkened: 75 * 32768 / 100 = 24576.
    if (c.sixteenBit && c.strength == 25 && c.thickness == 2) {
      EXPECT_EQ(host.image.at(0, 2, 0), 24576);
    }
  }
}

TEST(FilteringRun, SixteenBitRequestsTwoBytesPerSample) {
  TestHost host;
  host.SetImage(TestImage::Random(5, 4, 3, true, 3));
  host.SetDescriptor(Script(25, 2), plugInDialogDontDisplay);
  ASSERT_EQ(host.Run(), 0);
  // Three interleaved planes of two bytes each make the step from one pixel to the next 6 bytes.
  EXPECT_EQ(host.record.inColumnBytes, 6);
}

struct FailureCase {
  const char* name;
  // With 0 the run stops before any advanceState call, with 1 it gets one request through first,
  // and -1 keeps aborting out of the case that tests the error.
  int abortFromCall;
  OSErr advanceError;
  std::int16_t expectedResult;
  int expectedAdvanceCalls;
};

TEST(FilteringRun, AbortsAndFailuresLeaveTheImageAlone) {
  const FailureCase cases[] = {
      {"abort before the request", 0, 0, userCanceledErr, 0},
      {"abort during the copy", 1, 0, userCanceledErr, 1},
      {"failing advanceState", -1, memFullErr, memFullErr, 1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    const TestImage input = host.image;
    // One-row bands at strength 50 would halve every odd row, so a run that went through in spite
    // of the failure would show up in the samples.
    host.SetDescriptor(Script(50, 1), plugInDialogDontDisplay);
    host.abortFromCall = c.abortFromCall;
    host.advanceStateError = c.advanceError;
    // Prepare and start are called one by one because the value under test is what start itself
    // answers.
    ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
    EXPECT_EQ(host.Call(filterSelectorStart), c.expectedResult);
    EXPECT_EQ(host.advanceCalls, c.expectedAdvanceCalls);
    EXPECT_EQ(host.image.samples, input.samples);
    EXPECT_TRUE(host.shown.empty());
  }
}

TEST(FilteringRun, ContinueAbortAnswersOneAndEmptiesTheRectangles) {
  TestHost host;
  // Both rectangles begin as one row of five columns, so the zeros checked below must come from
  // the continue call.
  host.record.inRect = host.record.outRect = Rect{0, 0, 1, 5};
  host.abortFromCall = 0;
  // An abort answers 1 here, while an abort during start answers userCanceledErr.
  EXPECT_EQ(host.Call(filterSelectorContinue), 1);
  EXPECT_EQ(host.record.inRect.bottom, 0);
  EXPECT_EQ(host.record.outRect.right, 0);
}

TEST(FilteringRun, NullOutputIsReportedAndSkipped) {
  TestHost host;
  const TestImage input = host.image;
  host.SetDescriptor(Script(50, 1), plugInDialogDontDisplay);
  host.deliverNullOutput = true;
  // The missing output buffer is not an error for the host: the run ends with 0 and the closing
  // empty request is still made.
  EXPECT_EQ(host.Run(), 0);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].text, "Unexpected NULL outData, count = 1");
  EXPECT_EQ(host.shown[0].caption, "Rivelstrand Free");
  EXPECT_EQ(host.advanceCalls, 2);
  EXPECT_EQ(host.image.samples, input.samples);
}

TEST(FilteringRun, HostWithoutAdvanceStateIsWalkedRowByRowWithoutEffect) {
  TestHost host;
  host.SetImage(TestImage::Random(6, 3, 3, false, 5));
  const TestImage input = host.image;
  host.record.advanceState = nullptr;
  host.SetDescriptor(Script(50, 1), plugInDialogDontDisplay);
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
  ASSERT_EQ(host.Call(filterSelectorStart), 0);
  std::vector<int> rows;
  // This is the host's side of the older protocol: it keeps calling continue until the module
  // hands back an empty input rectangle. The failing ASSERT inside also ends the loop.
  while (host.record.inRect.bottom > host.record.inRect.top) {
    rows.push_back(host.record.inRect.top);
    EXPECT_EQ(host.record.inRect.bottom, host.record.inRect.top + 1);
    EXPECT_EQ(host.record.outRect.top, host.record.inRect.top);
    // Planes are numbered from 0 and the upper bound is included, so 2 stands for all three
    // planes.
    EXPECT_EQ(host.record.inHiPlane, 2);
    ASSERT_EQ(host.Call(filterSelectorContinue), 0);
  }
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(host.image.samples, input.samples);
  // reported at start and at every continue call
  ASSERT_EQ(host.shown.size(), 4u);
  for (const ShownWindow& w : host.shown) EXPECT_EQ(w.text, StringOf(16996));
}

TEST(Dialog, ParametersThenStartShowsTheDialogOnce) {
  TestHost host;
  host.record.descriptorParameters = nullptr;  // a host without scripting
  ASSERT_EQ(host.Call(filterSelectorParameters), 0);
  ASSERT_EQ(host.Run(), 0);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, ShownWindow::ParameterDialog);
  EXPECT_EQ(host.shown[0].owner, host.HostWindow());
  // the dialog's preview request, then the whole rectangle and the empty request
  ASSERT_EQ(host.advanceCalls, 3);
  EXPECT_EQ(host.advanceInRects[1].bottom, host.record.filterRect.bottom);
  EXPECT_EQ(host.advanceInRects[2].bottom, 0);
  // Accepting the dialog clears the flag, which is why the second run below goes straight to the
  // filtering.
  EXPECT_EQ(host.Parameters()->queryForParameters, 0);

  // Only the request counter is reset. The list of shown windows keeps its one entry, so a second
  // dialog would raise its size to 2.
  host.advanceCalls = 0;
  ASSERT_EQ(host.Run(), 0);
  EXPECT_EQ(host.shown.size(), 1u);  // no second dialog
  EXPECT_EQ(host.advanceCalls, 2);
}

// No descriptor is played, so what gets written shows the dialog's own opening values, strength 25
// and thickness 2.
TEST(Dialog, OkRecordsEveryControlMarkedForRecording) {
  TestHost host;
  ASSERT_EQ(host.Call(filterSelectorParameters), 0);
  ASSERT_EQ(host.Run(), 0);
  ASSERT_EQ(host.shown.size(), 1u);
  // The product's two sliders with the values the dialog opened with, its
  // progress picture and web button, its zoom buttons and list (the whole small image at 100 %), and OK and
  // Cancel; the template-backed slots are not recorded.
  EXPECT_EQ(host.WrittenDescriptor(), (std::map<std::uint32_t, std::int32_t>{{Key("0002"), 25},
                                                                             {Key("0003"), 2},
                                                                             {Key("0043"), 0},
                                                                             {Key("0049"), 0},
                                                                             {Key("0074"), 0},
                                                                             {Key("0075"), 0},
                                                                             {Key("0076"), 0},
                                                                             {Key("0254"), 0},
                                                                             {Key("0255"), 0}}));
}

TEST(Dialog, CancelEndsTheRunWithResultOne) {
  TestHost host;
  host.dialogAnswer = IDCANCEL;
  ASSERT_EQ(host.Call(filterSelectorParameters), 0);
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
  // Cancelling the dialog answers 1, not the userCanceledErr that an abort during the filtering
  // gives.
  EXPECT_EQ(host.Call(filterSelectorStart), 1);
  EXPECT_EQ(host.advanceCalls, 1);  // the preview's request only
  // The request for a dialog stays set after Cancel, while OK clears it.
  EXPECT_EQ(host.Parameters()->queryForParameters, 1);
}

TEST(Dialog, HostWithoutDisplayPixelsIsToldAndCancelDoesNotStopTheRun) {
  TestHost host;
  host.record.displayPixels = nullptr;
  host.dialogAnswer = IDCANCEL;
  ASSERT_EQ(host.Call(filterSelectorParameters), 0);
  // The answer is still IDCANCEL, yet the run goes through with the same three requests as after
  // OK: preview, whole rectangle and empty request.
  ASSERT_EQ(host.Run(), 0);
  ASSERT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[0].text, "This plug-in requires Adobe Photoshop 2.5.2 or later functionality");
  EXPECT_EQ(host.shown[0].caption, StringOf(2));
  EXPECT_EQ(host.shown[1].kind, ShownWindow::ParameterDialog);
  EXPECT_EQ(host.advanceCalls, 3);
}

TEST(Dialog, HostSignatureZeroShowsTheDialogWhenPlayInfoSaysNotTo) {
  TestHost host;
  host.record.hostSig = 0;
  // No parameters call comes first, so the zero signature alone has to bring up the dialog against
  // the play info.
  host.SetDescriptor(Script(10, 2), plugInDialogDontDisplay);
  ASSERT_EQ(host.Run(), 0);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, ShownWindow::ParameterDialog);
}

TEST(Selectors, PrepareAsksForNoBufferMemoryAndKeepsMaxSpace) {
  TestHost host;
  // Both fields start at values that are not 0, so that a field set to 0 can be told from one left
  // alone.
  host.record.bufferSpace = 123456;
  host.record.maxSpace = 7654321;
  EXPECT_EQ(host.Call(filterSelectorPrepare), 0);
  EXPECT_EQ(host.record.bufferSpace, 0);
  EXPECT_EQ(host.record.maxSpace, 7654321);
  ASSERT_NE(host.Parameters(), nullptr);
  EXPECT_EQ(host.Parameters()->header0, 1);
  // The flag word is compared as a whole, so a change to any of the default bits fails here.
  EXPECT_EQ(host.Parameters()->flags, 0x840724u);
}

TEST(Selectors, ProxyRectangleSurvivesBetweenCalls) {
  TestHost host;
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
  ASSERT_NE(host.data, 0);
  // The data slot holds a handle, a pointer to the pointer to the block, so one dereference gives
  // the saved CallFrame.
  auto saved = static_cast<CallFrame*>(*reinterpret_cast<void**>(host.data));
  saved->proxyRect = Rect{5, 6, 159, 233};
  // The same pointer is read after this call, so the test also relies on the module keeping the
  // block at its address instead of allocating a new one.
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
  EXPECT_EQ(saved->proxyRect.top, 5);
  EXPECT_EQ(saved->proxyRect.left, 6);
  EXPECT_EQ(saved->proxyRect.bottom, 159);
  EXPECT_EQ(saved->proxyRect.right, 233);
  EXPECT_EQ(saved->result, 0);
}

TEST(Selectors, UnknownSelectorsAreReportedOnceWithResultOne) {
  // These are the neighbours of the valid range, which runs from filterSelectorAbout, 0, to
  // filterSelectorFinish, 5.
  for (std::int16_t selector : {std::int16_t(6), std::int16_t(-1)}) {
    SCOPED_TRACE(selector);
    TestHost host;
    EXPECT_EQ(host.Call(selector), 1);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text,
              "Could not complete your request because of a problem with the filter module interface.");
    EXPECT_EQ(host.shown[0].caption, StringOf(2));
  }
}

TEST(Selectors, AboutBoxOpensOnTheFirstCall) {
  TestHost host;
  ASSERT_EQ(host.data, 0);
  EXPECT_EQ(host.Call(filterSelectorAbout), 0);
  EXPECT_NE(host.data, 0);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].kind, ShownWindow::AboutBox);
  EXPECT_EQ(host.shown[0].owner, host.HostWindow());
  EXPECT_EQ(host.shown[0].text, "\n\n\n\nVersion 1.30 (32-bit)");
  // centred over the owner's client area, both read at the same moment in
  // case the window manager moves the owner late
  const RECT& client = host.shown[0].ownerClient;
  const RECT& box = host.shown[0].bounds;
  // Halving an odd width or height drops half a pixel, so a centred box may be off by one.
  EXPECT_NEAR((box.left + box.right) / 2, (client.left + client.right) / 2, 1);
  EXPECT_NEAR((box.top + box.bottom) / 2, (client.top + client.bottom) / 2, 1);
}

struct AboutCloser {
  const char* name;
  UINT message;
  // For the mouse messages this is the state of buttons and keys; for WM_COMMAND its low word is
  // the command id.
  WPARAM wParam;
};

TEST(Selectors, AboutBoxClosesOnClicksAndItsCommands) {
  const AboutCloser closers[] = {
      {"left button", WM_LBUTTONDOWN, MK_LBUTTON},
      {"right button", WM_RBUTTONDOWN, MK_RBUTTON},
      {"OK", WM_COMMAND, IDOK},
      {"Cancel", WM_COMMAND, IDCANCEL},
      {"command 1044", WM_COMMAND, 1044},
      {"command 0xFFFF", WM_COMMAND, 0xFFFF},
  };
  for (const AboutCloser& c : closers) {
    SCOPED_TRACE(c.name);
    TestHost host;
    host.aboutMessage = c.message;
    host.aboutWParam = c.wParam;
    EXPECT_EQ(host.Call(filterSelectorAbout), 0);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(host.shown[0].closed);
  }
}

TEST(Selectors, AboutBoxStaysOpenForOtherCommands) {
  TestHost host;
  // 1045 directly follows 1044, one of the ids that do close the box, so a range check in place of
  // single ids would fail here.
  host.aboutWParam = 1045;
  EXPECT_EQ(host.Call(filterSelectorAbout), 0);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_FALSE(host.shown[0].closed);
}

TEST(Faults, DivisionByZeroInTheEffectCancelsTheFinalRun) {
  TestHost host;
  const TestImage input = host.image;
  host.SetDescriptor(Script(50, 2), plugInDialogDontDisplay);
  host.zeroRateOnDelivery = true;  // the effect then divides its thickness by 0
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
  EXPECT_EQ(host.Call(filterSelectorStart), userCanceledErr);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].caption, "Error Message");
  EXPECT_EQ(host.shown[0].text, "Integer (zero-)divide error!\n\n");
  // The fault ends the run after the first delivery, so the closing empty request is never sent.
  EXPECT_EQ(host.advanceCalls, 1);
  EXPECT_EQ(host.image.samples, input.samples);
}

TEST(Faults, FrameworkGuardReportsAFaultAndLeavesResultAndSavedBlock) {
  TestHost host;
  ASSERT_EQ(host.Call(filterSelectorPrepare), 0);
  auto saved = static_cast<CallFrame*>(*reinterpret_cast<void**>(host.data));
  CallFrame before;
  // A byte copy takes padding along with the fields, which makes the memcmp below a fair
  // comparison of the whole block.
  std::memcpy(&before, saved, sizeof before);
  // A record the module cannot read: the prepare selector faults on it.
  EXPECT_EQ(host.CallWithRecord(filterSelectorPrepare, reinterpret_cast<void*>(16), 4321), 4321);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].caption, "Error");
  EXPECT_EQ(host.shown[0].text, "Sorry, a framework error occured.");
  EXPECT_EQ(std::memcmp(&before, saved, sizeof before), 0);
  // the module stays usable
  EXPECT_EQ(host.Call(filterSelectorPrepare), 0);
}

}  // namespace
