/*
 * Plays the host for the filter module: it loads the module, offers it suites and callbacks
 * through the filter record, and keeps what the module did in fields that a test can inspect. Run
 * drives the selectors in order, and each AdvanceState takes the previous output back into the
 * image before delivering new buffers. The callbacks receive no pointer to the host object, so
 * they reach it through the static current, which Call sets again before entering the module.
 * Answer records the module's modal windows and replies to them.
 */
#include "TestHost.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

#include "DialogPump.h"

TestHost* TestHost::current;

namespace {

// Negative extents count as empty too, so Run's loop ends on either kind.
bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// Descriptors are blocks of (key, value) pairs in global memory.
HGLOBAL NewDescriptor(const std::vector<std::pair<std::uint32_t, std::int32_t>>& values) {
  // A count comes first, then 8 bytes per pair, so two pairs take 20 bytes. With GMEM_FIXED the
  // handle is the address itself, which is why it is used here and in ReadDescriptor without
  // locking.
  HGLOBAL h = GlobalAlloc(GMEM_FIXED, sizeof(std::int32_t) + values.size() * 8);
  auto p = static_cast<std::int32_t*>(h);
  p[0] = std::int32_t(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    p[1 + 2 * i] = std::int32_t(values[i].first);
    p[2 + 2 * i] = values[i].second;
  }
  return h;
}

std::vector<std::pair<std::uint32_t, std::int32_t>> ReadDescriptor(const void* h) {
  auto p = static_cast<const std::int32_t*>(h);
  std::vector<std::pair<std::uint32_t, std::int32_t>> values;
  for (int i = 0; i < p[0]; ++i) values.emplace_back(std::uint32_t(p[1 + 2 * i]), p[2 + 2 * i]);
  return values;
}

// A copy of the descriptor's pairs with a reading position; it lives from OpenRead to CloseRead.
struct ReadToken {
  std::vector<std::pair<std::uint32_t, std::int32_t>> values;
  std::size_t next = 0;
};

PIReadDescriptor PI_CDECL OpenRead(PIDescriptorHandle h, DescriptorKeyIDArray) {
  return new ReadToken{ReadDescriptor(h)};
}
OSErr PI_CDECL CloseRead(PIReadDescriptor token) {
  delete static_cast<ReadToken*>(token);
  return noErr;
}
// Shows the key of the current pair without moving on; GetInteger takes the value and advances. A
// reader that skips the value therefore sees the same key again. Past the last pair the result is
// 0, which ends the reader's loop.
PIBoolean PI_CDECL GetKey(PIReadDescriptor token, DescriptorKeyID* key, DescType* type, std::int32_t* flags) {
  auto t = static_cast<ReadToken*>(token);
  if (t->next >= t->values.size()) return 0;
  *key = t->values[t->next].first;
  *type = FourCC('l', 'o', 'n', 'g');
  *flags = 0;
  return 1;
}
OSErr PI_CDECL GetInteger(PIReadDescriptor token, std::int32_t* value) {
  auto t = static_cast<ReadToken*>(token);
  *value = t->values[t->next++].second;
  return noErr;
}

using WriteToken = std::vector<std::pair<std::uint32_t, std::int32_t>>;

PIWriteDescriptor PI_CDECL OpenWrite() { return new WriteToken; }
// Turns the collected pairs into a new descriptor that passes to the caller, and ends the token. A
// token without pairs still gives a descriptor, with a count of 0.
OSErr PI_CDECL CloseWrite(PIWriteDescriptor token, PIDescriptorHandle* descriptor) {
  auto t = static_cast<WriteToken*>(token);
  *descriptor = NewDescriptor(*t);
  delete t;
  return noErr;
}
OSErr PI_CDECL PutInteger(PIWriteDescriptor token, DescriptorKeyID key, std::int32_t value) {
  static_cast<WriteToken*>(token)->emplace_back(key, value);
  return noErr;
}

// Memory suites on movable global memory, as hosts of the interface offer them.
OSErr PI_CDECL AllocateBuffer(std::int32_t size, BufferID* id) {
  // An empty request fails here, so a module asking for 0 bytes sees an error rather than a
  // useless buffer.
  if (size == 0) return nilHandleErr;
  *id = GlobalAlloc(GHND, size);
  return *id ? noErr : memFullErr;
}
Ptr PI_CDECL LockBuffer(BufferID id, PIBoolean) { return static_cast<Ptr>(GlobalLock(id)); }
void PI_CDECL UnlockBuffer(BufferID id) { GlobalUnlock(id); }
void PI_CDECL FreeBuffer(BufferID id) {
  if (id) GlobalFree(id);
}
std::int32_t PI_CDECL BufferSpace() { return 100000000; }
Handle PI_CDECL NewHandle(std::int32_t size) { return GlobalAlloc(GHND, size); }
void PI_CDECL DisposeHandle(Handle h) {
  if (!h) return;
  // Counts every non-null handle disposed through the suite, whatever it held. GlobalFree takes
  // both the fixed descriptors and the movable blocks of NewHandle.
  ++TestHost::current->descriptorsDisposed;
  GlobalFree(h);
}
std::int32_t PI_CDECL HandleSize(Handle h) { return std::int32_t(GlobalSize(h)); }
Ptr PI_CDECL LockHandle(Handle h, PIBoolean) { return static_cast<Ptr>(GlobalLock(h)); }
void PI_CDECL UnlockHandle(Handle h) { GlobalUnlock(h); }
void PI_CDECL RecoverSpace(std::int32_t) {}

std::string WindowText(HWND h) {
  char text[4096] = "";
  GetWindowTextA(h, text, sizeof text);
  return text;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM out) {
  char cls[32] = "";
  GetClassNameA(child, cls, sizeof cls);
  const std::string text = WindowText(child);
  // Texts are joined in enumeration order with nothing between them; returning TRUE keeps the
  // enumeration going.
  if (lstrcmpiA(cls, "Static") == 0 && !text.empty()) *reinterpret_cast<std::string*>(out) += text;
  return TRUE;
}

// The window manager may still move a new window after it is shown; boxes
// centred over it are only comparable once it has settled.
void WaitForPlacement(HWND window) {
  RECT last{};
  GetWindowRect(window, &last);
  // Five equal readings in a row count as settled, and one move starts the count again. A window
  // at rest thus passes after about 50 ms, and one that keeps moving is given up after 100 rounds.
  // Messages are dispatched in between so that the window can act on a move.
  for (int steady = 0, tries = 0; steady < 5 && tries < 100; ++tries) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
    RECT now{};
    GetWindowRect(window, &now);
    steady = EqualRect(&now, &last) ? steady + 1 : 0;
    last = now;
  }
}

}  // namespace

TestImage TestImage::Random(int width, int height, int planes, bool sixteenBit, unsigned seed) {
  TestImage image;
  image.width = width;
  image.height = height;
  image.planes = planes;
  image.sixteenBit = sixteenBit;
  std::mt19937 random(seed);
  // Both ends are included: 16-bit samples run from 0 to 32768, not to 65535.
  std::uniform_int_distribution<int> sample(0, sixteenBit ? 32768 : 255);
  image.samples.resize(std::size_t(width) * height * planes);
  for (auto& s : image.samples) s = std::uint16_t(sample(random));
  return image;
}

TestHost::TestHost() {
  current = this;
  module_ = LoadLibraryA("qv-rivelstrandfree.8bf");
  if (!module_) throw std::runtime_error("the module does not load");
  entry_ = reinterpret_cast<PluginEntryProc>(reinterpret_cast<void*>(GetProcAddress(module_, "ENTRYPOINT")));
  if (!entry_) throw std::runtime_error("the module exports no ENTRYPOINT");
  hostWindow_ = CreateWindowA("STATIC", "Test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
  WaitForPlacement(hostWindow_);
  platform_.hwnd = hostWindow_;
  about.platformData = &platform_;

  // The leading numbers are the suite's version and its count of routines. The null entry among
  // the handle routines still counts towards the 7, and a module has to check it before calling.
  bufferProcs_ = {2, 5, AllocateBuffer, LockBuffer, UnlockBuffer, FreeBuffer, BufferSpace};
  handleProcs_ = {2, 7, NewHandle, DisposeHandle, HandleSize, nullptr, LockHandle, UnlockHandle, RecoverSpace};
  readProcs_.readDescriptorProcsVersion = 0;
  readProcs_.numReadDescriptorProcs = 18;
  readProcs_.openReadDescriptorProc = OpenRead;
  readProcs_.closeReadDescriptorProc = CloseRead;
  readProcs_.getKeyProc = GetKey;
  readProcs_.getIntegerProc = GetInteger;
  writeProcs_.writeDescriptorProcsVersion = 0;
  writeProcs_.numWriteDescriptorProcs = 16;
  writeProcs_.openWriteDescriptorProc = OpenWrite;
  writeProcs_.closeWriteDescriptorProc = CloseWrite;
  writeProcs_.putIntegerProc = PutInteger;
  descriptorParameters_.descriptorParametersVersion = 0;
  descriptorParameters_.readDescriptorProcs = &readProcs_;
  descriptorParameters_.writeDescriptorProcs = &writeProcs_;
  descriptorParameters_.playInfo = plugInDialogDisplay;

  record.abortProc = Abort;
  record.progressProc = Progress;
  record.maxSpace = 200000000;
  record.hostSig = FourCC('W', 'B', 'H', 'Q');
  record.imageMode = plugInModeRGBColor;
  record.platformData = &platform_;
  record.bufferProcs = &bufferProcs_;
  record.handleProcs = &handleProcs_;
  record.displayPixels = DisplayPixels;
  record.advanceState = AdvanceState;
  record.descriptorParameters = &descriptorParameters_;
  record.depth = 8;
  // A small default picture lets a test run without choosing one. SetImage also sets the mode,
  // depth, sizes and filter rectangle to match.
  SetImage(TestImage::Random(16, 12, 3, false, 1));
}

TestHost::~TestHost() {
  if (hostWindow_) DestroyWindow(hostWindow_);
  if (module_) FreeLibrary(module_);
  current = nullptr;
}

void TestHost::SetImage(const TestImage& newImage, Rect filterRect) {
  image = newImage;
  // The vertical size comes first, as in Rect, and each side must fit in 16 bits, so at most
  // 32767.
  record.imageSize = {std::int16_t(image.height), std::int16_t(image.width)};
  record.wholeSize = record.imageSize;
  record.planes = std::int16_t(image.planes);
  record.filterRect = filterRect;
  record.imageMode = image.sixteenBit ? plugInModeRGB48 : plugInModeRGBColor;
  record.depth = image.sixteenBit ? 16 : 8;
}

void TestHost::SetImage(const TestImage& newImage) {
  SetImage(newImage, Rect{0, 0, std::int16_t(newImage.height), std::int16_t(newImage.width)});
}

void TestHost::SetDescriptor(const std::vector<std::pair<std::uint32_t, std::int32_t>>& values, std::int16_t playInfo) {
  // The descriptor passes to the module, which disposes it through the handle suite once it has
  // been read.
  descriptorParameters_.descriptor = NewDescriptor(values);
  descriptorParameters_.playInfo = playInfo;
}

std::map<std::uint32_t, std::int32_t> TestHost::WrittenDescriptor() const {
  std::map<std::uint32_t, std::int32_t> values;
  // Without a descriptor the map is empty. Before the module has replaced the descriptor, this
  // still gives the pairs set by SetDescriptor.
  if (!descriptorParameters_.descriptor) return values;
  for (const auto& [key, value] : ReadDescriptor(descriptorParameters_.descriptor)) values[key] = value;
  return values;
}

ParameterBlock* TestHost::Parameters() const {
  // The record holds a reference to a pointer to the block, so the block is two steps away; null
  // means that no block has been set up.
  return record.parameters ? *static_cast<ParameterBlock**>(record.parameters) : nullptr;
}

std::int16_t TestHost::CallWithRecord(std::int16_t selector, void* parameterBlock, std::int16_t resultIn) {
  // Another host may have been built since, and the callbacks must reach this one.
  current = this;
  // The module gets the result preset to resultIn, so a test can tell whether it was overwritten.
  std::int16_t result = resultIn;
  entry_(selector, parameterBlock, &data, &result);
  NoteForcedCloses();
  return result;
}

std::int16_t TestHost::Call(std::int16_t selector, std::int16_t resultIn) {
  // The about selector takes its own record in place of the filter record.
  return CallWithRecord(selector, selector == filterSelectorAbout ? static_cast<void*>(&about) : &record, resultIn);
}

// Stops at the first non-zero result, and then Finish is not called. Continue is repeated while
// either rectangle has an area, so the module ends the loop by emptying both; if Start leaves both
// empty, Continue is never called.
std::int16_t TestHost::Run() {
  if (std::int16_t r = Call(filterSelectorPrepare)) return r;
  if (std::int16_t r = Call(filterSelectorStart)) return r;
  while (!IsEmpty(record.inRect) || !IsEmpty(record.outRect)) {
    if (std::int16_t r = Call(filterSelectorContinue)) return r;
  }
  return Call(filterSelectorFinish);
}

PIBoolean PI_CDECL TestHost::Abort() {
  TestHost& h = *current;
  // Compared before counting: with abortFromCall at 2 the first two polls go on and the third and
  // later ones stop. A negative value never aborts.
  const bool abort = h.abortFromCall >= 0 && h.abortCalls >= h.abortFromCall;
  ++h.abortCalls;
  return abort;
}

void PI_CDECL TestHost::Progress(std::int32_t done, std::int32_t total) { current->progress.emplace_back(done, total); }

// Paints 8-bit RGB or grey pictures the way a host shows them: on the
// device context given, with the picture's top left at the given place.
OSErr PI_CDECL TestHost::DisplayPixels(const PSPixelMap* map, const VRect* area, std::int32_t row, std::int32_t column,
                                       void* context) {
  TestHost& h = *current;
  ++h.displayCalls;
  h.displayedMode = map->imageMode;
  const int width = area->right - area->left, height = area->bottom - area->top;
  const auto* base = static_cast<const std::uint8_t*>(map->baseAddr);
  auto sample = [&](int y, int x, int z) {
    // A map with fewer than 3 bytes per pixel step is read as grey: its one plane serves red,
    // green and blue.
    const int plane = map->colBytes >= 3 ? z : 0;
    return base[std::size_t(area->top - map->bounds.top + y) * map->rowBytes +
                std::size_t(area->left - map->bounds.left + x) * map->colBytes + plane * map->planeBytes];
  };
  // Copied, because the map's memory belongs to the module and need not outlast this call.
  h.displayedFirstRow.assign(base, base + std::size_t(width) * map->colBytes);
  h.displayedPart = *area;
  h.displayedAt = {column, row};
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  // Packs each pixel as 0x00RRGGBB, the layout of a 32-bit BI_RGB bitmap: red 255, green 128, blue
  // 0 becomes 0xFF8000.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[std::size_t(y) * width + x] =
          std::uint32_t(sample(y, x, 0)) << 16 | sample(y, x, 1) << 8 | sample(y, x, 2);
  BITMAPINFO info{};
  // The negative height marks the rows as running from top to bottom, the order in which they were
  // packed.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(static_cast<HDC>(context), column, row, width, height, 0, 0, 0, height, pixels.data(), &info,
                    DIB_RGB_COLORS);
  h.displayedPixels = std::move(pixels);
  // Called last, so that the hook finds all the displayed fields up to date.
  if (h.onDisplay) h.onDisplay();
  return noErr;
}

OSErr PI_CDECL TestHost::AdvanceState() {
  TestHost& h = *current;
  ++h.advanceCalls;
  h.advanceInRects.push_back(h.record.inRect);
  // The error is given on the first call only, and before any buffer changes hands; later calls
  // work normally.
  if (h.advanceCalls == 1 && h.advanceStateError) return h.advanceStateError;
  // The old output must be taken back first, since the delivery refills the same buffer and
  // replaces the remembered rectangle.
  h.TakeBackOutput();
  h.DeliverBuffers();
  // Zeroed after the delivery, so the buffers still follow the rate the module asked for, while
  // the module then reads a factor of 0.
  if (h.zeroRateOnDelivery) h.record.inputRate = 0;
  return noErr;
}

void TestHost::SettlePreview(HWND dialog) const {
  RunDialogUntil(
      dialog, [&] { return displayCalls > 0; }, 5000);
  // No count equals -1, so at least one further stretch is run. The loop ends when a whole stretch
  // brings no new display.
  int last = -1;
  while (last != displayCalls) {
    last = displayCalls;
    RunDialogFor(dialog, 800);
  }
}

// Takes the whole part of the 16.16 rate: 0x00020000 gives 2 and 0x00018000 gives 1. A rate below
// 1.0 counts as 1, so that coordinates are never multiplied by 0.
int TestHost::Divisor() const { return std::max(1, int(record.inputRate >> 16)); }

namespace {

// The parameter points at the wanted owner on entry and is set to null when a match is found;
// FALSE then ends the search.
BOOL CALLBACK FindDialogOf(HWND window, LPARAM param) {
  auto* owner = reinterpret_cast<HWND*>(param);
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  // #32770 is the window class of Windows dialogs. Hidden dialogs and those with another owner are
  // passed over.
  if (GetWindow(window, GW_OWNER) != *owner || lstrcmpA(name, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  *owner = nullptr;
  return FALSE;
}

}  // namespace

// Requests made while the module's dialog is open are its preview's.
bool TestHost::PreviewRequest() const {
  HWND owner = hostWindow_;
  EnumThreadWindows(GetCurrentThreadId(), FindDialogOf, reinterpret_cast<LPARAM>(&owner));
  return owner == nullptr;
}

// The output of the previous request goes back into the image, unless it
// was a preview's, which is only shown.
void TestHost::TakeBackOutput() {
  if (IsEmpty(deliveredOut_) || outBuffer_.empty() || deliveredForPreview_) return;
  const int bytes = image.sixteenBit ? 2 : 1;
  const int planes = deliveredHi_ - deliveredLo_ + 1;
  for (int y = deliveredOut_.top; y < deliveredOut_.bottom; ++y)
    for (int x = deliveredOut_.left; x < deliveredOut_.right; ++x)
      for (int z = 0; z < planes; ++z) {
        // Relies on outRowBytes still holding the row step set at delivery, which includes the
        // padding.
        const std::size_t at = std::size_t(y - deliveredOut_.top) * record.outRowBytes +
                               (std::size_t(x - deliveredOut_.left) * planes + z) * bytes;
        std::uint16_t v = outBuffer_[at];
        // A 16-bit sample is copied as two bytes, replacing the single byte read above.
        if (bytes == 2) std::memcpy(&v, &outBuffer_[at], 2);
        image.at(x, y, deliveredLo_ + z) = v;
      }
  // Emptied so that the same output is not taken back twice.
  deliveredOut_ = Rect{};
}

// Fills interleaved buffers for the requested rectangles, of every
// divisor-th pixel for a scaled picture; rows carry a few bytes of padding so
// that row steps are honoured.
void TestHost::DeliverBuffers() {
  const int bytes = image.sixteenBit ? 2 : 1;
  const int divisor = Divisor();
  auto fill = [&](const Rect& r, int lo, int hi, int padding, std::vector<std::uint8_t>& buffer,
                  std::int32_t& rowBytes) {
    const int planes = hi - lo + 1;
    // The step is in bytes: 16 pixels of three 8-bit planes with 4 bytes of padding make 52.
    rowBytes = (r.right - r.left) * planes * bytes + padding;
    // The fixed value 0xEE fills the padding, so a module that mistakes padding for pixels gives a
    // repeatable result.
    buffer.assign(std::size_t(rowBytes) * (r.bottom - r.top), 0xEE);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        for (int z = 0; z < planes; ++z) {
          const std::size_t at = std::size_t(y - r.top) * rowBytes + (std::size_t(x - r.left) * planes + z) * bytes;
          // The rectangle is in scaled coordinates: with a divisor of 2, pixel (3, 1) comes from
          // image pixel (6, 2).
          const std::uint16_t v = image.at(x * divisor, y * divisor, lo + z);
          if (bytes == 2)
            std::memcpy(&buffer[at], &v, 2);
          else
            buffer[at] = std::uint8_t(v);
        }
  };
  // Cleared first, so that an empty rectangle leaves a null pointer instead of the previous
  // buffer.
  record.inData = record.outData = nullptr;
  if (!IsEmpty(record.inRect)) {
    fill(record.inRect, record.inLoPlane, record.inHiPlane, 4, inBuffer_, record.inRowBytes);
    record.inData = inBuffer_.data();
  }
  if (!IsEmpty(record.outRect)) {
    // The output buffer starts out holding the image too, so samples the module leaves alone come
    // back unchanged.
    fill(record.outRect, record.outLoPlane, record.outHiPlane, 8, outBuffer_, record.outRowBytes);
    record.outData = deliverNullOutput ? nullptr : outBuffer_.data();
    // Remembered here, because the record's rectangle may already name the next request when this
    // output is taken back.
    deliveredOut_ = record.outRect;
    // A scaled request is treated as a preview even without an open dialog, since its pixels do
    // not match the image one to one.
    deliveredForPreview_ = divisor != 1 || PreviewRequest();
    deliveredLo_ = record.outLoPlane;
    deliveredHi_ = record.outHiPlane;
  }
}

// Records and answers one modal window of the module's, the way a user
// would answer it.
void TestHost::Answer(HWND window) {
  ShownWindow shownWindow{ShownWindow::MessageBox, WindowText(window), "", GetWindow(window, GW_OWNER)};
  // The bounds are measured only once the window has stopped moving.
  WaitForPlacement(window);
  GetWindowRect(window, &shownWindow.bounds);
  if (shownWindow.owner) {
    GetClientRect(shownWindow.owner, &shownWindow.ownerClient);
    // Maps the client rectangle to screen coordinates as two points, so that it can be compared
    // with the window's bounds.
    MapWindowPoints(shownWindow.owner, nullptr, reinterpret_cast<POINT*>(&shownWindow.ownerClient), 2);
  }
  // The kind of window is told by its controls: 1044 is found in the about box and 101 in the
  // parameter dialog, and a window with neither is taken for a message box.
  if (GetDlgItem(window, 1044)) {
    shownWindow.kind = ShownWindow::AboutBox;
    shownWindow.text = WindowText(GetDlgItem(window, 1044));
    shown.push_back(shownWindow);
    // Posted rather than sent, so the window handles it after this function has returned.
    PostMessageA(window, aboutMessage, aboutWParam, MAKELPARAM(10, 10));
    return;
  }
  int answer = IDOK;
  if (GetDlgItem(window, 101)) {
    shownWindow.kind = ShownWindow::ParameterDialog;
    if (dialogScript) {
      // Recorded before the script runs, so the script finds its own window at the end of the
      // list. The script must then close the dialog itself.
      shown.push_back(shownWindow);
      dialogScript(window);
      return;
    }
    answer = dialogAnswer;
  } else {
    EnumChildWindows(window, CollectStaticText, reinterpret_cast<LPARAM>(&shownWindow.text));
    // A box with a Yes button is answered Yes, any other with OK.
    if (GetDlgItem(window, IDYES)) answer = IDYES;
  }
  shown.push_back(shownWindow);
  // Has the form of the notification a clicked button sends to its dialog.
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

// A window its answer left open was ended by the answerer instead.
void TestHost::NoteForcedCloses() {
  const std::vector<SeenBox>& seen = answerer_.Seen();
  // The two lists are matched by position, so Answer has to add exactly one entry per window, as
  // each of its paths does. The shorter list sets the limit.
  for (std::size_t i = 0; i < seen.size() && i < shown.size(); ++i) shown[i].closed = !seen[i].forcedClosed;
}
