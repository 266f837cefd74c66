/*
 * Plays a shell drag from start to end within a test. The files are packed into a block and
 * offered by a drag loop on a thread of its own, while the calling thread works the pointer and
 * keys through the driver. The two meet twice: the caller waits for a window to hold the mouse
 * before it moves, and then for the loop's end before it lets the modifiers up.
 */
#include "platform/com/testing/ShellDrop.h"

#include "platform/shell/shell.h"

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace platform::ole::testing {

HRESULT ShellSource::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropSource)) return E_NOINTERFACE;
  *object = static_cast<IDropSource*>(this);
  return S_OK;
}

// Escape is looked at first, so it cancels even when the button is up as well.
HRESULT ShellSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  if (escapePressed) return DRAGDROP_S_CANCEL;
  return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

std::vector<BYTE> dropFilesBlock(const std::vector<std::string>& files) {
  HGLOBAL list = platform::shell::makeDropFiles(files);
  std::vector<BYTE> bytes(GlobalSize(list));
  std::memcpy(bytes.data(), GlobalLock(list), bytes.size());
  GlobalUnlock(list);
  GlobalFree(list);
  return bytes;
}

DWORD dropFilesFromShell(const platform::user::testing::UiDriver& driver, HWND target, POINT client,
                         const std::vector<std::string>& files, const std::vector<UINT>& modifiers) {
  const std::vector<BYTE> bytes = dropFilesBlock(files);

  // The button has to be down before the loop starts, or the source's first answer could already
  // be to drop.
  platform::user::setAsyncKeyState(VK_LBUTTON, true);
  // The loop's end is no window change, which is all the driver's waits
  // look again at: it is told by its own event.
  std::promise<void> ended;
  std::future<void> loopEnded = ended.get_future();
  DWORD effect = DROPEFFECT_NONE;
  std::thread loop([&] {
    OleInitialize(nullptr);
    IDataObject* data = dataObjectOf({{static_cast<CLIPFORMAT>(CF_HDROP), bytes}});
    ShellSource source;
    // A cancelled or failed drag may leave some effect behind, so it is reset to none.
    if (DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect) != DRAGDROP_S_DROP)
      effect = DROPEFFECT_NONE;
    data->Release();
    OleUninitialize();
    ended.set_value();
  });
  HWND holder = nullptr;
  // A mouse holder shows that the loop has begun. If none appears, the pointer is not moved at
  // all.
  if (driver.waitUntil([&] { return (holder = platform::user::rootMouseHolder()) != nullptr; })) {
    for (UINT modifier : modifiers) platform::user::setAsyncKeyState(static_cast<int>(modifier), true);
    driver.moveTo(target, client);
    driver.release(target, client);
    // The keys stay down until the loop has dropped.
    if (loopEnded.wait_for(std::chrono::seconds(10)) != std::future_status::ready && IsWindow(holder)) {
      platform::user::setAsyncKeyState(VK_ESCAPE, true);
      PostMessageA(holder, WM_KEYDOWN, VK_ESCAPE, 1);
      platform::user::setAsyncKeyState(VK_ESCAPE, false);
    }
    for (UINT modifier : modifiers) platform::user::setAsyncKeyState(static_cast<int>(modifier), false);
  }
  platform::user::setAsyncKeyState(VK_LBUTTON, false);
  // The loop's thread uses bytes, effect and ended by reference, so it must finish before they go
  // away.
  loop.join();
  return effect;
}

}  // namespace platform::ole::testing
