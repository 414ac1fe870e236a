/*
 * Runs the system's open and save dialogs with a preview pane and, when saving, a JPEG quality row
 * and a note on metadata. Each asking function keeps a PreviewState on its stack and hands it over
 * in lCustData; the hook keeps the pointer, builds the extra controls once the dialog is ready and
 * refreshes them on its notifications. A subclass on the dialog sees OK first and takes paths the
 * dialog cannot hold: it stores them in the state and cancels. A dialog that reports a cancel may
 * therefore still have a result, so callers look at `longPaths` before giving up.
 */
#include "FileDialogs.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <vector>

#include "AppTexts.h"
#include "Application.h"
#include "Bitmap32Draw.h"
#include "DialogPlacement.h"
#include "FilePaths.h"
#include "Fonts.h"
#include "ImageFiles.h"
#include "Notices.h"
#include "OffScreenPaint.h"
#include "OwnedHandles.h"
#include "PathForms.h"
#include "SaveTempNames.h"
#include "ScreenColours.h"
#include "UserSettings.h"
#include "WindowClass.h"

namespace app {
namespace {
// These sizes are for 96 DPI and pass through the dialog's TLayoutScale wherever they are used.
constexpr int kPreviewWidth = 200;
constexpr int kPreviewMargin = 8;
constexpr int kQualityRowHeight = 22;
constexpr int kNoteHeight = 32;  // two lines
const wchar_t* const kPreviewClass = L"QVPreviewPane";

// What a preview pane shows: a picture and a line of text under it.
struct PreviewState {
  TBitmap32 picture;
  std::wstring caption;
  // Borrowed: the bitmap must outlive the dialog.
  const TBitmap32* fallback = nullptr;  // shown when no file is selected
  bool offersJpegQuality = false;       // the save dialog's quality row
  int jpegQuality = kDefaultJpegQuality;
  bool opening = true;                  // the files must exist
  bool multiple = false;                // several names may be typed
  std::vector<std::wstring> longPaths;  // chosen past the dialog, see TakeLongPaths
  TLayoutScale scale;                   // of the pane and the row, drawn at 96 DPI
  bool notesMetadata = false;           // the save dialog's note on the photo's metadata
};

// The dialog's own font, measured against the same face at 96 DPI.
TLayoutScale PaneScale(HWND dialog) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW face{};
  // Without a font to measure, the default scale is used.
  if (!font || !GetObjectW(font, sizeof(face), &face)) return {};
  const int dpi = DpiOf(dialog);
  // lfHeight is negative when it gives the character height, hence the abs. A height of -12 at 96
  // DPI is 12 * 72 / 96 = 9 points, and -18 at 144 DPI is 9 as well.
  const int points = std::max(1, MulDiv(std::abs(face.lfHeight), 72, dpi));
  return LayoutScaleFor(dpi, font, face.lfFaceName, points, {L"JPEG quality:", L"100", L"0000 x 0000 pixels"});
}

// Paints from the PreviewState in the window's user data. AddPreviewPane stores it only after the
// window exists, so a paint before that finds null and draws just the empty box.
LRESULT CALLBACK PreviewProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Painting covers the whole client area, so erasing first would only flicker.
  if (msg == WM_ERASEBKGND) return 1;
  if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wp, lp);
  auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  Guarded([&] {
    PaintOffScreen(hwnd, [&](HDC mem, const RECT& client) {
      FillRect(mem, &client, GetSysColorBrush(COLOR_BTNFACE));
      const TLayoutScale& px = state ? state->scale : TLayoutScale();
      RECT box = {0, 0, client.right, client.bottom - px(20)};
      FillRect(mem, &box, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      FrameRect(mem, &box, GetSysColorBrush(COLOR_BTNSHADOW));
      if (state) {
        // A picture read from the selected file goes before the fallback.
        const TBitmap32& pic = state->picture.Empty() && state->fallback ? *state->fallback : state->picture;
        if (!pic.Empty()) {
          const int roomW = box.right - px(8), roomH = box.bottom - px(8);
          // The 1.0 keeps small pictures from being enlarged. With room for 192 x 192, a 768 x 384
          // picture has the candidates 1, 0.25 and 0.5, so it is drawn at 0.25 as 192 x 96.
          const double scale = std::min({1.0, double(roomW) / pic.Width(), double(roomH) / pic.Height()});
          // A very flat picture would round down to nothing: 4000 x 10 at 0.048 has a height of 0,
          // which becomes 1.
          const int w = std::max(1, int(pic.Width() * scale)), h = std::max(1, int(pic.Height() * scale));
          RECT target = {(box.right - w) / 2, (box.bottom - h) / 2, (box.right - w) / 2 + w, (box.bottom - h) / 2 + h};
          DrawBitmap32Scaled(mem, target, pic, scale, 0, 0, Color32(255, 255, 255));
        }
        RECT text = {0, client.bottom - px(18), client.right, client.bottom};
        SetBkMode(mem, TRANSPARENT);
        SelectedObject usingFont(mem, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(mem, state->caption.c_str(), -1, &text, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
      }
    });
  });
  return 0;
}

// What a dialog's message of this kind gives, whatever its length.
std::wstring DialogText(HWND dialog, UINT message) {
  // The message is sent twice. The first has no buffer and returns the size needed, with the
  // closing NUL, so 1 is an empty text and a negative value an error.
  const LRESULT size = SendMessageW(dialog, message, 0, 0);
  if (size <= 1) return {};
  std::wstring text(std::size_t(size), L'\0');
  const LRESULT got = SendMessageW(dialog, message, WPARAM(size), reinterpret_cast<LPARAM>(text.data()));
  if (got <= 0) return {};
  // The second answer may differ from the first, so it is held within the buffer; the closing NULs
  // are then removed.
  text.resize(std::min<std::size_t>(std::size_t(got), text.size()));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

// The hook's dialog is a child of the real one, which is why the path and the pane are both looked
// up through the parent.
void ShowSelection(HWND hookDialog, PreviewState& state) {
  HWND dialog = GetParent(hookDialog);
  const std::wstring path = DialogText(dialog, CDM_GETFILEPATH);
  // Cleared first, so the last selection's picture cannot remain when nothing is read below.
  state.picture.Delete();
  state.caption.clear();
  // No path, a folder or a name that does not exist all skip the reading and leave the fallback,
  // if there is one, to be shown.
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(SystemPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    try {
      int w = 0, h = 0;
      const int side = state.scale(kPreviewWidth);
      std::vector<std::uint8_t> profile;
      state.picture = ReadImagePreview(path, side, side, w, h, &profile);
      // In the screen's colours, as the image window will show it.
      const WindowDc screen(dialog);
      // With no conversion the pixels stay as they were read.
      if (const auto conversion = ScreenConversion(profile, screen.get())) conversion->Apply(state.picture);
      state.caption = std::to_wstring(w) + L" x " + std::to_wstring(h) + L" pixels";
    } catch (const std::exception&) {
      // A file that cannot be read must not disturb the dialog; only the caption tells of it.
      state.caption = L"No preview";
    }
  } else if (state.fallback && !state.fallback->Empty()) {
    state.caption =
        std::to_wstring(state.fallback->Width()) + L" x " + std::to_wstring(state.fallback->Height()) + L" pixels";
  }
  // Also the pane's text, for screen readers.
  HWND pane = GetDlgItem(dialog, kPreviewPaneId);
  SetWindowTextW(pane, state.caption.c_str());
  // No erasing is asked for, as the pane repaints itself whole.
  InvalidateRect(pane, nullptr, FALSE);
}

// "JPEG quality:" and a number from 1 to 100 with arrows, under the preview.
void AddJpegQualityRow(HWND dialog, const TLayoutScale& px, int left, int top, int quality) {
  // Controls created by hand start with the system font, so they are given the dialog's.
  const auto font = WPARAM(SendMessageW(dialog, WM_GETFONT, 0, 0));
  const int labelWidth = px(80), editWidth = px(60), rowHeight = px(kQualityRowHeight);
  // Created just before the edit box: the label's access key, Alt+J, moves the focus to the
  // control that follows it.
  HWND label =
      CreateWindowExW(0, L"STATIC", L"&JPEG quality:", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, left, top, labelWidth,
                      rowHeight, dialog, reinterpret_cast<HMENU>(INT_PTR(kJpegQualityLabelId)), Instance(), nullptr);
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER,
                              left + labelWidth, top, editWidth, rowHeight, dialog,
                              reinterpret_cast<HMENU>(INT_PTR(kJpegQualityEditId)), Instance(), nullptr);
  // Created without a size, since attaching the buddy below places the arrows at the right edge of
  // the edit box.
  HWND arrows = CreateWindowExW(
      // The window text is what a screen reader calls the arrows.
      0, UPDOWN_CLASSW, L"JPEG quality",
      WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0, dialog,
      reinterpret_cast<HMENU>(INT_PTR(kJpegQualityArrowsId)), Instance(), nullptr);
  for (HWND control : {label, edit}) SendMessageW(control, WM_SETFONT, font, FALSE);
  SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // The range is set before the position, which the control holds within it.
  SendMessageW(arrows, UDM_SETRANGE32, kLowestJpegQuality, kHighestJpegQuality);
  // With UDS_SETBUDDYINT this also writes the number into the edit box, so the buddy must be
  // attached by now.
  SendMessageW(arrows, UDM_SETPOS32, 0, quality);
}

// Whether the chosen type keeps the photo's metadata, said under the quality
// row; the type as its list shows it.
void ShowMetadataNote(HWND dialog) {
  const auto& types = WritableTypes();
  // The list counts from 0 and filter indices from 1. No selection is -1 and becomes 0, which the
  // next test treats as a type that keeps metadata.
  const auto filterIndex = std::size_t(SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0) + 1);
  const bool keeps = filterIndex < 1 || filterIndex > types.size() ||
                     KeepsMetadata(std::wstring(L"x.") + types[filterIndex - 1].extension);
  SetDlgItemTextW(dialog, kMetadataNoteId,
                  keeps ? L"The photo's metadata and colour profile are kept."
                        : L"BMP files keep none of the photo's metadata or colour profile.");
}

void AddMetadataNote(HWND dialog, const TLayoutScale& px, int left, int top) {
  // Created empty; ShowMetadataNote finds it by its id and fills in the text.
  HWND note =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, left, top, px(kPreviewWidth),
                      px(kNoteHeight), dialog, reinterpret_cast<HMENU>(INT_PTR(kMetadataNoteId)), Instance(), nullptr);
  SendMessageW(note, WM_SETFONT, WPARAM(SendMessageW(dialog, WM_GETFONT, 0, 0)), FALSE);
}

// The quality row applies to JPEG files: enabled while that type is chosen.
void EnableJpegQuality(HWND dialog, DWORD filterIndex) {
  const auto& types = WritableTypes();
  // Filter indices start at 1, and 0 or one past the list counts as not JPEG.
  const bool jpeg =
      filterIndex >= 1 && filterIndex <= types.size() && std::wstring(types[filterIndex - 1].extension) == L"jpg";
  for (int id : {kJpegQualityLabelId, kJpegQualityEditId, kJpegQualityArrowsId})
    EnableWindow(GetDlgItem(dialog, id), jpeg);
}

// What the user typed, held within 1 to 100; `fallback` when nothing was.
int ChosenJpegQuality(HWND dialog, int fallback) {
  // `typed` stays FALSE for an empty box, which tells it from a typed 0. So 0 gives 1, 250 gives
  // 100, and an empty box gives `fallback`.
  BOOL typed = FALSE;
  const UINT value = GetDlgItemInt(dialog, kJpegQualityEditId, &typed, FALSE);
  if (!typed) return fallback;
  return int(std::clamp<UINT>(value, kLowestJpegQuality, kHighestJpegQuality));
}

// Widens the dialog and puts the preview pane to the right of its controls.
void AddPreviewPane(HWND hookDialog, PreviewState& state) {
  RegisterWindowClass({.name = kPreviewClass, .procedure = PreviewProc, .cursor = LoadCursorW(nullptr, IDC_ARROW)});
  HWND dialog = GetParent(hookDialog);
  // Set before any size is worked out; the pane's painting and the preview's size use it later
  // too.
  state.scale = PaneScale(dialog);
  const TLayoutScale& px = state.scale;
  const int previewWidth = px(kPreviewWidth), margin = px(kPreviewMargin);
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  const int extra = previewWidth + 2 * margin;
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + extra, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER);
  // `client` was measured before the widening, so its right edge is where the added strip begins.
  const int left = client.right + margin / 2;
  // Heights set aside under the pane, 0 for a row that is not shown: at 96 DPI 22 + 8 = 30 for the
  // quality and 32 + 8 = 40 for the note.
  const int quality = state.offersJpegQuality ? px(kQualityRowHeight) + margin : 0;
  const int note = state.notesMetadata ? px(kNoteHeight) + margin : 0;
  // The pane wants 220 at 96 DPI but gives way to the rows below it. In a client area 300 high
  // with both rows, 300 - 16 - 30 - 40 leaves 214; the quality row then starts at 230 and the note
  // at 260.
  const int paneHeight = std::min<int>(previewWidth + px(20), client.bottom - 2 * margin - quality - note);
  HWND pane = CreateWindowExW(0, kPreviewClass, L"", WS_CHILD | WS_VISIBLE, left, margin, previewWidth, paneHeight,
                              dialog, reinterpret_cast<HMENU>(INT_PTR(kPreviewPaneId)), Instance(), nullptr);
  SetWindowLongPtrW(pane, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  if (state.offersJpegQuality) AddJpegQualityRow(dialog, px, left, margin * 2 + paneHeight, state.jpegQuality);
  if (state.notesMetadata) AddMetadataNote(dialog, px, left, margin * 2 + paneHeight + quality);
  // Fills the pane at once, so the save dialog shows the image before any file is selected.
  ShowSelection(hookDialog, state);
}

// The system's file dialog joins the typed name to its folder in a buffer of
// the old path limit and, under Wine, overruns it with a longer path (a
// crash; the name box itself takes 30,000 characters, and nothing the editor
// hands the dialog changes that). So a path that long is taken here, before
// the dialog sees it: checked, kept, and the dialog closed as if cancelled.
// Returns whether the OK was handled here.
bool TakeLongPaths(HWND dialog, PreviewState& state) {
  // The name box is a combo box in some forms of the dialog and a plain edit box in others. With
  // neither, OK goes to the dialog as usual.
  HWND box = GetDlgItem(dialog, cmb13);
  if (!box) box = GetDlgItem(dialog, edt1);
  if (!box) return false;
  // One more character than the text, for the NUL that GetWindowTextW writes; the second resize
  // cuts it off again.
  std::wstring typed(std::size_t(GetWindowTextLengthW(box)) + 1, L'\0');
  typed.resize(std::size_t(GetWindowTextW(box, typed.data(), int(typed.size()))));
  // Where only one name is allowed the whole text is put in quotes, so a name with spaces stays
  // one name.
  const std::vector<std::wstring> names =
      state.multiple ? pathforms::TypedNames(typed) : pathforms::TypedNames(L"\"" + typed + L"\"");
  if (names.empty()) return false;
  const std::wstring folder = DialogText(dialog, CDM_GETFOLDERPATH);
  std::vector<std::wstring> paths;
  // Both the text as typed and each joined path are measured, so a short name in a very deep
  // folder is taken here too.
  bool beyondTheDialog = typed.size() > pathforms::kLongestPlainPath;
  for (const std::wstring& name : names) {
    paths.push_back(FullPath(pathforms::JoinTyped(folder, name)));
    beyondTheDialog = beyondTheDialog || paths.back().size() > pathforms::kLongestPlainPath;
  }
  if (!beyondTheDialog) return false;
  constexpr std::size_t kShown = 200;
  for (const std::wstring& path : paths) {
    const std::wstring shown = L"\"" + pathforms::Shortened(path, kShown) + L"\"";
    const std::wstring name = texts::FileNameOnly(path);
    std::wstring refusal;
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    const DWORD folderAttributes = GetFileAttributesW(SystemPath(pathforms::FolderOf(path)).c_str());
    // The first test that applies gives the message. A missing file is refused only when opening,
    // as a save may name a new one.
    if (name.empty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)))
      refusal = shown + L" is a folder, not a file.";
    else if (name.size() > tempnames::kLongestComponent)
      refusal =
          shown + L": a file name may have at most " + std::to_wstring(tempnames::kLongestComponent) + L" characters.";
    else if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
      refusal = L"The folder of " + shown + L" does not exist.";
    else if (state.opening && attributes == INVALID_FILE_ATTRIBUTES)
      refusal = shown + L" does not exist.";
    if (!refusal.empty()) {
      // Returning true swallows the OK, so the dialog stays open with the typed name for
      // correcting.
      ShowNotice(dialog, refusal, L"Sorry");
      return true;
    }
  }
  // Closing by cancel brings no CDN_FILEOK, so the quality is read here while its box still
  // exists.
  if (state.offersJpegQuality) state.jpegQuality = ChosenJpegQuality(dialog, state.jpegQuality);
  // Stored only after all names have passed; one refusal leaves the state without any.
  state.longPaths = std::move(paths);
  // Sent on past this subclass to the dialog itself, whose call then returns FALSE with
  // `longPaths` filled.
  DefSubclassProc(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
  return true;
}

constexpr UINT_PTR kLongPathGuard = 1;

// Sits in front of the dialog's own procedure. An OK that TakeLongPaths has handled ends here, and
// other messages go on unchanged.
LRESULT CALLBACK LongPathGuard(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  if (msg == WM_COMMAND && LOWORD(wp) == IDOK &&
      GuardedResult([&] { return TakeLongPaths(dialog, *reinterpret_cast<PreviewState*>(data)); }, true))
    return 0;
  // A subclass has to be removed before its window is gone, and this is the last message the
  // window gets.
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(dialog, LongPathGuard, kLongPathGuard);
  return DefSubclassProc(dialog, msg, wp, lp);
}

// Returns 0 throughout, which leaves the default handling to the dialog. WM_INITDIALOG brings the
// state's address; the notifications after it read that address back.
UINT_PTR CALLBACK PreviewHook(HWND hookDialog, UINT msg, WPARAM, LPARAM lp) {
  UINT_PTR result = 0;
  Guarded([&] {
    if (msg == WM_INITDIALOG) {
      auto* ofn = reinterpret_cast<OPENFILENAMEW*>(lp);
      SetWindowLongPtrW(hookDialog, GWLP_USERDATA, ofn->lCustData);
      return;
    }
    if (msg != WM_NOTIFY) return;
    auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrW(hookDialog, GWLP_USERDATA));
    const auto* header = reinterpret_cast<NMHDR*>(lp);
    // Nothing can be done until WM_INITDIALOG has stored the state.
    if (!state) return;
    HWND dialog = GetParent(hookDialog);
    const OPENFILENAMEW* ofn = reinterpret_cast<const OFNOTIFYW*>(lp)->lpOFN;
    switch (header->code) {
      case CDN_INITDONE:
        SetWindowSubclass(dialog, LongPathGuard, kLongPathGuard, reinterpret_cast<DWORD_PTR>(state));
        // The pane comes before the two calls below, which look up its rows by id, and before the
        // centring, which needs the final width.
        AddPreviewPane(hookDialog, *state);
        if (state->offersJpegQuality) EnableJpegQuality(dialog, ofn->nFilterIndex);
        if (state->notesMetadata) ShowMetadataNote(dialog);
        CentreOverOwner(dialog, ofn->hwndOwner);
        break;
      case CDN_SELCHANGE:
      case CDN_FOLDERCHANGE:
        ShowSelection(hookDialog, *state);
        break;
      case CDN_TYPECHANGE:
        // The index in the structure is already that of the newly chosen type.
        if (state->offersJpegQuality) EnableJpegQuality(dialog, ofn->nFilterIndex);
        if (state->notesMetadata) ShowMetadataNote(dialog);
        break;
      case CDN_FILEOK:
        // The last moment to read the box: the dialog's controls are gone when the call returns.
        if (state->offersJpegQuality) state->jpegQuality = ChosenJpegQuality(dialog, state->jpegQuality);
        break;
    }
  });
  return result;
}

// "Description\0patterns\0..." with a final extra NUL.
std::wstring FilterText(const std::vector<std::pair<std::wstring, std::wstring>>& entries) {
  // The single entry "Icon", "*.ico" becomes Icon, NUL, *.ico, NUL, NUL. The NULs are pushed one
  // by one because appending L"\0" as a string would add nothing.
  std::wstring text;
  for (const auto& [description, patterns] : entries) {
    text += description;
    text.push_back(L'\0');
    text += patterns;
    text.push_back(L'\0');
  }
  text.push_back(L'\0');
  return text;
}

std::wstring ReadableTypesFilter() {
  // The order matters: both open dialogs start at index 1, the entry for all images.
  return FilterText({
      {L"All images", L"*.bmp;*.dib;*.png;*.jpg;*.jpeg;*.jpe;*.jfif;*.tif;*.tiff;*.gif;*.ico;*.wdp;*.jxr"},
      {L"Windows Bitmap (*.bmp)", L"*.bmp;*.dib"},
      {L"Portable Network Graphics (*.png)", L"*.png"},
      {L"JPEG Image (*.jpg;*.jpeg)", L"*.jpg;*.jpeg;*.jpe;*.jfif"},
      {L"TIFF Image (*.tif;*.tiff)", L"*.tif;*.tiff"},
      {L"GIF Image (*.gif)", L"*.gif"},
      {L"Icon (*.ico)", L"*.ico"},
      {L"All files (*.*)", L"*.*"},
  });
}

// Room for any path the dialog itself hands back; longer ones come through
// TakeLongPaths.
constexpr std::size_t kNameRoom = 32768;

// The structure only points at the name buffer, the filter and the state, so all three must live
// in the caller until the dialog has returned.
OPENFILENAMEW BaseDialog(HWND owner, std::vector<wchar_t>& name, const std::wstring& filter, PreviewState& state) {
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.hInstance = Instance();
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = name.data();
  // Counted in characters, not bytes.
  ofn.nMaxFile = DWORD(name.size());
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  ofn.lpfnHook = PreviewHook;
  ofn.lCustData = reinterpret_cast<LPARAM>(&state);
  return ofn;
}
}  // namespace

std::optional<std::wstring> AskOpenImageFile(HWND owner) {
  std::vector<wchar_t> name(kNameRoom, L'\0');
  PreviewState state;
  const std::wstring filter = ReadableTypesFilter();
  OPENFILENAMEW ofn = BaseDialog(owner, name, filter, state);
  ofn.nFilterIndex = 1;
  ofn.Flags |= OFN_FILEMUSTEXIST;
  // FALSE means either a real cancel or a path taken by TakeLongPaths; only the stored paths tell
  // them apart.
  if (!GetOpenFileNameW(&ofn)) {
    if (state.longPaths.empty()) return std::nullopt;
    SetLastFolderOf(state.longPaths.front());
    return state.longPaths.front();
  }
  SetLastFolderOf(name.data());
  return std::wstring(name.data());
}

std::vector<std::wstring> AskOpenImageFiles(HWND owner, const std::wstring& title) {
  // Room for a few thousand names.
  std::vector<wchar_t> names(1 << 18, L'\0');
  PreviewState state;
  const std::wstring filter = ReadableTypesFilter();
  OPENFILENAMEW ofn = BaseDialog(owner, names, filter, state);
  ofn.nFilterIndex = 1;
  ofn.lpstrTitle = title.c_str();
  ofn.Flags |= OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
  // Lets TakeLongPaths split the typed text into several names.
  state.multiple = true;
  // Empty after a real cancel, filled when TakeLongPaths took the names.
  if (!GetOpenFileNameW(&ofn)) return state.longPaths;
  // One file: its path. Several: the folder, then each name, each ended by a
  // NUL, and an empty name at the end.
  std::vector<std::wstring> parts;
  // Steps over each name and its NUL until the empty one. C:\Pics, a.png and b.png give three
  // parts and, below, the paths C:\Pics\a.png and C:\Pics\b.png.
  for (const wchar_t* at = names.data(); *at; at += parts.back().size() + 1) parts.emplace_back(at);
  std::vector<std::wstring> paths;
  if (parts.size() <= 1) {
    paths = parts;
  } else {
    // A drive's root, such as C:\, already ends in a backslash and must not get a second one.
    const std::wstring folder = parts[0].ends_with(L'\\') ? parts[0] : parts[0] + L"\\";
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  }
  if (!paths.empty()) SetLastFolderOf(paths[0]);
  return paths;
}

std::optional<std::wstring> AskSaveImageFile(HWND owner, const TBitmap32& image, const std::wstring& imageFile,
                                             bool hasMetadata) {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  // Kept in the order of WritableTypes, so filter index n stands for its element n - 1 here and in
  // the helpers above.
  for (const auto& type : WritableTypes()) entries.emplace_back(type.description, type.patterns);
  const std::wstring filter = FilterText(entries);
  std::vector<wchar_t> name(kNameRoom, L'\0');
  PreviewState state;
  state.opening = false;
  state.fallback = &image;
  state.offersJpegQuality = true;
  state.jpegQuality = JpegQuality();
  state.notesMetadata = hasMetadata;
  const std::wstring fileName = texts::FileNameOnly(imageFile);
  // The folder is what precedes the file name: C:\Pics\a.png without its last 5 characters is
  // C:\Pics\.
  const std::wstring folder =
      imageFile.empty() ? LastFolder() : imageFile.substr(0, imageFile.size() - fileName.size());
  // Strictly less, so that a NUL remains after the name; a longer name leaves the box empty.
  if (fileName.size() < name.size()) std::copy(fileName.begin(), fileName.end(), name.begin());
  OPENFILENAMEW ofn = BaseDialog(owner, name, filter, state);
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // The list's type stays the third whatever the name's extension: the
  // extension decides the format written.
  ofn.nFilterIndex = 3;
  const bool chosen = GetSaveFileNameW(&ofn);
  if (!chosen && state.longPaths.empty()) return std::nullopt;
  // Reached only when a file was chosen, by either route, so a cancel does not change the
  // remembered quality.
  SetJpegQuality(state.jpegQuality);
  std::wstring path = chosen ? std::wstring(name.data()) : state.longPaths.front();
  SetLastFolderOf(path);
  // Without a separator find_last_of gives npos, and adding 1 wraps it to 0, the start of a bare
  // name.
  const std::size_t nameStart = path.find_last_of(L"\\/") + 1;
  // Searched from the name on, so a dot in a folder does not count: C:\v1.2\photo has no extension
  // and gets the chosen type's.
  const bool hasExtension = path.find(L'.', nameStart) != std::wstring::npos;
  if (!hasExtension && ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= WritableTypes().size())
    path += std::wstring(L".") + WritableTypes()[ofn.nFilterIndex - 1].extension;
  return path;
}

}  // namespace app
