// What a screen reader reads of the toolbar's buttons and the dialogs'
// controls, asked of the system's accessibility layer as a reader asks it.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "AccessKeys.h"
#include "Application.h"
#include "BatchDialog.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "FileDialogs.h"
#include "OwnedHandles.h"
#include "QVAboutBox.h"
#include "QVDialogIds.h"
#include "WindowFacts.h"

namespace {
// Wraps a child number in the VARIANT that the IAccessible calls take: CHILDID_SELF (0) means the
// object itself, 1 and up its elements. A VT_I4 value owns nothing, so the temporaries passed
// below need no VariantClear.
VARIANT Child(long id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// Takes over the string and frees it, so the caller must not touch `text` afterwards. The length
// comes from SysStringLen, not from a terminator, and null gives an empty string.
std::wstring Taken(BSTR text) {
  std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return out;
}

// Asks for the client area's object, not the one for the window with its frame. The call's result
// is not looked at: a failure shows as an empty pointer, which callers have to test.
ComPtr<IAccessible> AccessibleOf(HWND window) {
  ComPtr<IAccessible> accessible;
  AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(accessible.put()));
  return accessible;
}

// What one element answered. A property it does not supply keeps its default: an empty string, 0
// or an empty rectangle. `place` is in screen coordinates.
struct Element {
  std::wstring name, description, keys;
  long role = 0, state = 0;
  RECT place{};
};
Element Read(IAccessible& accessible, long child) {
  Element e;
  BSTR text = nullptr;
  // Compared with S_OK itself, because S_FALSE, the answer for a property without a value, also
  // counts as success.
  if (accessible.get_accName(Child(child), &text) == S_OK) e.name = Taken(text);
  text = nullptr;
  if (accessible.get_accDescription(Child(child), &text) == S_OK) e.description = Taken(text);
  text = nullptr;
  if (accessible.get_accKeyboardShortcut(Child(child), &text) == S_OK) e.keys = Taken(text);
  VARIANT v;
  VariantInit(&v);
  // A role may also come as a string; only a numeric one is read, and otherwise `role` stays 0.
  if (accessible.get_accRole(Child(child), &v) == S_OK && v.vt == VT_I4) e.role = v.lVal;
  VariantInit(&v);
  if (accessible.get_accState(Child(child), &v) == S_OK && v.vt == VT_I4) e.state = v.lVal;
  LONG x = 0, y = 0, w = 0, h = 0;
  // The system gives a corner and a size, the RECT wants edges: x = 10 and w = 24 make right = 34.
  if (accessible.accLocation(&x, &y, &w, &h, Child(child)) == S_OK) e.place = {x, y, x + w, y + h};
  return e;
}

std::string ClassName(HWND w) {
  char name[64] = "";
  GetClassNameA(w, name, 64);
  return name;
}

// Labels and frames are names of other controls, not controls to operate.
bool TakesInput(HWND control) {
  const std::string kind = ClassName(control);
  if (kind == "Static") return false;
  // A frame has the same window class as a push button, so only its style tells them apart. Button
  // types are values, not flags, hence the mask and the comparison instead of a bit test.
  if (kind == "Button" && (GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) return false;
  return IsWindowVisible(control) != 0;
}

// What a reader says for a control: the accessibility layer's name; an edit
// box, whose own text is its value, is named by the label just before it.
std::wstring NameOf(HWND control) {
  std::wstring name;
  if (ComPtr<IAccessible> accessible = AccessibleOf(control)) name = Read(*accessible.get(), CHILDID_SELF).name;
  if (ClassName(control) == "Edit" && name == app::Widen(TextOf(control))) {
    // The previous sibling in z-order, so a label must stand directly before its edit box in the
    // dialog. With anything else there the name becomes empty, and ExpectEveryNameGiven reports
    // the control.
    HWND label = GetWindow(control, GW_HWNDPREV);
    name = label && ClassName(label) == "Static" ? keys::Shown(app::Widen(TextOf(label))) : L"";
  }
  return name;
}

// Every control of the window that takes input, with the name a reader says.
std::vector<std::pair<int, std::wstring>> NamesOf(HWND window) {
  std::vector<std::pair<int, std::wstring>> names;
  // Walks the direct children in z-order, which is the order the lists compared below depend on.
  // It has to run while the window is showing, since TakesInput drops invisible controls.
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (TakesInput(c)) names.emplace_back(GetDlgCtrlID(c), NameOf(c));
  return names;
}

void ExpectEveryNameGiven(const std::vector<std::pair<int, std::wstring>>& names) {
  // Without this an empty list would pass, as the loop would have nothing to check.
  ASSERT_FALSE(names.empty());
  for (const auto& [id, name] : names) EXPECT_FALSE(name.empty()) << "control " << id;
}
}  // namespace

TEST_F(EditorTest, ToolbarButtonsTellScreenReadersTheirNamesRolesAndKeys) {
  StartEditor();
  TToolbarPager& pager = FMain->Pager();
  ComPtr<IAccessible> accessible = AccessibleOf(pager.Handle());
  ASSERT_TRUE(accessible);
  LONG count = 0;
  ASSERT_EQ(accessible->get_accChildCount(&count), S_OK);
  std::vector<const TToolbarPager::Button*> buttons;
  for (const auto& g : pager.Groups())
    for (const auto& b : g.buttons) buttons.push_back(&b);
  // Child 1 is the tab and the buttons follow, group by group, from child 2. Hence `i + 2` below:
  // the first button, index 0, is child 2.
  ASSERT_EQ(count, LONG(1 + buttons.size()));
  EXPECT_EQ(Read(*accessible.get(), CHILDID_SELF).role, ROLE_SYSTEM_TOOLBAR);
  EXPECT_EQ(Read(*accessible.get(), 1).name, L"Home");
  EXPECT_EQ(Read(*accessible.get(), 1).role, ROLE_SYSTEM_PAGETAB);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const TToolbarPager::Button& b = *buttons[i];
    SCOPED_TRACE(app::Narrow(b.caption));
    const Element e = Read(*accessible.get(), long(i + 2));
    const cmd::Command& c = *cmd::Find(WORD(b.id));
    EXPECT_EQ(e.name, c.text);
    // Searching from position 0 only makes this a prefix test, so the description may go on after
    // the hint, as "(Ctrl+O)" does below.
    EXPECT_EQ(e.description.rfind(c.hint, 0), 0u);
    EXPECT_EQ(e.role, c.dropDown ? ROLE_SYSTEM_BUTTONDROPDOWN : ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_FALSE(e.keys.empty());
    RECT screen = pager.ButtonRect(b.id);
    // ButtonRect is relative to the pager, accLocation to the screen. The rectangle is converted
    // as two points, its corners.
    MapWindowPoints(pager.Handle(), nullptr, reinterpret_cast<POINT*>(&screen), 2);
    EXPECT_TRUE(EqualRect(&e.place, &screen));
    EXPECT_FALSE(e.state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE));
  }
  EXPECT_EQ(Read(*accessible.get(), 2).keys, L"Ctrl+O");
  EXPECT_EQ(Read(*accessible.get(), 2).description, L"Open an image (Ctrl+O)");
  const auto childOf = [&](int id) { return long(pager.AccessibleChildOf(id)); };
  EXPECT_EQ(Read(*accessible.get(), childOf(cmd::Filters)).keys, L"Alt+T");
  EXPECT_EQ(Read(*accessible.get(), childOf(cmd::ResizeImage)).keys, L"Alt+I, R");
  EXPECT_EQ(Read(*accessible.get(), childOf(cmd::Help)).keys, L"Alt+H");

  // The reader follows the keyboard into the toolbar.
  SetFocus(pager.Handle());
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(accessible->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.lVal, childOf(cmd::FileOpen));
  EXPECT_TRUE(Read(*accessible.get(), childOf(cmd::FileOpen)).state & STATE_SYSTEM_FOCUSED);

  // Collapsed, the buttons are hidden from it too.
  FMain->CollapseToolbarExecute();
  EXPECT_TRUE(Read(*accessible.get(), childOf(cmd::FileOpen)).state & STATE_SYSTEM_INVISIBLE);
  FMain->CollapseToolbarExecute();
}

TEST_F(EditorTest, TheReadersDefaultActionPressesAToolbarButton) {
  StartEditor();
  ComPtr<IAccessible> accessible = AccessibleOf(FMain->Pager().Handle());
  ASSERT_TRUE(accessible);
  ASSERT_EQ(accessible->accDoDefaultAction(Child(FMain->Pager().AccessibleChildOf(TToolbarPager::kTabCommand))), S_OK);
  // Messages are dispatched until the toolbar has collapsed, so the action need not take effect
  // within the call itself.
  EXPECT_TRUE(PumpUntil([&] { return FMain->ToolbarCollapsed(); }));
}

TEST_F(EditorTest, EveryControlOfTheResizeAndRotateDialogsHasAName) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"named.png", 40, 30)));
  std::vector<std::pair<int, std::wstring>> resize, rotate;
  {
    // The script must exist before the command runs, because the click does not return until the
    // dialog has closed. The names are gathered inside the action, while the controls still exist,
    // and Cancel leaves the image as it was. The block ends this script before the next dialog
    // gets its own.
    ModalScript script({[&](HWND box) {
      resize = NamesOf(box);
      ModalScript::Press(IDCANCEL)(box);
    }});
    FMain->ClickResizeImage();
  }
  {
    ModalScript script({[&](HWND box) {
      rotate = NamesOf(box);
      ModalScript::Press(IDCANCEL)(box);
    }});
    FMain->ClickRotateImage();
  }
  ExpectEveryNameGiven(resize);
  ExpectEveryNameGiven(rotate);
  const std::vector<std::pair<int, std::wstring>> expectedResize = {
      {IDOK, L"OK"},
      {IDC_RESIZEWIDTHEDIT, L"Width:"},
      {IDC_WIDTHUPDOWN, L"Width"},
      {IDC_RESIZEHEIGHTEDIT, L"Height:"},
      {IDC_HEIGHTUPDOWN, L"Height"},
      {IDC_KEEPPROPORTIONSBUTTON, L"Keep image proportions"},
      {IDC_SQUAREIMAGEBUTTON, L"Make image square"},
      {IDC_FREERESIZEBUTTON, L"Resize (not to proportion)"},
      {IDCANCEL, L"Cancel"}};
  // Compares ids, names, order and count, so a control added, moved or relabelled in the dialog
  // needs its row changed here too.
  EXPECT_EQ(resize, expectedResize);
}

TEST_F(EditorTest, TheSaveDialogsQualityRowHasNames) {
  StartEditor();
  ASSERT_TRUE(Open(MakeImage(L"quality.png", 40, 30)));
  std::wstring box, arrows;
  {
    ModalScript script({[&](HWND dialog) {
      // Picks out the two controls by their ids; the dialog's other controls are not examined.
      box = NameOf(GetDlgItem(dialog, app::kJpegQualityEditId));
      arrows = NameOf(GetDlgItem(dialog, app::kJpegQualityArrowsId));
      ModalScript::Press(IDCANCEL)(dialog);
    }});
    FMain->ClickSaveImageFile();
  }
  EXPECT_EQ(box, L"JPEG quality:");
  EXPECT_EQ(arrows, L"JPEG quality");
}

TEST_F(EditorTest, EveryControlOfTheBatchDialogAndTheBoxesHasAName) {
  StartEditor();
  std::vector<std::pair<int, std::wstring>> batch;
  int focused = 0;
  {
    // GetFocus sees only the calling thread's focus. It works here because the script's timer runs
    // the action on the thread that shows the dialog.
    ModalScript script({[&](HWND box) {
      batch = NamesOf(box);
      // Where the user types first.
      focused = GetDlgCtrlID(GetFocus());
      ModalScript::Press(IDCANCEL)(box);
    }});
    // Opens the dialog directly with a filter name, a file count and a suggested folder, so no
    // filter has to be run first.
    app::AskBatchFolder(FMain->Handle(), L"Rivelstrand Free...", 3, PathOf(L"filtered"));
  }
  ExpectEveryNameGiven(batch);
  EXPECT_EQ(focused, IDC_BATCHFOLDEREDIT);
  for (const auto& [id, name] : batch)
    if (id == IDC_BATCHFOLDEREDIT) EXPECT_EQ(name, L"Save the results in:");

  std::wstring about;
  {
    ModalScript script({[&](HWND box) {
      if (ComPtr<IAccessible> accessible = AccessibleOf(box)) about = Read(*accessible.get(), CHILDID_SELF).name;
      // Posted, not sent, so the action finishes before the box handles its closing.
      PostMessageW(box, WM_CLOSE, 0, 0);
    }});
    // The about box has a window class of its own, which the script is given before the box opens.
    script.AlsoAnswer(app::AboutBoxClassName());
    FMain->ClickAbout();
  }
  EXPECT_EQ(about, L"About Photo Editor");
}
