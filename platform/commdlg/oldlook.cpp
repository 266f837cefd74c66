// The old look of the file dialogs: the name box over the files, the
// current folder over its chain of folders, the file types and the
// drives. A template of the caller replaces the whole dialog; the hook
// filters the dialog's own messages.
#include "platform/commdlg/Looks.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::commdlg {

namespace {

using platform::user::dialogItem;

constexpr char kLookProperty[] = "PNQT.FileDialog.OldLook";

struct OldLook {
  explicit OldLook(FileDialog& model)
      : model(model),
        fileOk(RegisterWindowMessageA(FILEOKSTRINGA)),
        selectionChanged(RegisterWindowMessageA(LBSELCHSTRINGA)) {}
  FileDialog& model;
  HWND dialog = nullptr;
  std::vector<FolderEntry> folders;  // what lst2 shows, by item data
  std::vector<std::string> drives;   // the roots cmb2 shows
  UINT fileOk;
  UINT selectionChanged;
};

OldLook* lookOf(HWND dialog) { return static_cast<OldLook*>(GetPropA(dialog, kLookProperty)); }

platform::user::DialogTemplate oldLookTemplate(const FileDialog& model) {
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  form.cx = 268;
  form.cy = 134;
  form.title = model.title();
  const DWORD list = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
  const DWORD combo = WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
  form.items = {
      dialogItem("STATIC", "File &name:", stc3, SS_LEFT, 6, 6, 90, 9),
      dialogItem("EDIT", "", edt1, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 16, 90, 12),
      dialogItem("LISTBOX", "", lst1, list | LBS_SORT, 6, 32, 90, 68),
      dialogItem("STATIC", "&Folders:", -1, SS_LEFT, 110, 6, 92, 9),
      dialogItem("STATIC", "", stc1, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 110, 18, 92, 9),
      dialogItem("LISTBOX", "", lst2, list | LBS_OWNERDRAWFIXED, 110, 32, 92, 68),
      dialogItem("STATIC", "List files of &type:", stc2, SS_LEFT, 6, 104, 90, 9),
      dialogItem("COMBOBOX", "", cmb1, combo, 6, 114, 90, 60),
      dialogItem("STATIC", "Dri&ves:", stc4, SS_LEFT, 110, 104, 92, 9),
      dialogItem("COMBOBOX", "", cmb2, combo, 110, 114, 92, 68),
      dialogItem("BUTTON", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 212, 6, 50, 14),
      dialogItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 212, 24, 50, 14),
      dialogItem("BUTTON", "&Help", pshHelp, WS_TABSTOP | BS_PUSHBUTTON, 212, 46, 50, 14),
      dialogItem("BUTTON", "&Read only", chx1, WS_TABSTOP | BS_AUTOCHECKBOX, 212, 68, 50, 12),
  };
  return form;
}

UINT_PTR callHook(OldLook& look, UINT message, WPARAM wParam, LPARAM lParam) {
  const OPENFILENAMEA& record = look.model.record();
  if (!look.model.has(OFN_ENABLEHOOK) || !record.lpfnHook) return 0;
  return record.lpfnHook(look.dialog, message, wParam, lParam);
}

void showFolder(OldLook& look) {
  HWND dialog = look.dialog;
  SetDlgItemTextA(dialog, stc1, look.model.folder().c_str());
  if (HWND files = GetDlgItem(dialog, lst1)) {
    SendMessageA(files, LB_RESETCONTENT, 0, 0);
    for (const auto& name : look.model.files())
      SendMessageA(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  look.folders = look.model.folderTree();
  if (HWND folders = GetDlgItem(dialog, lst2)) {
    SendMessageA(folders, LB_RESETCONTENT, 0, 0);
    int current = 0;
    for (std::size_t i = 0; i < look.folders.size(); ++i) {
      const LRESULT at = SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(look.folders[i].text.c_str()));
      SendMessageA(folders, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
      if (equalsIgnoreCase(look.folders[i].path, look.model.folder())) current = static_cast<int>(at);
    }
    SendMessageA(folders, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  }
  if (HWND drives = GetDlgItem(dialog, cmb2)) {
    SendMessageA(drives, CB_RESETCONTENT, 0, 0);
    look.drives.clear();
    for (const auto& entry : look.model.lookIn()) {
      if (entry.depth != 0) continue;
      // The old look names a drive by its letter, as "c:".
      std::string text = entry.path.substr(0, 2);
      text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      SendMessageA(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      if (equalsIgnoreCase(entry.path.substr(0, 2), look.model.folder().substr(0, 2)))
        SendMessageA(drives, CB_SETCURSEL, look.drives.size(), 0);
      look.drives.push_back(entry.path);
    }
  }
}

// The list or combo box's selection changed as the user chose.
void tellSelection(OldLook& look, int id, LRESULT index) {
  SendMessageA(look.dialog, look.selectionChanged, static_cast<WPARAM>(id),
               MAKELPARAM(static_cast<WORD>(index), static_cast<WORD>(index < 0 ? CD_LBSELNOITEMS : CD_LBSELCHANGE)));
}

void openSelectedFolder(OldLook& look) {
  const LRESULT at = SendDlgItemMessageA(look.dialog, lst2, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const auto index =
      static_cast<std::size_t>(SendDlgItemMessageA(look.dialog, lst2, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  if (index < look.folders.size() && look.model.openFolder(look.folders[index].path)) showFolder(look);
}

void onOk(OldLook& look) {
  HWND dialog = look.dialog;
  HWND focus = GetFocus();
  if (focus && focus == GetDlgItem(dialog, lst2)) {
    openSelectedFolder(look);
    return;
  }
  const bool readOnly = IsDlgButtonChecked(dialog, chx1) == BST_CHECKED;
  switch (look.model.take(dialog, controlText(dialog, edt1), readOnly, false)) {
    case FileDialog::Answer::Stay:
      return;
    case FileDialog::Answer::OpenedFolder:
    case FileDialog::Answer::NewPattern:
      showFolder(look);
      SetDlgItemTextA(dialog, edt1, look.model.patternText().c_str());
      return;
    case FileDialog::Answer::Failed:
      EndDialog(dialog, FALSE);
      return;
    case FileDialog::Answer::Chosen:
      // The hook sees the record filled and may keep the dialog open.
      if (SendMessageA(dialog, look.fileOk, 0, reinterpret_cast<LPARAM>(&look.model.record()))) return;
      EndDialog(dialog, TRUE);
      return;
  }
}

INT_PTR initialize(HWND dialog, WPARAM wParam, OldLook& look) {
  look.dialog = dialog;
  SetPropA(dialog, kLookProperty, &look);
  FileDialog& model = look.model;
  SetWindowTextA(dialog, model.title().c_str());
  if (HWND types = GetDlgItem(dialog, cmb1)) {
    for (const auto& type : model.types())
      SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
    SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(model.typeIndex()), 0);
  }
  if (HWND readOnly = GetDlgItem(dialog, chx1)) {
    SendMessageA(readOnly, BM_SETCHECK, model.has(OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED, 0);
    if (model.has(OFN_HIDEREADONLY)) ShowWindow(readOnly, SW_HIDE);
  }
  if (HWND help = GetDlgItem(dialog, pshHelp); help && !model.has(OFN_SHOWHELP)) ShowWindow(help, SW_HIDE);
  showFolder(look);
  SetDlgItemTextA(dialog, edt1,
                  model.initialName().empty() ? model.patternText().c_str() : model.initialName().c_str());
  // The hook's answer tells whether the dialog gives the focus to its
  // first control; without a hook it does.
  if (!model.has(OFN_ENABLEHOOK)) return TRUE;
  return static_cast<INT_PTR>(callHook(look, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(&model.record())));
}

INT_PTR command(OldLook& look, int id, int code) {
  HWND dialog = look.dialog;
  FileDialog& model = look.model;
  switch (id) {
    case IDOK:
      onOk(look);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, FALSE);
      return TRUE;
    case pshHelp:
      model.tellOwnerOfHelp(dialog);
      return TRUE;
    case lst1: {
      const LRESULT at = SendDlgItemMessageA(dialog, lst1, LB_GETCURSEL, 0, 0);
      if (code == LBN_SELCHANGE) {
        if (at >= 0) {
          std::string name(
              static_cast<std::size_t>(SendDlgItemMessageA(dialog, lst1, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0)),
              '\0');
          SendDlgItemMessageA(dialog, lst1, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name.data()));
          SetDlgItemTextA(dialog, edt1, name.c_str());
        }
        tellSelection(look, lst1, at);
      } else if (code == LBN_DBLCLK && at >= 0) {
        onOk(look);
      }
      return TRUE;
    }
    case lst2:
      if (code == LBN_SELCHANGE) tellSelection(look, lst2, SendDlgItemMessageA(dialog, lst2, LB_GETCURSEL, 0, 0));
      else if (code == LBN_DBLCLK) openSelectedFolder(look);
      return TRUE;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        const LRESULT at = SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0);
        model.chooseType(static_cast<int>(at));
        showFolder(look);
        const std::string typed = controlText(dialog, edt1);
        if (typed.empty() || typed.find_first_of("*?") != std::string::npos)
          SetDlgItemTextA(dialog, edt1, model.patternText().c_str());
        tellSelection(look, cmb1, at);
      }
      return TRUE;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        const LRESULT at = SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0);
        if (at >= 0 && static_cast<std::size_t>(at) < look.drives.size()) {
          model.openFolder(look.drives[static_cast<std::size_t>(at)]);
          showFolder(look);
        }
        tellSelection(look, cmb2, at);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK oldLookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return initialize(dialog, wParam, *reinterpret_cast<OldLook*>(lParam));
  if (message == WM_MEASUREITEM) {
    // Before the look is known: the folders' rows hold a small picture.
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (item->CtlID != lst2) return FALSE;
    item->itemHeight = std::max<UINT>(item->itemHeight, 17);
    return TRUE;
  }
  OldLook* look = lookOf(dialog);
  if (!look) return FALSE;
  if (message == WM_NCDESTROY) {
    RemovePropA(dialog, kLookProperty);
    return FALSE;
  }
  if (const UINT_PTR handled = callHook(*look, message, wParam, lParam)) {
    // The registered messages' answer is the hook's.
    if (message == look->fileOk || message == look->selectionChanged) {
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(handled));
      return TRUE;
    }
    return static_cast<INT_PTR>(handled);
  }
  switch (message) {
    case WM_COMMAND:
      return command(*look, LOWORD(wParam), HIWORD(wParam));
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != lst2 || item->itemID == static_cast<UINT>(-1)) return FALSE;
      const auto index = static_cast<std::size_t>(item->itemData);
      if (index < look->folders.size()) drawFolderEntry(*item, look->folders[index]);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR runOldLook(FileDialog& model) {
  OldLook look(model);
  const OPENFILENAMEA& record = model.record();
  const auto parameter = reinterpret_cast<LPARAM>(&look);
  INT_PTR result = -1;
  if (model.has(OFN_ENABLETEMPLATEHANDLE)) {
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(record.hInstance), record.hwndOwner,
                                     &oldLookProc, parameter);
  } else if (model.has(OFN_ENABLETEMPLATE)) {
    SetLastError(ERROR_SUCCESS);
    result = DialogBoxParamA(record.hInstance, record.lpTemplateName, record.hwndOwner, &oldLookProc, parameter);
    if (result == -1 && GetLastError() == ERROR_RESOURCE_NAME_NOT_FOUND) model.error = CDERR_FINDRESFAILURE;
  } else {
    const auto bytes = platform::user::encodeDialogTemplate(oldLookTemplate(model));
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), record.hwndOwner,
                                     &oldLookProc, parameter);
  }
  return result;
}

}  // namespace platform::commdlg
