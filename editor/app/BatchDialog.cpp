/*
 * Asks for the results' folder in a modal dialog and returns what its edit field holds on OK. The
 * field is the only state: the suggestion and the folder picked with Browse are both written into
 * it, and OK reads it back. Cancelling leaves the result unset, so the caller gets nullopt.
 */
#include "BatchDialog.h"

#include <objbase.h>
#include <shlobj.h>

#include <memory>

#include "DialogPlacement.h"
#include "ModalDialog.h"
#include "Notices.h"
#include "QVDialogIds.h"

namespace app {
namespace {
std::wstring ItemText(HWND dialog, int id) {
  // The extra character is room for the terminating null; the resize then cuts the text to the
  // count copied, so an empty field gives an empty string.
  std::wstring text(std::size_t(GetWindowTextLengthW(GetDlgItem(dialog, id))) + 1, L'\0');
  text.resize(std::size_t(GetDlgItemTextW(dialog, id, text.data(), int(text.size()))));
  return text;
}

void BrowseForFolder(HWND dialog) {
  BROWSEINFOW info{};
  info.hwndOwner = dialog;
  info.lpszTitle = L"Choose the folder for the filtered files.";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // The shell's item list is freed as COM task memory.
  const std::unique_ptr<ITEMIDLIST_ABSOLUTE, decltype(&CoTaskMemFree)> chosen(SHBrowseForFolderW(&info), CoTaskMemFree);
  wchar_t* path = nullptr;
  // A cancelled browse gives a null list, and the field then keeps its text.
  if (chosen.get() && SUCCEEDED(SHGetNameFromIDList(chosen.get(), SIGDN_FILESYSPATH, &path))) {
    SetDlgItemTextW(dialog, IDC_BATCHFOLDEREDIT, path);
    CoTaskMemFree(path);
  }
}
}  // namespace

std::optional<std::wstring> AskBatchFolder(HWND owner, const std::wstring& filterName, int fileCount,
                                           const std::wstring& suggested) {
  std::optional<std::wstring> folder;
  ShowModalDialog(owner, L"QVBATCH", [&](HWND dialog, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
    switch (msg) {
      case WM_INITDIALOG: {
        // Drops the menu's ellipsis: "Blur..." is shown as "Blur", and a name without it stays
        // whole.
        const std::wstring shown =
            filterName.ends_with(L"...") ? filterName.substr(0, filterName.size() - 3) : filterName;
        const std::wstring files = std::to_wstring(fileCount) + (fileCount == 1 ? L" file" : L" files");
        SetDlgItemTextW(dialog, IDC_BATCHTEXT,
                        (L"\"" + shown + L"\" will be applied with its remembered settings to " + files +
                         L". The originals are not changed.")
                            .c_str());
        SetDlgItemTextW(dialog, IDC_BATCHFOLDEREDIT, suggested.c_str());
        CentreOverOwner(dialog, owner);
        return TRUE;
      }
      case WM_COMMAND:
        switch (LOWORD(wp)) {
          case IDC_BATCHBROWSEBUTTON:
            BrowseForFolder(dialog);
            return TRUE;
          case IDOK: {
            const std::wstring chosen = ItemText(dialog, IDC_BATCHFOLDEREDIT);
            // Returning without EndDialog keeps the dialog open for another try. Only an empty
            // field is refused here; whether the folder can be used is left to the caller.
            if (chosen.empty()) {
              ShowNotice(dialog, L"Please name a folder for the filtered files.", L"Sorry");
              return TRUE;
            }
            folder = chosen;
            EndDialog(dialog, IDOK);
            return TRUE;
          }
          case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
  });
  return folder;
}
}  // namespace app
