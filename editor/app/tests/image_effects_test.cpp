// The resize and rotate dialogs and commands, driven through their real
// dialogs with keys and clicks.
#include <windows.h>

#include <optional>

#include "Application.h"
#include "EditorFixture.h"
#include "QVDialogIds.h"
#include "QVResize.h"
#include "QVRotate.h"
#include "dialog_template.h"

namespace {
// The buffer holds 63 characters and the terminator, so longer text is cut. It starts empty, so an
// id the box does not have reads as an empty string.
std::wstring ItemText(HWND box, int id) {
  wchar_t text[64] = L"";
  GetDlgItemTextW(box, id, text, 64);
  return text;
}

// Lets the dialog take what was posted to it, as its own loop would.
void PumpDialog(HWND box) {
  // The null window in the peek below takes messages of the whole thread, and peeking ends the
  // loop once the queue is empty, where GetMessageW would wait for more. IsDialogMessageW
  // translates and dispatches the dialog's messages itself, so only messages it did not handle may
  // go on to DispatchMessageW; doing both would deliver a key twice.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessageW(box, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
}

// Keys pressed on an edit that starts out all selected, so that the typing
// replaces its text.
void Type(HWND box, int editId, const std::wstring& keys) {
  HWND edit = GetDlgItem(box, editId);
  SetFocus(edit);
  // From 0 to -1 selects the whole text, so the first character typed replaces it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t c : keys) {
    // The low byte of VkKeyScanW's result is the virtual key and the high byte the shift state.
    // The shift state is dropped, so only characters typed without Shift, such as digits and small
    // letters, come out as given.
    const WPARAM key = WPARAM(VkKeyScanW(c) & 0xFF);
    // Posted rather than sent: the character message that changes the text is made from the key
    // when a message loop translates it, which is what PumpDialog does below.
    PostMessageW(edit, WM_KEYDOWN, key, 1);
    // The two top bits mark a key that was down and is now being released, and the low word is a
    // repeat count of one.
    PostMessageW(edit, WM_KEYUP, key, LPARAM(0xC0000001));
  }
  // Runs before returning, so a caller can read the fields straight after and see the outcome of
  // the whole typing.
  PumpDialog(box);
}

// BM_CLICK is sent, so the dialog has handled the button's notification when the call returns; the
// pump then takes whatever that handling posted.
void Click(HWND box, int id) {
  SendDlgItemMessageW(box, id, BM_CLICK, 0, 0);
  PumpDialog(box);
}

// A client rectangle starts at 0, 0, so its right and bottom are the width and height.
SIZE ClientSize(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return {r.right, r.bottom};
}

// Every control lies wholly inside the client area, so none is cut off.
bool ControlsInside(HWND box) {
  RECT client;
  GetClientRect(box, &client);
  // Walks the direct children only, in z-order.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    // A null source window means screen coordinates. The rectangle is passed as its two corner
    // points, hence the count of 2.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    // Right and bottom are exclusive, so a control may end exactly on the client edge.
    if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) return false;
  }
  return true;
}

// The two fields as shown, kept as text so that an empty field or a leading zero makes a
// difference in a comparison.
struct Sides {
  std::wstring width, height;
  bool operator==(const Sides&) const = default;
};
Sides Read(HWND box) { return {ItemText(box, IDC_RESIZEWIDTHEDIT), ItemText(box, IDC_RESIZEHEIGHTEDIT)}; }
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Sides. A failed
// comparison then prints readable sizes such as 320 x 240.
void PrintTo(const Sides& s, std::ostream* os) { *os << app::Narrow(s.width) << " x " << app::Narrow(s.height); }

class ImageEffectsTest : public EditorTest {
 protected:
  // Starts the editor too, so a test calls this once and first. The check is an EXPECT because an
  // ASSERT cannot be used in a function that returns a value; a failed open is reported but does
  // not stop the test.
  TChildForm* OpenPattern(int w, int h) {
    StartEditor();
    TChildForm* child = Open(MakeImage(L"pattern.png", w, h));
    EXPECT_TRUE(child);
    return child;
  }
};
}  // namespace

struct TemplateCase {
  const wchar_t* name;
  const char* caption;
  std::vector<std::pair<int, const char*>> items;  // in tab order
};
class DialogTemplates : public ::testing::TestWithParam<TemplateCase> {};
TEST_P(DialogTemplates, HaveTheTextsAndOrderOfTheDesign) {
  const TemplateCase& c = GetParam();
  // The null module is the running executable, so the dialog resources have to be linked into the
  // test program itself.
  HRSRC found = FindResourceW(nullptr, c.name, MAKEINTRESOURCEW(5));  // RT_DIALOG
  ASSERT_TRUE(found);
  const auto parsed = ParseDialogTemplateEx(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->caption, c.caption);
  EXPECT_EQ(parsed->typeface, "Tahoma");
  EXPECT_EQ(parsed->pointSize, 8);
  EXPECT_FALSE(parsed->style & WS_SYSMENU);  // no caption-bar buttons
  std::vector<std::pair<int, std::string>> items;
  // Labels are skipped but the template's order is kept, so comparing by index below also checks
  // the tab order.
  for (const auto& item : parsed->items)
    if (item.classOrdinal != 0x82) items.emplace_back(int(item.id), item.text);  // labels take no focus
  // Has to be an ASSERT, since the loop indexes both lists with the same i.
  ASSERT_EQ(items.size(), c.items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].first, c.items[i].first) << i;
    EXPECT_EQ(items[i].second, c.items[i].second) << i;
  }
  // Looks at the unfiltered list, so it also fails if a label stands before OK, which the loop
  // above would not notice.
  EXPECT_EQ(parsed->items.front().id, DWORD(IDOK));  // first in the tab order
}
INSTANTIATE_TEST_SUITE_P(Both, DialogTemplates,
                         ::testing::Values(TemplateCase{L"QVRESIZE",
                                                        "Resize Image",
                                                        {{IDOK, "OK"},
                                                         {IDC_RESIZEWIDTHEDIT, ""},
                                                         {IDC_WIDTHUPDOWN, ""},
                                                         {IDC_RESIZEHEIGHTEDIT, ""},
                                                         {IDC_HEIGHTUPDOWN, ""},
                                                         {IDC_RADIOGROUP, ""},
                                                         {IDC_KEEPPROPORTIONSBUTTON, "Keep image proportions"},
                                                         {IDC_SQUAREIMAGEBUTTON, "Make image square"},
                                                         {IDC_FREERESIZEBUTTON, "Resize (not to proportion)"},
                                                         {IDCANCEL, "Cancel"}}},
                                           TemplateCase{L"QVROTATE",
                                                        "Rotate Image",
                                                        {{IDOK, "OK"},
                                                         {IDC_RADIOGROUP, ""},
                                                         {IDC_ROTATELEFT90BUTTON, "Rotate left 90 degrees"},
                                                         {IDC_ROTATERIGHT90BUTTON, "Rotate right 90 degrees"},
                                                         {IDC_ROTATE180BUTTON, "Rotate 180 degrees"},
                                                         {IDCANCEL, "Cancel"}}}));

TEST_F(ImageEffectsTest, ResizeTypedWithKeysFollowsTheOtherSideAndIsUndoable) {
  TChildForm* child = OpenPattern(640, 480);
  const TBitmap32 before = child->ImgView().Bitmap();
  std::vector<Sides> shown;
  SIZE client{};
  bool labels = false, keepChosen = false, inside = false;
  RECT dialogRect{};
  // The step runs while ClickResizeImage is still inside the modal dialog. It only records, and
  // the expectations follow once the command has returned.
  ModalScript script({[&](HWND box) {
    client = ClientSize(box);
    GetWindowRect(box, &dialogRect);
    labels = ItemText(box, IDC_LABEL1) == L"Width:" && ItemText(box, IDC_LABEL2) == L"Height:";
    inside = ControlsInside(box);
    keepChosen = IsDlgButtonChecked(box, IDC_KEEPPROPORTIONSBUTTON) == BST_CHECKED;
    shown.push_back(Read(box));
    Type(box, IDC_RESIZEWIDTHEDIT, L"32x0");  // the letter is dropped
    shown.push_back(Read(box));
    // With the letter dropped this is height 100, and the width follows as 100 * 640 / 480 =
    // 133.3, shown as 133.
    Type(box, IDC_RESIZEHEIGHTEDIT, L"1a00");
    shown.push_back(Read(box));
    // Below the smallest size: the width is raised to 1, and the height, 0.75 by proportion, also
    // shows 1.
    Type(box, IDC_RESIZEWIDTHEDIT, L"0");
    shown.push_back(Read(box));
    // Above the largest size: the width is held at 32000 and the height follows as 32000 * 480 /
    // 640 = 24000.
    Type(box, IDC_RESIZEWIDTHEDIT, L"40000");
    shown.push_back(Read(box));
    // 133 * 480 / 640 is 99.75, so the expected height of 100 also shows that the result is
    // rounded to nearest, not cut to 99.
    Type(box, IDC_RESIZEWIDTHEDIT, L"133");
    Click(box, IDOK);
  }});
  FMain->ClickResizeImage();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].caption, L"Resize Image");
  EXPECT_EQ(client.cx, TQVResize::kClientSize.cx);
  EXPECT_EQ(client.cy, TQVResize::kClientSize.cy);
  EXPECT_TRUE(labels);
  EXPECT_TRUE(keepChosen);
  EXPECT_TRUE(inside);
  RECT mainRect;
  GetWindowRect(FMain->Handle(), &mainRect);
  // Centred over the main window horizontally, with two pixels allowed for the integer halving.
  EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (mainRect.left + mainRect.right) / 2, 2);
  EXPECT_EQ(shown, (std::vector<Sides>{
                       {L"640", L"480"}, {L"320", L"240"}, {L"133", L"100"}, {L"1", L"1"}, {L"32000", L"24000"}}));
  // A reference to the child's bitmap, used only until the undo; after that the bitmap is fetched
  // anew.
  const TBitmap32& after = child->ImgView().Bitmap();
  EXPECT_EQ(after.Width(), 133);
  EXPECT_EQ(after.Height(), 100);
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"133 x 100 pixels - 100% zoom");
  ASSERT_TRUE(child->Undo().CanUndo());
  FMain->ClickUndo();
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_EQ(StatusBarText(FMain->StatusBar()), L"640 x 480 pixels - 100% zoom");
}

// What the fields show right after the mode button is clicked, and again after a new width is
// typed in that mode.
struct ModeCase {
  const char* name;
  int button;
  const wchar_t* typedWidth;
  Sides afterChoice, afterTyping;
};
// Only the parameter interface is added, because the fixture already brings in the GoogleTest base
// class.
class ResizeModes : public ImageEffectsTest, public ::testing::WithParamInterface<ModeCase> {};
TEST_P(ResizeModes, ChoiceAndTypingAndOk) {
  const ModeCase& c = GetParam();
  TChildForm* child = OpenPattern(64, 48);
  std::vector<Sides> shown;
  ModalScript script({[&](HWND box) {
    Click(box, c.button);
    shown.push_back(Read(box));
    Type(box, IDC_RESIZEWIDTHEDIT, c.typedWidth);
    shown.push_back(Read(box));
    Click(box, IDOK);
  }});
  FMain->ClickResizeImage();
  EXPECT_EQ(shown, (std::vector<Sides>{c.afterChoice, c.afterTyping}));
  EXPECT_EQ(child->ImgView().Bitmap().Width(), std::stoi(c.afterTyping.width));
  EXPECT_EQ(child->ImgView().Bitmap().Height(), std::stoi(c.afterTyping.height));
}
// From 64 x 48, square takes the shorter side, 48, and then both sides follow the typing. Free
// changes only the width typed. Keep gives 32 * 48 / 64 = 24 for the height.
INSTANTIATE_TEST_SUITE_P(
    All, ResizeModes,
    ::testing::Values(ModeCase{"square", IDC_SQUAREIMAGEBUTTON, L"30", {L"48", L"48"}, {L"30", L"30"}},
                      ModeCase{"free", IDC_FREERESIZEBUTTON, L"30", {L"64", L"48"}, {L"30", L"48"}},
                      ModeCase{"keep", IDC_KEEPPROPORTIONSBUTTON, L"32", {L"64", L"48"}, {L"32", L"24"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoChangeCase {
  const char* name;
  std::function<void(HWND)> answer;
};
class ResizeWithoutChange : public ImageEffectsTest, public ::testing::WithParamInterface<NoChangeCase> {};
TEST_P(ResizeWithoutChange, LeavesImageAndHistoryAlone) {
  TChildForm* child = OpenPattern(64, 48);
  const TBitmap32 before = child->ImgView().Bitmap();
  ModalScript script({GetParam().answer});
  FMain->ClickResizeImage();
  EXPECT_EQ(script.Seen().size(), 1u);
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_FALSE(child->Undo().CanUndo());
}
INSTANTIATE_TEST_SUITE_P(All, ResizeWithoutChange,
                         ::testing::Values(NoChangeCase{"cancel",
                                                        [](HWND box) {
                                                          // Typing first gives the dialog a size that differs
                                                          // from the image, so a cancel that still applied it
                                                          // would be caught.
                                                          Type(box, IDC_RESIZEWIDTHEDIT, L"20");
                                                          Click(box, IDCANCEL);
                                                        }},
                                           NoChangeCase{"escape",
                                                        [](HWND box) {
                                                          Type(box, IDC_RESIZEWIDTHEDIT, L"20");
                                                          // Only posted and not pumped here, so the key is
                                                          // still in the queue when this step returns.
                                                          PostMessageW(GetDlgItem(box, IDC_RESIZEWIDTHEDIT), WM_KEYDOWN,
                                                                       VK_ESCAPE, 1);
                                                        }},
                                           NoChangeCase{"same_size",
                                                        [](HWND box) {
                                                          // The fields go to 20 x 15 and back to 64 x 48, so
                                                          // it is the final size that counts: OK on an
                                                          // unchanged size must not add an undo entry, even
                                                          // though the fields were edited.
                                                          Type(box, IDC_RESIZEWIDTHEDIT, L"20");
                                                          Type(box, IDC_RESIZEWIDTHEDIT, L"64");
                                                          Click(box, IDOK);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageEffectsTest, PastedTextThatIsNoNumberIsReportedAndTheDialogStaysOpen) {
  TChildForm* child = OpenPattern(64, 48);
  std::wstring widthAfterError;
  // One step for each time a box comes up: the dialog, the error message, and the dialog once more
  // after the message is closed.
  ModalScript script({[&](HWND box) {
                        HWND edit = GetDlgItem(box, IDC_RESIZEWIDTHEDIT);
                        SetFocus(edit);
                        SendMessageW(edit, EM_SETSEL, 0, -1);
                        if (OpenClipboard(box)) {
                          // Makes the dialog the clipboard's owner, which has to come before
                          // SetClipboardData.
                          EmptyClipboard();
                          // The clipboard takes only movable memory. Eight characters are enough
                          // for the five of the text and its terminator.
                          HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 8 * sizeof(wchar_t));
                          wcscpy(static_cast<wchar_t*>(GlobalLock(text)), L"12abc");
                          GlobalUnlock(text);
                          // On success the system owns the memory, so it is not freed here.
                          SetClipboardData(CF_UNICODETEXT, text);
                          CloseClipboard();
                        }
                        // A paste does not pass through the typing of single keys, where letters
                        // are dropped, so it can bring letters into the field. Being posted, it is
                        // handled after this step has returned, and it brings up the error without
                        // OK being clicked.
                        PostMessageW(edit, WM_PASTE, 0, 0);
                      },
                      ModalScript::Press(IDOK),
                      [&](HWND box) {
                        widthAfterError = ItemText(box, IDC_RESIZEWIDTHEDIT);
                        Type(box, IDC_RESIZEWIDTHEDIT, L"32");
                        Click(box, IDOK);
                      }});
  FMain->ClickResizeImage();
  ASSERT_EQ(script.Seen().size(), 3u);
  EXPECT_EQ(script.Seen()[1].text, L"'12abc' is not a valid integer value.");
  // The message belongs to the dialog, and the third box seen is the same window as the first, so
  // the dialog was kept and not opened again.
  EXPECT_EQ(script.Seen()[1].owner, script.Seen()[0].window);
  EXPECT_EQ(script.Seen()[2].window, script.Seen()[0].window);
  EXPECT_EQ(widthAfterError, L"64");  // written again when the dialog came back
  EXPECT_EQ(child->ImgView().Bitmap().Width(), 32);
  EXPECT_EQ(child->ImgView().Bitmap().Height(), 24);
}

// The button to choose, the size expected from a 200 x 100 image, and where its pixel 0, 0 must
// end up.
struct TurnCase {
  const char* name;
  int button;
  int width, height;
  POINT topLeftGoesTo;
};
class Rotations : public ImageEffectsTest, public ::testing::WithParamInterface<TurnCase> {};
TEST_P(Rotations, TurnTheImageAsChosen) {
  const TurnCase& c = GetParam();
  TChildForm* child = OpenPattern(200, 100);
  const TBitmap32 before = child->ImgView().Bitmap();
  bool rightChosen = false, inside = false;
  RECT rect{};
  ModalScript script({[&](HWND box) {
    // Read before the click below, so this is the dialog's own default choice.
    rightChosen = IsDlgButtonChecked(box, IDC_ROTATERIGHT90BUTTON) == BST_CHECKED;
    GetWindowRect(box, &rect);
    inside = ControlsInside(box);
    Click(box, c.button);
    Click(box, IDOK);
  }});
  FMain->ClickRotateImage();
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(script.Seen()[0].caption, L"Rotate Image");
  EXPECT_TRUE(rightChosen);
  EXPECT_TRUE(inside);
  // This dialog is fixed by its outer window size, whereas the resize dialog is checked by its
  // client size.
  EXPECT_EQ(rect.right - rect.left, TQVRotate::kWindowSize.cx);
  EXPECT_EQ(rect.bottom - rect.top, TQVRotate::kWindowSize.cy);
  const TBitmap32& after = child->ImgView().Bitmap();
  EXPECT_EQ(after.Width(), c.width);
  EXPECT_EQ(after.Height(), c.height);
  // The size alone cannot tell left from right, since both give 100 x 200; the corner pixel does.
  EXPECT_EQ(after.Pixel(c.topLeftGoesTo.x, c.topLeftGoesTo.y), before.Pixel(0, 0));
  EXPECT_EQ(StatusBarText(FMain->StatusBar()),
            std::to_wstring(c.width) + L" x " + std::to_wstring(c.height) + L" pixels - 100% zoom");
  EXPECT_TRUE(child->Undo().CanUndo());
}
// With width 200 and height 100, a right turn sends x, y to 99 - y, x, a left turn to y, 199 - x,
// and a half turn to 199 - x, 99 - y. Putting in 0, 0 gives the points listed.
INSTANTIATE_TEST_SUITE_P(All, Rotations,
                         ::testing::Values(TurnCase{"right", IDC_ROTATERIGHT90BUTTON, 100, 200, {99, 0}},
                                           TurnCase{"left", IDC_ROTATELEFT90BUTTON, 100, 200, {0, 199}},
                                           TurnCase{"half", IDC_ROTATE180BUTTON, 200, 100, {199, 99}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageEffectsTest, LeftThenRightGivesTheImageBackWithBothInTheHistory) {
  TChildForm* child = OpenPattern(200, 100);
  const TBitmap32 before = child->ImgView().Bitmap();
  // The second step presses OK without choosing, and so relies on the right turn being the
  // default.
  ModalScript script({[](HWND box) {
                        Click(box, IDC_ROTATELEFT90BUTTON);
                        Click(box, IDOK);
                      },
                      ModalScript::Press(IDOK)});
  FMain->ClickRotateImage();
  FMain->ClickRotateImage();
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  // Takes back only the right turn, leaving the left-turned image, which is 100 wide; the second
  // undo reaches the opened image and empties the history.
  FMain->ClickUndo();
  EXPECT_EQ(child->ImgView().Bitmap().Width(), 100);
  FMain->ClickUndo();
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_FALSE(child->Undo().CanUndo());
}

TEST_F(ImageEffectsTest, RotateCancelChangesNothing) {
  TChildForm* child = OpenPattern(20, 10);
  const TBitmap32 before = child->ImgView().Bitmap();
  ModalScript script({[](HWND box) {
    // A half turn keeps the size at 20 x 10, so only the pixel comparison below could show that it
    // was applied after all.
    Click(box, IDC_ROTATE180BUTTON);
    Click(box, IDCANCEL);
  }});
  FMain->ClickRotateImage();
  EXPECT_EQ(script.Seen().size(), 1u);
  EXPECT_TRUE(child->ImgView().Bitmap().SamePixels(before));
  EXPECT_FALSE(child->Undo().CanUndo());
}

TEST_F(ImageEffectsTest, WithoutAnImageBothSaySorry) {
  StartEditor();
  // One message for each command; the count below also shows that neither went on to open its
  // dialog.
  ModalScript script({ModalScript::Press(IDOK), ModalScript::Press(IDOK)});
  FMain->ClickResizeImage();
  FMain->ClickRotateImage();
  ASSERT_EQ(script.Seen().size(), 2u);
  for (const SeenBox& box : script.Seen()) {
    EXPECT_EQ(box.text, L"You must have an image open first.");
    EXPECT_EQ(box.caption, L"Sorry");
    EXPECT_EQ(box.owner, FMain->Handle());
  }
}
