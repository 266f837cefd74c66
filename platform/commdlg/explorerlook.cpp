// The Explorer look of the file dialogs: "Look in" over the folder's items,
// the name, the file types. A template of the caller is a child dialog
// laid beside the standard controls, whose procedure is the hook; it hears
// the CDN_ notifications and asks with the CDM_ messages.
#include "platform/commdlg/Looks.h"
#include "platform/shell/shell.h"

#include <algorithm>
#include <cstring>

namespace platform::commdlg {

namespace {

using platform::user::dialogItem;

constexpr char kLookProperty[] = "PNQT.FileDialog.ExplorerLook";

struct ListEntry {
  std::string name;
  bool folder = false;
};

struct ExplorerLook {
  explicit ExplorerLook(FileDialog& model) : model(model) {}
  FileDialog& model;
  HWND dialog = nullptr;
  HWND child = nullptr;
  std::vector<FolderEntry> places;  // what "Look in" shows, by item data
  std::vector<ListEntry> entries;   // the list's items, by lParam
  // While the list is filled its notifications are not the user's.
  bool filling = false;
};

ExplorerLook* lookOf(HWND dialog) { return static_cast<ExplorerLook*>(GetPropA(dialog, kLookProperty)); }

platform::user::DialogTemplate explorerTemplate(const FileDialog& model) {
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  form.cx = 280;
  form.cy = 172;
  form.title = model.title();
  const DWORD combo = WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
  const DWORD list = WS_BORDER | WS_TABSTOP | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
  const bool save = model.isSave();
  form.items = {
      dialogItem("STATIC", save ? "Save &in:" : "Look &in:", stc4, SS_LEFT, 6, 8, 44, 9),
      dialogItem("COMBOBOX", "", cmb2, combo | CBS_OWNERDRAWFIXED, 52, 6, 156, 150),
      dialogItem("BUTTON", "&Up One Level", ctl1, WS_TABSTOP | BS_PUSHBUTTON, 214, 5, 60, 14),
      dialogItem("SysListView32", "", lst1, list, 6, 24, 268, 92),
      dialogItem("STATIC", "File &name:", stc3, SS_LEFT, 6, 124, 56, 9),
      dialogItem("EDIT", "", edt1, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64, 122, 146, 12),
      dialogItem("BUTTON", save ? "&Save" : "&Open", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 218, 121, 56, 14),
      dialogItem("STATIC", save ? "Save as &type:" : "Files of &type:", stc2, SS_LEFT, 6, 140, 56, 9),
      dialogItem("COMBOBOX", "", cmb1, combo, 64, 138, 146, 80),
      dialogItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 218, 137, 56, 14),
      dialogItem("BUTTON", "Open as &read-only", chx1, WS_TABSTOP | BS_AUTOCHECKBOX, 64, 154, 146, 10),
      dialogItem("BUTTON", "&Help", pshHelp, WS_TABSTOP | BS_PUSHBUTTON, 218, 153, 56, 14),
  };
  return form;
}

// The child of a hook without a template: no controls of its own.
platform::user::DialogTemplate emptyChildTemplate() {
  platform::user::DialogTemplate form;
  form.style = WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK | DS_SETFONT;
  return form;
}

// The child's procedure: the hook, when there is one, else nothing.
INT_PTR CALLBACK childProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  ExplorerLook* look = lookOf(GetParent(child));
  if (!look || !look->model.has(OFN_ENABLEHOOK) || !look->model.record().lpfnHook) return FALSE;
  return static_cast<INT_PTR>(look->model.record().lpfnHook(child, message, wParam, lParam));
}

LRESULT notifyChild(ExplorerLook& look, UINT code, LPSTR file = nullptr) {
  if (!look.child) return 0;
  OFNOTIFYA notice{};
  notice.hdr.hwndFrom = look.dialog;
  notice.hdr.idFrom = 0;
  notice.hdr.code = code;
  notice.lpOFN = &look.model.record();
  notice.pszFile = file;
  return SendMessageA(look.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

int iconOf(const std::string& path) {
  SHFILEINFOA info{};
  SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  return info.iIcon;
}

std::string pathOf(const FileDialog& model, const std::string& name) {
  const std::string& folder = model.folder();
  return (folder.back() == '\\' ? folder : folder + '\\') + name;
}

void fillList(ExplorerLook& look) {
  HWND list = GetDlgItem(look.dialog, lst1);
  look.entries.clear();
  for (auto& name : look.model.subfolders()) look.entries.push_back(ListEntry{std::move(name), true});
  for (auto& name : look.model.files()) look.entries.push_back(ListEntry{std::move(name), false});
  look.filling = true;
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t i = 0; i < look.entries.size(); ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = look.entries[i].name.data();
    item.iImage = iconOf(pathOf(look.model, look.entries[i].name));
    item.lParam = static_cast<LPARAM>(i);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  look.filling = false;
}

void showFolder(ExplorerLook& look) {
  HWND places = GetDlgItem(look.dialog, cmb2);
  SendMessageA(places, CB_RESETCONTENT, 0, 0);
  look.places = look.model.lookIn();
  for (std::size_t i = 0; i < look.places.size(); ++i) {
    const LRESULT at = SendMessageA(places, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(look.places[i].text.c_str()));
    SendMessageA(places, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    if (equalsIgnoreCase(look.places[i].path, look.model.folder()))
      SendMessageA(places, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  EnableWindow(GetDlgItem(look.dialog, ctl1), look.model.folder().size() > 3);
  fillList(look);
}

void openFolder(ExplorerLook& look, const std::string& path) {
  if (!look.model.openFolder(path)) return;
  showFolder(look);
  notifyChild(look, CDN_FOLDERCHANGE);
}

// The list's selected entry, or null.
const ListEntry* selectedEntry(ExplorerLook& look) {
  HWND list = GetDlgItem(look.dialog, lst1);
  const LRESULT at = SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
  if (at < 0) return nullptr;
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = static_cast<int>(at);
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  const auto index = static_cast<std::size_t>(item.lParam);
  return index < look.entries.size() ? &look.entries[index] : nullptr;
}

void onOk(ExplorerLook& look) {
  HWND dialog = look.dialog;
  const ListEntry* selected = selectedEntry(look);
  const std::string typed = controlText(dialog, edt1);
  if (selected && selected->folder && (typed.empty() || GetFocus() == GetDlgItem(dialog, lst1))) {
    openFolder(look, pathOf(look.model, selected->name));
    return;
  }
  const bool readOnly = IsDlgButtonChecked(dialog, chx1) == BST_CHECKED;
  switch (look.model.take(dialog, typed, readOnly, true)) {
    case FileDialog::Answer::Stay:
      return;
    case FileDialog::Answer::OpenedFolder:
      SetDlgItemTextA(dialog, edt1, "");
      showFolder(look);
      notifyChild(look, CDN_FOLDERCHANGE);
      return;
    case FileDialog::Answer::NewPattern:
      showFolder(look);
      return;
    case FileDialog::Answer::Failed:
      EndDialog(dialog, FALSE);
      return;
    case FileDialog::Answer::Chosen:
      if (notifyChild(look, CDN_FILEOK)) return;
      EndDialog(dialog, TRUE);
      return;
  }
}

// The answer of a CDM_ message that asks for a text.
LRESULT giveText(const std::string& text, WPARAM size, LPARAM buffer) {
  if (buffer && size > 0) {
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), length);
    reinterpret_cast<char*>(buffer)[length] = '\0';
  }
  return static_cast<LRESULT>(text.size() + 1);
}

LRESULT answerChild(ExplorerLook& look, UINT message, WPARAM wParam, LPARAM lParam) {
  FileDialog& model = look.model;
  HWND dialog = look.dialog;
  switch (message) {
    case CDM_GETSPEC:
      return giveText(controlText(dialog, edt1), wParam, lParam);
    case CDM_GETFILEPATH: {
      std::string path = model.pathFor(controlText(dialog, edt1), true);
      if (const ListEntry* selected = selectedEntry(look); path.empty() && selected)
        path = pathOf(model, selected->name);
      return path.empty() ? -1 : giveText(path, wParam, lParam);
    }
    case CDM_GETFOLDERPATH:
      return giveText(model.folder(), wParam, lParam);
    case CDM_GETFOLDERIDLIST: {
      LPITEMIDLIST list = ILCreateFromPathA(model.folder().c_str());
      const UINT size = ILGetSize(list);
      if (list && lParam && wParam >= size) std::memcpy(reinterpret_cast<void*>(lParam), list, size);
      ILFree(list);
      return list ? static_cast<LRESULT>(size) : -1;
    }
    case CDM_SETCONTROLTEXT:
      return SetDlgItemTextA(dialog, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case CDM_HIDECONTROL:
      ShowWindow(GetDlgItem(dialog, static_cast<int>(wParam)), SW_HIDE);
      return TRUE;
    case CDM_SETDEFEXT:
      model.setDefaultExtension(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return TRUE;
    default:
      return -1;
  }
}

// Lays the child beside the standard controls: below them, or around them
// where it holds stc32, and sizes the dialog to hold both.
void layOut(ExplorerLook& look) {
  HWND dialog = look.dialog;
  HWND child = look.child;
  RECT standard{};
  GetClientRect(dialog, &standard);
  RECT own{};
  GetWindowRect(child, &own);
  const LONG childWidth = own.right - own.left;
  const LONG childHeight = own.bottom - own.top;
  LONG width = std::max(standard.right, childWidth);
  LONG height = standard.bottom + childHeight;
  POINT childAt{0, standard.bottom};
  if (HWND anchor = GetDlgItem(child, stc32)) {
    RECT place{};
    GetWindowRect(anchor, &place);
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&place), 2);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
      if (control == child) continue;
      RECT at{};
      GetWindowRect(control, &at);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
      SetWindowPos(control, nullptr, at.left + place.left, at.top + place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    width = std::max(childWidth, place.left + standard.right);
    height = std::max(childHeight, place.top + standard.bottom);
    childAt = POINT{0, 0};
  }
  // Under the standard controls, so that they stay on top where it covers them.
  SetWindowPos(child, HWND_BOTTOM, childAt.x, childAt.y, width - childAt.x, height - childAt.y, SWP_NOACTIVATE);
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  RECT was{};
  GetWindowRect(dialog, &was);
  const LONG grewX = (frame.right - frame.left) - (was.right - was.left);
  const LONG grewY = (frame.bottom - frame.top) - (was.bottom - was.top);
  SetWindowPos(dialog, nullptr, was.left - grewX / 2, was.top - grewY / 2, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(dialog, DM_REPOSITION, 0, 0);
  ShowWindow(child, SW_SHOWNA);
}

bool makeChild(ExplorerLook& look) {
  FileDialog& model = look.model;
  const OPENFILENAMEA& record = model.record();
  const auto parameter = reinterpret_cast<LPARAM>(&model.record());
  SetLastError(ERROR_SUCCESS);
  if (model.has(OFN_ENABLETEMPLATEHANDLE)) {
    look.child = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(record.hInstance), look.dialog,
                                            &childProc, parameter);
  } else if (model.has(OFN_ENABLETEMPLATE)) {
    look.child = CreateDialogParamA(record.hInstance, record.lpTemplateName, look.dialog, &childProc, parameter);
  } else if (model.has(OFN_ENABLEHOOK)) {
    const auto bytes = platform::user::encodeDialogTemplate(emptyChildTemplate());
    look.child = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), look.dialog,
                                            &childProc, parameter);
  } else {
    return true;
  }
  if (!look.child) {
    model.error = GetLastError() == ERROR_RESOURCE_NAME_NOT_FOUND ? CDERR_FINDRESFAILURE : CDERR_DIALOGFAILURE;
    return false;
  }
  layOut(look);
  return true;
}

INT_PTR initialize(HWND dialog, ExplorerLook& look) {
  look.dialog = dialog;
  SetPropA(dialog, kLookProperty, &look);
  FileDialog& model = look.model;
  SetWindowTextA(dialog, model.title().c_str());
  HWND types = GetDlgItem(dialog, cmb1);
  for (const auto& type : model.types())
    SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
  SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(model.typeIndex()), 0);
  CheckDlgButton(dialog, chx1, model.has(OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  if (model.has(OFN_HIDEREADONLY)) ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
  if (!model.has(OFN_SHOWHELP)) ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
  SHFILEINFOA info{};
  const auto images = SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  SendDlgItemMessageA(dialog, lst1, LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(images));
  showFolder(look);
  SetDlgItemTextA(dialog, edt1, model.initialName().c_str());
  if (!makeChild(look)) {
    EndDialog(dialog, -1);
    return FALSE;
  }
  notifyChild(look, CDN_INITDONE);
  notifyChild(look, CDN_FOLDERCHANGE);
  SetFocus(GetDlgItem(dialog, edt1));
  SendDlgItemMessageA(dialog, edt1, EM_SETSEL, 0, -1);
  return FALSE;
}

INT_PTR command(ExplorerLook& look, int id, int code) {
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
      notifyChild(look, CDN_HELP);
      model.tellOwnerOfHelp(dialog);
      return TRUE;
    case ctl1: {
      // "C:\\a\\b" goes to "C:\\a", "C:\\a" to "C:\\".
      const std::size_t cut = model.folder().find_last_of('\\');
      if (model.folder().size() > 3 && cut != std::string::npos)
        openFolder(look, model.folder().substr(0, cut == 2 ? 3 : cut));
      return TRUE;
    }
    case cmb1:
      if (code == CBN_SELCHANGE) {
        model.chooseType(static_cast<int>(SendDlgItemMessageA(dialog, cmb1, CB_GETCURSEL, 0, 0)));
        fillList(look);
        notifyChild(look, CDN_TYPECHANGE);
      }
      return TRUE;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        const LRESULT at = SendDlgItemMessageA(dialog, cmb2, CB_GETCURSEL, 0, 0);
        const auto index =
            static_cast<std::size_t>(SendDlgItemMessageA(dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        if (at >= 0 && index < look.places.size()) openFolder(look, look.places[index].path);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR listNotice(ExplorerLook& look, const NMHDR& header) {
  if (look.filling) return FALSE;
  if (header.code == LVN_ITEMCHANGED) {
    const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
    if (!(change.uNewState & LVIS_SELECTED) || (change.uOldState & LVIS_SELECTED)) return FALSE;
    const auto index = static_cast<std::size_t>(change.lParam);
    if (index < look.entries.size() && !look.entries[index].folder)
      SetDlgItemTextA(look.dialog, edt1, look.entries[index].name.c_str());
    notifyChild(look, CDN_SELCHANGE);
  } else if (header.code == LVN_ITEMACTIVATE) {
    const ListEntry* selected = selectedEntry(look);
    if (!selected) return FALSE;
    if (selected->folder) {
      openFolder(look, pathOf(look.model, selected->name));
    } else {
      SetDlgItemTextA(look.dialog, edt1, selected->name.c_str());
      onOk(look);
    }
  }
  return FALSE;
}

INT_PTR CALLBACK explorerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return initialize(dialog, *reinterpret_cast<ExplorerLook*>(lParam));
  if (message == WM_MEASUREITEM) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (item->CtlID != cmb2) return FALSE;
    item->itemHeight = std::max<UINT>(item->itemHeight, 17);
    return TRUE;
  }
  ExplorerLook* look = lookOf(dialog);
  if (!look) return FALSE;
  if (message >= CDM_FIRST && message <= CDM_SETDEFEXT) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answerChild(*look, message, wParam, lParam));
    return TRUE;
  }
  switch (message) {
    case WM_COMMAND:
      return command(*look, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      return header.idFrom == static_cast<UINT_PTR>(lst1) ? listNotice(*look, header) : FALSE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != cmb2 || item->itemID == static_cast<UINT>(-1)) return FALSE;
      const auto index = static_cast<std::size_t>(item->itemData);
      if (index < look->places.size()) drawFolderEntry(*item, look->places[index]);
      return TRUE;
    }
    case WM_NCDESTROY:
      RemovePropA(dialog, kLookProperty);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

INT_PTR runExplorerLook(FileDialog& model) {
  ExplorerLook look(model);
  const auto bytes = platform::user::encodeDialogTemplate(explorerTemplate(model));
  return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), model.record().hwndOwner,
                                 &explorerProc, reinterpret_cast<LPARAM>(&look));
}

}  // namespace platform::commdlg
