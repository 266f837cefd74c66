// The other processes of the drag-and-drop tests. Started with
// CreateProcessA; its first argument names what it does:
//   list <ready-event> <folder> <x>
//       a shown window "Peer List" at x with a list view of the files of
//       the folder; a drag started in the list drags all of them (CF_HDROP)
//       with copy and move allowed, and then the window's title becomes
//       "Peer List effect <n>" with the effect the drag answered
//   tree <ready-event> <folder> <x>
//       a shown window "Peer Tree" at x with a tree view of the folders in
//       the folder, a drop target for files: over a folder Ctrl copies,
//       else moves; a drop does so with the shell's file operation and
//       the title becomes "Peer Tree dropped <count> <effect>"; a drag that
//       leaves makes it "Peer Tree left"
// Each sets the ready event once its window shows (on the display too,
// where DISPLAY is set) and runs its loop until
// the window is closed. Any failure answers 100 + a step number.
#include "platform/classlib/ole.h"
#include "platform/files/files.h"
#include "platform/shell/shell.h"
#include "platform/user/presenter/Presenter.h"

#include <cstdlib>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string folder;
HWND list = nullptr;
HWND tree = nullptr;

std::vector<std::string> entries(bool folders) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folders) names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

void dragFiles(HWND window) {
  std::vector<std::string> files;
  for (const std::string& name : entries(false)) files.push_back(folder + "\\" + name);
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_HDROP, platform::shell::makeDropFiles(files));
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  source->Empty();
  delete source;
  SetWindowTextA(window, ("Peer List effect " + std::to_string(effect)).c_str());
}

// The folder of the tree item at the point, empty when none.
std::string folderAt(CPoint point) {
  TVHITTESTINFO hit{};
  hit.pt = point;
  SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (!hit.hItem) return {};
  char name[MAX_PATH] = {};
  TVITEMA item{};
  item.mask = TVIF_TEXT;
  item.hItem = hit.hItem;
  item.pszText = name;
  item.cchTextMax = sizeof name;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return folder + "\\" + name;
}

class TreeDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override {
    return OnDragOver(window, data, keyState, point);
  }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) override {
    if (!data->IsDataAvailable(CF_HDROP) || folderAt(point).empty()) return DROPEFFECT_NONE;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  }
  void OnDragLeave(CWnd*) override { SetWindowTextA(GetParent(tree), "Peer Tree left"); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override {
    HGLOBAL block = data->GetGlobalData(CF_HDROP);
    if (!block) return FALSE;
    auto drop = reinterpret_cast<HDROP>(block);
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
    std::string from;
    for (UINT i = 0; i < count; ++i) {
      char name[MAX_PATH] = {};
      DragQueryFileA(drop, i, name, sizeof name);
      from += std::string(name) + '\0';
    }
    from += '\0';
    DragFinish(drop);
    const std::string to = folderAt(point) + '\0';
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = effect == DROPEFFECT_COPY ? FO_COPY : FO_MOVE;
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
    const bool done = count && SHFileOperationA(&operation) == 0;
    SetWindowTextA(GetParent(tree),
                   ("Peer Tree dropped " + std::to_string(count) + " " + std::to_string(effect)).c_str());
    return done ? TRUE : FALSE;
  }
};

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY:
      if (reinterpret_cast<NMHDR*>(lParam)->code == LVN_BEGINDRAG) dragFiles(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

// Pango's font configuration lives as long as the process (as in every
// process that draws text).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  if (argc < 5) return 100;
  const std::string command = argv[1];
  folder = argv[3];
  const int x = std::atoi(argv[4]);
  if (FAILED(OleInitialize(nullptr))) return 101;
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = frameProc;
  frameClass.lpszClassName = "PeerFrame";
  if (!RegisterClassA(&frameClass)) return 102;
  TreeDropTarget target;
  HWND frame = nullptr;
  if (command == "list") {
    frame = CreateWindowExA(0, "PeerFrame", "Peer List", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 40, 260, 200, nullptr,
                            nullptr, nullptr, nullptr);
    list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_LIST, 0, 0, 240, 150, frame,
                           reinterpret_cast<HMENU>(1), nullptr, nullptr);
    if (!frame || !list) return 103;
    int index = 0;
    for (const std::string& name : entries(false)) {
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = index++;
      item.pszText = const_cast<LPSTR>(name.c_str());
      SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
  } else if (command == "tree") {
    frame = CreateWindowExA(0, "PeerFrame", "Peer Tree", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 40, 260, 200, nullptr,
                            nullptr, nullptr, nullptr);
    tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASLINES, 0, 0, 240, 150, frame,
                           reinterpret_cast<HMENU>(2), nullptr, nullptr);
    if (!frame || !tree) return 103;
    for (const std::string& name : entries(true)) {
      TVINSERTSTRUCTA insert{};
      insert.hParent = TVI_ROOT;
      insert.hInsertAfter = TVI_LAST;
      insert.item.mask = TVIF_TEXT;
      insert.item.pszText = const_cast<LPSTR>(name.c_str());
      SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
    }
    if (!target.Register(CWnd::FromHandle(tree))) return 104;
  } else {
    return 100;
  }
  // Ready once the window shows, on the display too where DISPLAY is set:
  // told by another thread, since showing needs the loop to paint.
  std::thread tell([frame, name = std::string(argv[2])] {
    if (std::getenv("DISPLAY") && !platform::user::presenter::waitUntilShown(frame, 20000)) return;
    HANDLE ready = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
    if (ready) SetEvent(ready);
    if (ready) CloseHandle(ready);
  });
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  tell.join();
  target.Revoke();
  OleUninitialize();
  return 0;
}
