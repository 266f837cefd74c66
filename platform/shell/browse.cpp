// The folder browser: a dialog of the window system with a tree of the
// shell's items from the desktop (or the caller's root) down, each
// folder's children added when it first opens, and the caller's callback
// told of the start and of each choice.
#include "platform/shell/ShellItems.h"

#include <algorithm>
#include <memory>

namespace platform::shell {

namespace {

// The window property that leads from the dialog back to its Browser.
constexpr char kBrowserProperty[] = "PNQT.FolderBrowser";

// The state of one browsing, held on the stack of SHBrowseForFolderA for as long as its modal
// dialog runs. A tree item's lParam is an index into nodes, so entries are appended and never
// removed or reordered.
struct Browser {
  explicit Browser(BROWSEINFOA& info) : info(info) {}
  BROWSEINFOA& info;
  HWND dialog = nullptr;
  HWND tree = nullptr;
  // Each tree item's absolute items and whether its children were added,
  // by the item's lParam.
  std::vector<std::vector<Item>> nodes;
  // Grows in step with nodes: addNode() pushes to both, and one index serves the two.
  std::vector<bool> filled;
  // The callback hears choices only once it heard the start.
  bool started = false;
  // Set by chose() when a choice goes to the callback; initialize() reads it to tell whether the
  // start already brought one.
  bool choiceTold = false;
  std::vector<Item> chosen;
};

Browser* browserOf(HWND dialog) { return static_cast<Browser*>(GetPropA(dialog, kBrowserProperty)); }

int callBack(Browser& browser, UINT message, LPARAM lParam) {
  if (!browser.info.lpfn) return 0;
  return browser.info.lpfn(browser.dialog, message, lParam, browser.info.lParam);
}

bool isFileSystem(const std::vector<Item>& items) {
  std::string path;
  return pathOfItems(items, path);
}

// The item list is built only for this query and freed before returning; the index refers to the
// system image list that initialize() gives the tree.
int pictureOf(const std::vector<Item>& items, bool open) {
  LPITEMIDLIST list = makeList(items);
  SHFILEINFOA info{};
  SHGetFileInfoA(reinterpret_cast<LPCSTR>(list), 0, &info, sizeof info,
                 SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (open ? SHGFI_OPENICON : 0));
  ILFree(list);
  return info.iIcon;
}

// An empty item list stands for the desktop. The function looks for children only to decide
// whether the item gets an expand button; the children themselves wait for fill().
HTREEITEM addNode(Browser& browser, HTREEITEM parent, std::vector<Item> items) {
  const DWORD folders = SHCONTF_FOLDERS | ((browser.info.ulFlags & BIF_BROWSEINCLUDEFILES) ? SHCONTF_NONFOLDERS : 0);
  std::string text = items.empty() ? "Desktop" : displayNameOf(items.back(), false);
  const bool hasChildren = items.empty() || !childrenOf(items, folders).empty();
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.pszText = text.data();
  insert.item.cChildren = hasChildren ? 1 : 0;
  insert.item.iImage = pictureOf(items, false);
  insert.item.iSelectedImage = pictureOf(items, true);
  // The size before the push is the index the new entry will get: with 3 nodes present, the item
  // carries 3 and lands in nodes[3].
  insert.item.lParam = static_cast<LPARAM>(browser.nodes.size());
  // The move comes after the text and pictures were made from items, and before the insertion, so
  // the index is valid by the time the tree knows the item.
  browser.nodes.push_back(std::move(items));
  browser.filled.push_back(false);
  return reinterpret_cast<HTREEITEM>(SendMessageA(browser.tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Answers nodes.size(), which is no valid index, for a null item or one the tree cannot read.
// Callers must compare before indexing.
std::size_t nodeOf(Browser& browser, HTREEITEM item) {
  TVITEMA read{};
  read.mask = TVIF_PARAM | TVIF_HANDLE;
  read.hItem = item;
  if (!item || !SendMessageA(browser.tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&read)))
    return browser.nodes.size();
  return static_cast<std::size_t>(read.lParam);
}

// Adds a folder's children the first time it opens.
void fill(Browser& browser, HTREEITEM item) {
  const std::size_t node = nodeOf(browser, item);
  if (node >= browser.nodes.size() || browser.filled[node]) return;
  // Marked before the children go in, so a further call for the same folder, even during the
  // insertion, adds nothing twice.
  browser.filled[node] = true;
  const DWORD folders = SHCONTF_FOLDERS | ((browser.info.ulFlags & BIF_BROWSEINCLUDEFILES) ? SHCONTF_NONFOLDERS : 0);
  // A copy, not a reference: addNode() appends to nodes, which may move its storage while this
  // loop still needs the parent.
  const std::vector<Item> parent = browser.nodes[node];
  for (const auto& child : childrenOf(parent, folders)) {
    std::vector<Item> items = parent;
    items.insert(items.end(), child.begin(), child.end());
    addNode(browser, item, std::move(items));
  }
}

// Looks only among children already in the tree, so select() fills the parent first. Kind and name
// must both agree, the name without regard to case.
HTREEITEM childOf(Browser& browser, HTREEITEM parent, const Item& wanted) {
  HTREEITEM child = reinterpret_cast<HTREEITEM>(
      SendMessageA(browser.tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
  for (; child; child = reinterpret_cast<HTREEITEM>(
                    SendMessageA(browser.tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
    const std::size_t node = nodeOf(browser, child);
    if (node < browser.nodes.size() && browser.nodes[node].back().kind == wanted.kind &&
        equalsIgnoreCase(browser.nodes[node].back().name, wanted.name))
      return child;
  }
  return nullptr;
}

// Selects the item of `items` (absolute), opening the folders on the way;
// false when it is not under the tree's root.
bool select(Browser& browser, const std::vector<Item>& wanted) {
  // A drive lies under My Computer in the tree.
  std::vector<Item> items = wanted;
  // Items that begin with a drive gain one in front: a drive and a folder, two items, become
  // three, matching the path of nodes down from the desktop.
  if (!items.empty() && items.front().kind == 'D') items.insert(items.begin(), Item{'V', std::to_string(CSIDL_DRIVES)});
  HTREEITEM at = reinterpret_cast<HTREEITEM>(SendMessageA(browser.tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  // This refers into nodes, which fill() may reallocate. It is last read when the second loop sets
  // its start, before the first fill().
  const std::vector<Item>& root = browser.nodes.front();
  if (items.size() < root.size()) return false;
  // The wanted items must begin with all the root's items; with a desktop root there are none to
  // compare and everything passes.
  for (std::size_t i = 0; i < root.size(); ++i)
    if (items[i].kind != root[i].kind || !equalsIgnoreCase(items[i].name, root[i].name)) return false;
  for (std::size_t i = root.size(); at && i < items.size(); ++i) {
    // Filled directly, so childOf() finds the children without relying on the notice that the
    // expansion sends.
    fill(browser, at);
    SendMessageA(browser.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(at));
    at = childOf(browser, at, items[i]);
  }
  if (!at) return false;
  // Changing the selection makes the tree send TVN_SELCHANGEDA, and through it chose() records the
  // item and tells the callback.
  SendMessageA(browser.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(at));
  SendMessageA(browser.tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(at));
  return true;
}

// Runs for every change of selection, those before the start included: these set chosen and the OK
// button but stay unheard by the callback.
void chose(Browser& browser, HTREEITEM item) {
  const std::size_t node = nodeOf(browser, item);
  if (node >= browser.nodes.size()) return;
  browser.chosen = browser.nodes[node];
  // Set before the callback is told, so a BFFM_ENABLEOK sent from within the callback has the last
  // word.
  if (browser.info.ulFlags & BIF_RETURNONLYFSDIRS)
    EnableWindow(GetDlgItem(browser.dialog, IDOK), isFileSystem(browser.chosen));
  if (!browser.started) return;
  browser.choiceTold = true;
  // The list is lent to the callback for the length of the call; a callback that wants to keep it
  // must copy it.
  LPITEMIDLIST list = makeList(browser.chosen);
  callBack(browser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(list));
  ILFree(list);
}

platform::user::DialogTemplate browserTemplate(const BROWSEINFOA& info) {
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  form.cx = 190;
  form.cy = 200;
  form.title = "Browse for Folder";
  form.items = {
      platform::user::dialogItem("STATIC", info.lpszTitle ? info.lpszTitle : "", kBrowseTitleId, SS_LEFT | SS_NOPREFIX,
                                 7, 6, 176, 18),
      platform::user::dialogItem("STATIC", "", kBrowseStatusId, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 7, 26, 176, 9),
      platform::user::dialogItem("SysTreeView32", "", kBrowseTreeId,
                                 WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, 7, 38, 176,
                                 136),
      platform::user::dialogItem("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 77, 180, 50, 14),
      platform::user::dialogItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 133, 180, 50, 14),
  };
  return form;
}

INT_PTR initialize(HWND dialog, Browser& browser) {
  browser.dialog = dialog;
  browser.tree = GetDlgItem(dialog, kBrowseTreeId);
  // The property must be in place before the tree gets its root, because browserProc ignores the
  // tree's notices until it finds the Browser.
  SetPropA(dialog, kBrowserProperty, &browser);
  if (!(browser.info.ulFlags & BIF_STATUSTEXT)) ShowWindow(GetDlgItem(dialog, kBrowseStatusId), SW_HIDE);
  SHFILEINFOA info{};
  const auto images = SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  SendMessageA(browser.tree, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(images));
  HTREEITEM root = addNode(browser, TVI_ROOT, itemsOf(browser.info.pidlRoot));
  fill(browser, root);
  SendMessageA(browser.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  // Sent while started is still false, so the root becomes the chosen item without a word to the
  // callback.
  SendMessageA(browser.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
  browser.started = true;
  // The callback may send BFFM_SETSELECTIONA from in here. started is already true, so that nested
  // choice is told at once and sets choiceTold.
  callBack(browser, BFFM_INITIALIZED, 0);
  // The first choice is told once, unless the start chose another.
  if (!browser.choiceTold) chose(browser, root);
  SetFocus(browser.tree);
  // FALSE keeps the dialog manager from moving the focus just given to the tree.
  return FALSE;
}

INT_PTR CALLBACK browserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return initialize(dialog, *reinterpret_cast<Browser*>(lParam));
  Browser* browser = browserOf(dialog);
  // Messages that arrive before WM_INITDIALOG, or after the property was removed, have no Browser
  // to work on.
  if (!browser) return FALSE;
  switch (message) {
    case BFFM_SETSELECTIONA: {
      std::vector<Item> items;
      // wParam says what lParam holds: nonzero for a path text, zero for an item list. A place
      // that is not found leaves the selection as it was.
      if (wParam) {
        if (!lParam || !itemsOfPath(reinterpret_cast<LPCSTR>(lParam), items)) return TRUE;
      } else {
        items = itemsOf(reinterpret_cast<LPCITEMIDLIST>(lParam));
      }
      select(*browser, items);
      return TRUE;
    }
    case BFFM_ENABLEOK:
      EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0);
      return TRUE;
    case BFFM_SETSTATUSTEXTA:
      SetDlgItemTextA(dialog, kBrowseStatusId, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return TRUE;
    case WM_NOTIFY: {
      const auto& notice = *reinterpret_cast<const NMTREEVIEWA*>(lParam);
      if (notice.hdr.idFrom != static_cast<UINT_PTR>(kBrowseTreeId)) return FALSE;
      // The notice comes before the folder opens, so the children are there when it does.
      // Collapsing sends the same code with another action.
      if (notice.hdr.code == TVN_ITEMEXPANDINGA && notice.action == TVE_EXPAND) fill(*browser, notice.itemNew.hItem);
      if (notice.hdr.code == TVN_SELCHANGEDA) chose(*browser, notice.itemNew.hItem);
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // Ends with 1 for OK and 0 for Cancel; SHBrowseForFolderA takes only TRUE as a choice.
        EndDialog(dialog, LOWORD(wParam) == IDOK);
        return TRUE;
      }
      return FALSE;
    case WM_NCDESTROY:
      RemovePropA(dialog, kBrowserProperty);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

}  // namespace platform::shell

using namespace platform::shell;

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info) {
  if (!info || (info->hwndOwner && !IsWindow(info->hwndOwner))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Browser browser(*info);
  // The encoded template must stay alive through the modal call, which reads it by pointer.
  const auto bytes = platform::user::encodeDialogTemplate(browserTemplate(*info));
  const INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                 info->hwndOwner, &browserProc, reinterpret_cast<LPARAM>(&browser));
  // Covers both Cancel (0) and a dialog that could not be made (-1); the caller's name buffer and
  // image index stay untouched.
  if (result != TRUE) return nullptr;
  if (info->pszDisplayName) {
    const std::string name = browser.chosen.empty() ? "Desktop" : displayNameOf(browser.chosen.back(), false);
    // The caller's buffer is taken to hold MAX_PATH characters, so a longer name is cut to leave
    // room for the closing zero.
    const std::size_t length = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    name.copy(info->pszDisplayName, length);
    info->pszDisplayName[length] = '\0';
  }
  info->iImage = pictureOf(browser.chosen, false);
  // The caller owns the returned list and frees it.
  return makeList(browser.chosen);
}
