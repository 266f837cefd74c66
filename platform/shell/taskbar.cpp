// The taskbar's place, answered from the root's settings, and the icons of
// the notification area, kept for the process and recorded under the root.
#include "platform/shell/shell.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data) {
  if (!data) return 0;
  const platform::user::TaskbarPlacement taskbar = platform::user::taskbarPlacement();
  switch (message) {
    case ABM_GETTASKBARPOS:
      data->uEdge = taskbar.edge;
      data->rc = taskbar.rect;
      return TRUE;
    case ABM_GETSTATE:
      return (taskbar.autoHide ? ABS_AUTOHIDE : 0) | (taskbar.alwaysOnTop ? ABS_ALWAYSONTOP : 0);
    default:
      return 0;
  }
}

namespace {

std::mutex trayLock;
std::vector<platform::shell::TrayIcon>& icons() {
  static auto* list = new std::vector<platform::shell::TrayIcon>;
  return *list;
}

void record(const char* verb, const NOTIFYICONDATAA& data, const std::string& tip) {
  const std::string folder = platform::rootPath() + "/shell";
  ::mkdir(folder.c_str(), 0700);
  std::ofstream log(folder + "/tray.log", std::ios::app);
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "\t0x%08llX\t%u\t0x%X\t",
                static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(data.hWnd)), data.uID, data.uFlags);
  log << verb << numbers << tip << '\n';
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, PNOTIFYICONDATAA data) {
  if (!data || (data->cbSize != NOTIFYICONDATAA_V1_SIZE && data->cbSize != sizeof(NOTIFYICONDATAA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The first form's tip holds 64 characters.
  const std::size_t tipSize = data->cbSize == NOTIFYICONDATAA_V1_SIZE ? 64 : sizeof data->szTip;
  const std::string tip(data->szTip, strnlen(data->szTip, tipSize - 1));
  std::lock_guard guard(trayLock);
  auto& list = icons();
  auto found = std::find_if(list.begin(), list.end(), [&](const platform::shell::TrayIcon& each) {
    return each.window == data->hWnd && each.id == data->uID;
  });
  auto take = [&](platform::shell::TrayIcon& icon) {
    if (data->uFlags & NIF_MESSAGE) icon.callbackMessage = data->uCallbackMessage;
    if (data->uFlags & NIF_ICON) icon.icon = data->hIcon;
    if (data->uFlags & NIF_TIP) icon.tip = tip;
  };
  switch (message) {
    case NIM_ADD: {
      if (found != list.end()) break;
      platform::shell::TrayIcon icon;
      icon.window = data->hWnd;
      icon.id = data->uID;
      take(icon);
      list.push_back(icon);
      record("ADD", *data, icon.tip);
      return TRUE;
    }
    case NIM_MODIFY:
      if (found == list.end()) break;
      take(*found);
      record("MODIFY", *data, found->tip);
      return TRUE;
    case NIM_DELETE:
      if (found == list.end()) break;
      record("DELETE", *data, found->tip);
      list.erase(found);
      return TRUE;
    case NIM_SETFOCUS:
    case NIM_SETVERSION:
      return found != list.end();
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

namespace platform::shell {

std::vector<TrayIcon> trayIcons() {
  std::lock_guard guard(trayLock);
  return icons();
}

}  // namespace platform::shell
