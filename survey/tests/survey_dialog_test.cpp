// Loads the real Partingpoll module and drives its exports and dialog the
// way an NSIS uninstaller and a user would, in process.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/nsis_stack.h"
#include "ModalScript.h"
#include "dialog_template.h"
#include "survey_resources.h"

namespace {

using Text = std::basic_string<TCHAR>;
using StackItem = NsisStackItem<TCHAR>;
using Export = void(__cdecl*)(HWND, int, TCHAR*, StackItem**, void*);

// Capacity in characters, terminator included, that Call reports to the exports and that a stack
// item has at least.
constexpr int kStringSize = 1024;

// Loaded once, on first use, and kept from then on, so what one call stores in the module, such as
// a title, is still there for the next.
HMODULE Module() {
  static HMODULE module = LoadLibrary(TEXT("Partingpoll.dll"));
  return module;
}

// The installer's string stack: items are GlobalAlloc'ed like NSIS does.
class InstallerStack {
 public:
  // Frees only what the exports left behind; items they took off are no longer reachable from
  // top_. The link is read before its item goes.
  ~InstallerStack() {
    while (top_) {
      StackItem* next = top_->next;
      GlobalFree(top_);
      top_ = next;
    }
  }
  void Push(const Text& text) {
    // Installers built with a larger string size hand over longer items.
    const std::size_t size = std::max<std::size_t>(kStringSize, text.size() + 1);
    // GPTR zero-fills the block, and size is at least one character more than the text, so the
    // copy below, which writes no terminator, still ends in a null. A 2000-character text gets
    // room for 2001 characters, a short one for 1024.
    auto* item = static_cast<StackItem*>(GlobalAlloc(GPTR, sizeof(StackItem) + size * sizeof(TCHAR)));
    text.copy(item->text, text.size());
    item->next = top_;
    top_ = item;
  }
  // Pushes the call's arguments so that the first one ends on top.
  void PushArguments(std::vector<Text> arguments) {
    // Given {a, b, c}, this pushes c, b, a, so a call that pops reads a first.
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) Push(*it);
  }
  std::vector<Text> Items() const {
    std::vector<Text> items;
    for (StackItem* item = top_; item; item = item->next) items.emplace_back(item->text);
    return items;
  }
  // Hands out the address of the head, so that an export can pop by rewriting top_ itself.
  StackItem** Top() { return &top_; }

 private:
  StackItem* top_ = nullptr;
};

// A missing export fails the test here, but ASSERT_NE leaves only this function; the test body
// carries on after it.
void Call(const char* name, InstallerStack& stack) {
  auto function = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(Module(), name)));
  ASSERT_NE(function, nullptr) << name;
  // Static, so the block is zeroed once and then shared by all later calls.
  static TCHAR variables[25 * kStringSize];
  function(nullptr, kStringSize, variables, stack.Top(), nullptr);
}

// Gives an empty text for a missing window and cuts longer texts at 4095 characters.
Text WindowText(HWND window) {
  TCHAR text[4096] = {};
  GetWindowText(window, text, 4096);
  return text;
}

Text ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

Text ModuleString(UINT id) {
  TCHAR text[512] = {};
  LoadString(Module(), id, text, 512);
  return text;
}

// Posted rather than sent, so that the script's action returns first and the dialog's own loop
// then handles the click.
void Click(HWND dialog, int id) { PostMessage(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

TEST(SurveyTemplate, DialogIsLaidOutAsDesigned) {
  HRSRC resource = FindResource(Module(), MAKEINTRESOURCE(IDD_SURVEY), RT_DIALOG);
  ASSERT_NE(resource, nullptr);
  const auto parsed =
      ParseDialogTemplateEx(LockResource(LoadResource(Module(), resource)), SizeofResource(Module(), resource));
  ASSERT_TRUE(parsed.has_value());
  const DialogTemplate& dialog = *parsed;
  EXPECT_EQ(dialog.style, static_cast<uint32_t>(DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT));
  EXPECT_EQ(dialog.cx, 270);
  EXPECT_EQ(dialog.cy, 87);
  // The template carries string names where texts belong; the dialog tests below see the real
  // strings, so these are swapped in at run time.
  EXPECT_EQ(dialog.caption, "IDS_CAPTION");
  EXPECT_EQ(dialog.typeface, "Tahoma");
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.weight, 400);

  struct Expected {
    uint32_t id;
    uint16_t classOrdinal;
    uint32_t kindStyle;
    const char* text;
    int16_t x, y, cx, cy;
  };
  const Expected expected[] = {
      {IDC_TAKESURVEY, 0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, "IDS_TAKESURVEY", 50, 68, 80, 14},
      {IDC_NOTHANKS, 0x80, BS_PUSHBUTTON | WS_TABSTOP, "IDS_NOTHANKS", 140, 68, 80, 14},
      {IDC_GROUP, 0x80, BS_GROUPBOX, "", 9, 2, 250, 61},
      {IDC_MAINTEXT, 0x82, SS_LEFT, "IDS_PLEASETAKE", 18, 14, 234, 26},
      {IDC_NETNOTE, 0x82, SS_CENTER, "IDS_NEEDNET", 12, 44, 245, 10},
  };
  // Stops here on a different count, since the loop indexes both lists by the same position.
  ASSERT_EQ(dialog.items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& item = dialog.items[i];
    const auto& want = expected[i];
    SCOPED_TRACE(want.text);
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.classOrdinal, want.classOrdinal);
    // These three bits are masked out, so the table need not list them; WS_TABSTOP is still
    // compared and has to match.
    EXPECT_EQ(item.style & ~static_cast<uint32_t>(WS_CHILD | WS_VISIBLE | WS_GROUP), want.kindStyle);
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
  }
}

TEST(SurveyTemplate, StringsReadAsWritten) {
  const std::pair<UINT, const TCHAR*> strings[] = {
      {IDS_NOCONNECTION, TEXT("I was unable to establish a connection to the\nquorvane website. Are you sure you're\n")
                             TEXT("currently connected to the Internet?")},
      {IDS_NOCONNECTION_CAPTION, TEXT("Sorry...")},
      {IDS_SORRYTOSEEYOUGO, TEXT("We're sorry to see you go.")},
      {IDS_TAKESURVEY, TEXT("Take the survey!")},
      {IDS_NOTHANKS, TEXT("Just uninstall.")},
      {IDS_PLEASETAKE, TEXT("Please take a short survey and tell us why you're uninstalling %ProductName%. It will ")
                           TEXT("only take a minute, and your comments will be very helpful to us.")},
      {IDS_NEEDNET, TEXT("You'll need an internet connection to take the survey.")},
      {IDS_STARTINGBROWSER, TEXT("Please wait - starting your web browser...")},
  };
  for (const auto& [id, text] : strings) EXPECT_EQ(ModuleString(id), text) << id;
}

// Filled while the dialog is open, because it is gone once the export returns. The handles are
// only compared afterwards, not used.
struct Observed {
  Text caption, mainText, note, takeText, skipText, fontFace;
  HWND focus = nullptr, afterTake = nullptr, afterSkip = nullptr;
  HWND take = nullptr, skip = nullptr;
};

Observed Observe(HWND dialog) {
  Observed seen;
  seen.caption = WindowText(dialog);
  seen.mainText = ItemText(dialog, IDC_MAINTEXT);
  seen.note = ItemText(dialog, IDC_NETNOTE);
  seen.takeText = ItemText(dialog, IDC_TAKESURVEY);
  seen.skipText = ItemText(dialog, IDC_NOTHANKS);
  LOGFONT font = {};
  // If the dialog has no font set, the message gives null, the call fails and the face name stays
  // empty.
  GetObject(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  seen.fontFace = font.lfFaceName;
  seen.take = GetDlgItem(dialog, IDC_TAKESURVEY);
  seen.skip = GetDlgItem(dialog, IDC_NOTHANKS);
  // GetFocus sees only the calling thread's focus, which works because the script acts on the
  // thread that runs the dialog.
  seen.focus = GetFocus();
  seen.afterTake = GetNextDlgTabItem(dialog, seen.take, FALSE);
  seen.afterSkip = GetNextDlgTabItem(dialog, seen.skip, FALSE);
  return seen;
}

// The script has to exist before NSISRunSurvey, which does not return until the dialog closes. The
// bottom item "kept" shows that the calls take off just their own arguments: one, one and three.
TEST(SurveyDialog, ShowsTheInstallersTextsAndClosesWithJustUninstall) {
  InstallerStack stack;
  stack.Push(TEXT("kept"));
  stack.Push(TEXT("Goodbye from Pictavo"));
  Call("NSISSetTitle", stack);
  stack.Push(TEXT("Tell us & why"));
  Call("NSISSetMainText", stack);
  stack.PushArguments({TEXT("qvnohandler:never-opened"), TEXT("photoeditor"), TEXT("1.0")});

  Observed seen;
  ModalScript script({[&](HWND dialog) {
    seen = Observe(dialog);
    Click(dialog, IDC_NOTHANKS);
  }});
  Call("NSISRunSurvey", stack);

  EXPECT_EQ(script.Seen().size(), 1u);  // no warning box: nothing was opened
  EXPECT_EQ(seen.caption, TEXT("Goodbye from Pictavo"));
  EXPECT_EQ(seen.mainText, TEXT("Tell us & why"));
  EXPECT_EQ(seen.note, TEXT("You'll need an internet connection to take the survey."));
  EXPECT_EQ(seen.takeText, TEXT("Take the survey!"));
  EXPECT_EQ(seen.skipText, TEXT("Just uninstall."));
  EXPECT_EQ(seen.fontFace, TEXT("Tahoma"));
  EXPECT_EQ(seen.focus, seen.take);  // the default button has the focus
  EXPECT_EQ(seen.afterTake, seen.skip);
  EXPECT_EQ(seen.afterSkip, seen.take);
  EXPECT_EQ(stack.Items(), std::vector<Text>{TEXT("kept")});
}

TEST(SurveyDialog, EscapeAndTheCloseBoxCloseIt) {
  const std::function<void(HWND)> closers[] = {
      [](HWND dialog) { PostMessage(GetFocus() ? GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 0); },
      [](HWND dialog) { PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const auto& close : closers) {
    InstallerStack stack;
    // One argument more than NSISRunSurvey gets; the empty stack afterwards shows that all four
    // are taken.
    stack.PushArguments({TEXT("qvnohandler:x"), TEXT("a"), TEXT("1"), TEXT("")});
    ModalScript script({close});
    Call("NSISRunSurveyAff", stack);
    EXPECT_EQ(script.Seen().size(), 1u);
    EXPECT_TRUE(stack.Items().empty());
  }
}

TEST(SurveyDialog, ShellFailureShowsTheWarning) {
  InstallerStack stack;
  stack.PushArguments({TEXT("qvnohandler:survey"), TEXT("photoeditor"), TEXT("1.0")});
  Text note, text, caption;
  ModalScript script({[](HWND dialog) { Click(dialog, IDC_TAKESURVEY); },
                      [&](HWND box) {
                        // The warning is owned by the survey dialog, so the changed note can still
                        // be read from the dialog behind it.
                        note = ItemText(GetWindow(box, GW_OWNER), IDC_NETNOTE);
                        caption = WindowText(box);
                        // 0xFFFF is the id Windows gives the message label of a message box.
                        text = ItemText(box, 0xFFFF);
                        PostMessage(box, WM_COMMAND, IDOK, 0);
                      }});
  Call("NSISRunSurvey", stack);
  ASSERT_EQ(script.Seen().size(), 2u);
  EXPECT_EQ(note, TEXT("Please wait - starting your web browser..."));
  EXPECT_EQ(caption, TEXT("Sorry..."));
  EXPECT_EQ(text, TEXT("I was unable to establish a connection to the\nquorvane website. Are you sure you're\n")
                      TEXT("currently connected to the Internet?"));
}

// The title is kept in the module, so it survives until the run: 2000 characters go in, and 1023
// come back, because one of the 1024 is spent on the terminator.
TEST(SurveyDialog, OverlongTitleIsCutAndEmptyStackStillOpensTheDialog) {
  InstallerStack stack;
  stack.Push(Text(2000, TEXT('t')));
  Call("NSISSetTitle", stack);
  Text caption, mainText;
  ModalScript script({[&](HWND dialog) {
    caption = WindowText(dialog);
    Click(dialog, IDC_NOTHANKS);
  }});
  Call("NSISRunSurvey", stack);  // nothing left on the stack
  EXPECT_EQ(script.Seen().size(), 1u);
  EXPECT_EQ(caption, Text(1023, TEXT('t')));
}

}  // namespace
