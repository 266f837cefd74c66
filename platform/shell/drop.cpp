// Dropped files: the HDROP is a block of ours holding the point and the
// files, made by dropFiles and freed by DragFinish.
#include "platform/shell/shell.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

struct HDROP__ {
  POINT point{};
  bool inClient = true;
  std::vector<std::string> files;
};

void DragAcceptFiles(HWND window, BOOL accept) {
  const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
  SetWindowLongA(
      window, GWL_EXSTYLE,
      accept ? (style | static_cast<LONG>(WS_EX_ACCEPTFILES)) : (style & ~static_cast<LONG>(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
  if (!drop) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
  if (index >= drop->files.size()) return 0;
  const std::string& name = drop->files[index];
  if (!file) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  const std::size_t length = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(file, name.data(), length);
  file[length] = '\0';
  return static_cast<UINT>(length);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  if (!drop || !point) return FALSE;
  *point = drop->point;
  return drop->inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { delete drop; }

namespace platform::shell {

bool dropFiles(HWND window, POINT client, const std::vector<std::string>& files) {
  if (!IsWindow(window) || !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return false;
  auto* drop = new HDROP__{client, true, files};
  RECT area{};
  GetClientRect(window, &area);
  drop->inClient = client.x >= 0 && client.y >= 0 && client.x < area.right && client.y < area.bottom;
  if (PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) return true;
  delete drop;
  return false;
}

}  // namespace platform::shell
