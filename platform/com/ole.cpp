// OLE: media, format enumerators, drop targets and the drag loop.
//
// Each process that registers a drop target makes one hidden window of the
// class "PNQT.OleDrop" titled with its process id; a drag loop of another
// process finds it with FindWindowA and talks to it with WM_COPYDATA frames
// (DragFrame below): enter (with the copy of the data), over, leave, drop.
// The window's thread finds the target window at the point and calls the
// target on that window's thread, exactly as for a drag of its own.
#include "platform/com/ole.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropSource = {0x00000121, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

constexpr char kDropClass[] = "PNQT.OleDrop";
constexpr char kLoopClass[] = "PNQT.OleDragLoop";
constexpr ULONG_PTR kDragFrame = 0x504E4444;  // the dwData of a drag frame
// Formats and bytes a frame may carry: bounds of what a receiver reads.
constexpr std::uint32_t kMaxFormats = 256;

thread_local int oleCount = 0;

// ------------------------------------------------------------ enumerator

class FormatEnumerator final : public IEnumFORMATETC {
 public:
  explicit FormatEnumerator(std::vector<FORMATETC> formats, std::size_t at = 0)
      : formats_(std::move(formats)), at_(at) {}
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumFORMATETC)) {
      *object = static_cast<IEnumFORMATETC*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    if (!formats || (count > 1 && !fetched)) return E_POINTER;
    ULONG given = 0;
    while (given < count && at_ < formats_.size()) formats[given++] = formats_[at_++];
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const std::size_t left = formats_.size() - at_;
    at_ += std::min<std::size_t>(left, count);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** copy) override {
    if (!copy) return E_POINTER;
    *copy = new FormatEnumerator(formats_, at_);
    return S_OK;
  }

 private:
  ~FormatEnumerator() = default;
  std::atomic<ULONG> references_{1};
  std::vector<FORMATETC> formats_;
  std::size_t at_;
};

// ----------------------------------------------------- the copy of data

struct FormatBytes {
  CLIPFORMAT format = 0;
  std::vector<BYTE> bytes;
};

// What a drag hands to the targets of another process: a data object over
// the copies of the source's global-memory formats.
class CopiedData final : public IDataObject {
 public:
  explicit CopiedData(std::vector<FormatBytes> formats) : formats_(std::move(formats)) {}
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (!left) delete this;
    return left;
  }
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    const FormatBytes* found = find(*format);
    if (!found) return DV_E_FORMATETC;
    if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, found->bytes.size());
    if (!block) return E_OUTOFMEMORY;
    if (!found->bytes.empty()) {
      std::memcpy(GlobalLock(block), found->bytes.data(), found->bytes.size());
      GlobalUnlock(block);
    }
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (!find(*format)) return DV_E_FORMATETC;
    return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (!formats) return E_POINTER;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (const FormatBytes& each : formats_)
      list.push_back(FORMATETC{each.format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    *formats = new FormatEnumerator(std::move(list));
    return S_OK;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ~CopiedData() = default;
  const FormatBytes* find(const FORMATETC& format) const {
    for (const FormatBytes& each : formats_)
      if (each.format == format.cfFormat) return &each;
    return nullptr;
  }
  std::atomic<ULONG> references_{1};
  std::vector<FormatBytes> formats_;
};

// The source's global-memory formats, in its order.
std::vector<FormatBytes> copyOf(IDataObject* data) {
  std::vector<FormatBytes> copies;
  IEnumFORMATETC* formats = nullptr;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats) return copies;
  FORMATETC format{};
  ULONG fetched = 0;
  while (copies.size() < kMaxFormats && formats->Next(1, &format, &fetched) == S_OK && fetched == 1) {
    if (!(format.tymed & TYMED_HGLOBAL)) continue;
    FORMATETC wanted = format;
    wanted.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&wanted, &medium))) continue;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
      FormatBytes copy;
      copy.format = format.cfFormat;
      copy.bytes.resize(GlobalSize(medium.hGlobal));
      const void* bytes = GlobalLock(medium.hGlobal);
      if (bytes && !copy.bytes.empty()) std::memcpy(copy.bytes.data(), bytes, copy.bytes.size());
      GlobalUnlock(medium.hGlobal);
      copies.push_back(std::move(copy));
    }
    ReleaseStgMedium(&medium);
  }
  formats->Release();
  return copies;
}

// ------------------------------------------------------------ the frames

enum class FrameKind : std::uint32_t { Enter = 1, Over = 2, Leave = 3, Drop = 4 };

struct FrameHeader {
  std::uint32_t kind;
  std::uint32_t keys;
  std::int32_t x;
  std::int32_t y;
  std::uint32_t okEffects;
  std::uint32_t formats;  // Enter: the formats that follow, each as
                          // format (32 bits), size (32 bits), bytes
};

std::vector<BYTE> encodeFrame(FrameKind kind, DWORD keys, POINT point, DWORD okEffects,
                              const std::vector<FormatBytes>* formats) {
  FrameHeader header{static_cast<std::uint32_t>(kind), keys, point.x, point.y, okEffects,
                     formats ? static_cast<std::uint32_t>(formats->size()) : 0};
  std::vector<BYTE> frame(sizeof header);
  std::memcpy(frame.data(), &header, sizeof header);
  if (formats)
    for (const FormatBytes& each : *formats) {
      const std::uint32_t numbers[2] = {each.format, static_cast<std::uint32_t>(each.bytes.size())};
      const auto* raw = reinterpret_cast<const BYTE*>(numbers);
      frame.insert(frame.end(), raw, raw + sizeof numbers);
      frame.insert(frame.end(), each.bytes.begin(), each.bytes.end());
    }
  return frame;
}

// Reads a frame of another process within its size; false for one that is
// cut short or holds more than it says.
bool decodeFrame(const BYTE* bytes, std::size_t size, FrameHeader& header, std::vector<FormatBytes>& formats) {
  if (!bytes || size < sizeof header) return false;
  std::memcpy(&header, bytes, sizeof header);
  if (header.kind < 1 || header.kind > 4 || header.formats > kMaxFormats) return false;
  std::size_t at = sizeof header;
  for (std::uint32_t i = 0; i < header.formats; ++i) {
    std::uint32_t numbers[2] = {};
    if (size - at < sizeof numbers) return false;
    std::memcpy(numbers, bytes + at, sizeof numbers);
    at += sizeof numbers;
    if (numbers[0] > 0xFFFF || numbers[1] > size - at) return false;
    FormatBytes each;
    each.format = static_cast<CLIPFORMAT>(numbers[0]);
    each.bytes.assign(bytes + at, bytes + at + numbers[1]);
    at += numbers[1];
    formats.push_back(std::move(each));
  }
  return at == size;
}

// ---------------------------------------------------------- the targets

struct Registration {
  IDropTarget* target = nullptr;
  DWORD thread = 0;
};

struct Targets {
  std::mutex mutex;
  std::map<HWND, Registration> byWindow;
  HWND dropWindow = nullptr;  // the window other processes talk to
};

Targets& targets() {
  static auto* table = new Targets;
  return *table;
}

// The registered window at the point, or its nearest registered ancestor;
// its target AddRef'ed.
HWND targetAt(POINT screen, IDropTarget*& target) {
  target = nullptr;
  for (HWND window = WindowFromPoint(screen); window; window = GetParent(window)) {
    Targets& table = targets();
    std::lock_guard guard(table.mutex);
    auto found = table.byWindow.find(window);
    if (found == table.byWindow.end()) continue;
    if (!IsWindow(window)) {
      found->second.target->Release();
      table.byWindow.erase(found);
      return nullptr;
    }
    target = found->second.target;
    target->AddRef();
    return window;
  }
  return nullptr;
}

// A window that takes dropped files (DragAcceptFiles: WS_EX_ACCEPTFILES)
// at the point, or its nearest such ancestor.
HWND filesWindowAt(POINT screen) {
  for (HWND window = WindowFromPoint(screen); window; window = GetParent(window))
    if (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) return window;
  return nullptr;
}

FORMATETC filesFormat() { return FORMATETC{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool offersFiles(IDataObject* data) {
  FORMATETC format = filesFormat();
  return data && data->QueryGetData(&format) == S_OK;
}

// The dragged files as WM_DROPFILES, posted to a window without a drop
// target that accepts files (as the system hands a drag to such windows):
// a copy of the CF_HDROP block with the drop point in the window's client
// coordinates, which the window frees with DragFinish.
bool postDroppedFiles(IDataObject* data, HWND window, POINT screen) {
  FORMATETC format = filesFormat();
  STGMEDIUM medium{};
  if (!data || FAILED(data->GetData(&format, &medium))) return false;
  const SIZE_T size = GlobalSize(medium.hGlobal);
  // The DROPFILES header: the names' offset, the point, the non-client flag.
  constexpr SIZE_T kHeader = 20;
  HGLOBAL copy = size >= kHeader ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
  if (copy) {
    auto* bytes = static_cast<BYTE*>(GlobalLock(copy));
    std::memcpy(bytes, GlobalLock(medium.hGlobal), size);
    GlobalUnlock(medium.hGlobal);
    POINT client = screen;
    ScreenToClient(window, &client);
    const LONG point[2] = {client.x, client.y};
    const BOOL nonClient = FALSE;
    std::memcpy(bytes + 4, point, sizeof point);
    std::memcpy(bytes + 12, &nonClient, sizeof nonClient);
    GlobalUnlock(copy);
  }
  ReleaseStgMedium(&medium);
  if (!copy) return false;
  if (PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(copy), 0)) return true;
  GlobalFree(copy);
  return false;
}

// One drag as the targets of this process see it: the target under the
// pointer, the data, the last effect it answered. Over a window without a
// target that accepts dropped files, files are offered as a copy and
// dropped as WM_DROPFILES.
class DropReceiver {
 public:
  ~DropReceiver() {
    leave();
    setData(nullptr);
  }

  void setData(IDataObject* data) {
    if (data) data->AddRef();
    if (data_) data_->Release();
    data_ = data;
  }

  DWORD over(DWORD keys, POINT screen, DWORD okEffects) {
    IDropTarget* target = nullptr;
    HWND window = targetAt(screen, target);
    const POINTL point{screen.x, screen.y};
    if (!window) {
      leave();
      filesWindow_ = offersFiles(data_) ? filesWindowAt(screen) : nullptr;
      return filesWindow_ ? okEffects & DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    filesWindow_ = nullptr;
    if (window != window_) {
      leave();
      window_ = window;
      target_ = target;
      target = nullptr;
      DWORD effect = okEffects;
      runOnWindowThread([&] {
        if (FAILED(target_->DragEnter(data_, keys, point, &effect))) effect = DROPEFFECT_NONE;
      });
      last_ = effect & okEffects;
      return last_;
    }
    if (target) target->Release();
    if (!window_) return DROPEFFECT_NONE;
    DWORD effect = okEffects;
    runOnWindowThread([&] {
      if (FAILED(target_->DragOver(keys, point, &effect))) effect = DROPEFFECT_NONE;
    });
    last_ = effect & okEffects;
    return last_;
  }

  void leave() {
    if (!window_) return;
    runOnWindowThread([&] { target_->DragLeave(); });
    target_->Release();
    target_ = nullptr;
    window_ = nullptr;
    last_ = DROPEFFECT_NONE;
  }

  // The target's effect, DROPEFFECT_NONE when nothing took the drop.
  DWORD drop(DWORD keys, POINT screen, DWORD okEffects) {
    const DWORD offered = over(keys, screen, okEffects);
    if (filesWindow_) {
      const HWND files = filesWindow_;
      filesWindow_ = nullptr;
      return offered && postDroppedFiles(data_, files, screen) ? offered : DROPEFFECT_NONE;
    }
    if (!window_) return DROPEFFECT_NONE;
    if (last_ == DROPEFFECT_NONE) {
      leave();
      return DROPEFFECT_NONE;
    }
    // The target chooses among the allowed effects, as it did while over.
    DWORD effect = okEffects;
    const POINTL point{screen.x, screen.y};
    runOnWindowThread([&] {
      if (FAILED(target_->Drop(data_, keys, point, &effect))) effect = DROPEFFECT_NONE;
    });
    target_->Release();
    target_ = nullptr;
    window_ = nullptr;
    last_ = DROPEFFECT_NONE;
    return effect & okEffects;
  }

 private:
  void runOnWindowThread(const std::function<void()>& work) {
    if (GetWindowThreadProcessId(window_, nullptr) == GetCurrentThreadId()) {
      work();
      return;
    }
    platform::user::runOnWindowThread(window_, work, INFINITE);
  }

  IDataObject* data_ = nullptr;
  HWND window_ = nullptr;
  IDropTarget* target_ = nullptr;
  DWORD last_ = DROPEFFECT_NONE;
  HWND filesWindow_ = nullptr;  // over a window that takes WM_DROPFILES
};

// The drag of another process that is over this process's windows now.
DropReceiver* visiting = nullptr;  // on the drop window's thread only

LRESULT CALLBACK dropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!copy || copy->dwData != kDragFrame) return 0;
  FrameHeader header{};
  std::vector<FormatBytes> formats;
  if (!decodeFrame(static_cast<const BYTE*>(copy->lpData), copy->cbData, header, formats)) return 0;
  const POINT point{header.x, header.y};
  switch (static_cast<FrameKind>(header.kind)) {
    case FrameKind::Enter: {
      delete visiting;
      visiting = new DropReceiver;
      auto* data = new CopiedData(std::move(formats));
      visiting->setData(data);
      data->Release();
      return static_cast<LRESULT>(visiting->over(header.keys, point, header.okEffects));
    }
    case FrameKind::Over:
      return visiting ? static_cast<LRESULT>(visiting->over(header.keys, point, header.okEffects)) : 0;
    case FrameKind::Leave:
      delete visiting;
      visiting = nullptr;
      return 0;
    case FrameKind::Drop: {
      const DWORD effect = visiting ? visiting->drop(header.keys, point, header.okEffects) : DROPEFFECT_NONE;
      delete visiting;
      visiting = nullptr;
      return static_cast<LRESULT>(effect);
    }
  }
  return 0;
}

bool registerClass(const char* name, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.lpszClassName = name;
  return RegisterClassA(&windowClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The process's drop window, made on the calling thread the first time.
bool ensureDropWindow() {
  Targets& table = targets();
  {
    std::lock_guard guard(table.mutex);
    if (table.dropWindow && IsWindow(table.dropWindow)) return true;
  }
  if (!registerClass(kDropClass, dropWindowProc)) return false;
  const std::string title = std::to_string(::getpid());
  HWND window =
      CreateWindowExA(0, kDropClass, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!window) return false;
  std::lock_guard guard(table.mutex);
  table.dropWindow = window;
  return true;
}

// ------------------------------------------------------- the drag loop

// Where the pointer is: over this process's windows, over another
// process's (whose drop window the frames go to), or over nothing that
// takes drops.
struct Place {
  bool local = false;
  HWND remote = nullptr;  // the drop window of the other process
  bool operator==(const Place&) const = default;
};

struct WindowSearch {
  POINT point;
  DWORD self;
  DWORD found = 0;
};

BOOL CALLBACK findProcessAt(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (!process || process == search->self || !IsWindowVisible(window)) return TRUE;
  RECT area{};
  if (!GetWindowRect(window, &area) || !PtInRect(&area, search->point)) return TRUE;
  search->found = process;
  return FALSE;
}

Place placeAt(POINT screen, HWND loopWindow) {
  Place place;
  HWND under = WindowFromPoint(screen);
  if (under && under != loopWindow) {
    place.local = true;
    return place;
  }
  WindowSearch search{screen, GetCurrentProcessId()};
  EnumWindows(findProcessAt, reinterpret_cast<LPARAM>(&search));
  if (search.found) place.remote = FindWindowA(kDropClass, std::to_string(search.found).c_str());
  return place;
}

DWORD keyState() {
  DWORD keys = 0;
  if (GetAsyncKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
  if (GetAsyncKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (GetAsyncKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  return keys;
}

LRESULT CALLBACK loopWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class DragLoop {
 public:
  DragLoop(IDataObject* data, IDropSource* source, DWORD okEffects)
      : data_(data), source_(source), okEffects_(okEffects) {
    local_.setData(data);
  }

  HRESULT run(DWORD& effect) {
    if (!registerClass(kLoopClass, loopWindowProc)) return E_OUTOFMEMORY;
    window_ = CreateWindowExA(0, kLoopClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (!window_) return E_OUTOFMEMORY;
    // The window that had the capture (a list tracking its press) loses it:
    // the press ends in the drag.
    SetCapture(window_);
    platform::user::setRootMouseHolder(window_);

    POINT point{};
    GetCursorPos(&point);
    DWORD keys = keyState();
    bool escape = false;
    HRESULT result = S_OK;
    effect = move(keys, point);
    for (;;) {
      result = source_->QueryContinueDrag(escape ? TRUE : FALSE, keys);
      if (result != S_OK) break;
      MSG message{};
      const BOOL got = GetMessageA(&message, nullptr, 0, 0);
      if (got <= 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        result = DRAGDROP_S_CANCEL;
        break;
      }
      if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
        point = message.pt;
      } else if (message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_SYSKEYDOWN ||
                 message.message == WM_SYSKEYUP) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) escape = true;
      } else {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        continue;
      }
      keys = keyState();
      if (escape || !(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) {
        // The source decides at the next turn. The keys are read now, while
        // moves made before the release may still be queued after this one:
        // the drag ends where the pointer is now, not at this move's place.
        GetCursorPos(&point);
        continue;
      }
      effect = move(keys, point);
    }

    if (result == DRAGDROP_S_DROP) {
      effect = drop(keys, point);
      if (effect == DROPEFFECT_NONE) result = DRAGDROP_S_CANCEL;
    } else {
      leave();
      effect = DROPEFFECT_NONE;
      if (SUCCEEDED(result)) result = DRAGDROP_S_CANCEL;
    }
    platform::user::setRootMouseHolder(nullptr);
    ReleaseCapture();
    DestroyWindow(window_);
    return result;
  }

 private:
  // The pointer moved or the keys changed: the targets and the source hear.
  DWORD move(DWORD keys, POINT point) {
    const Place place = placeAt(point, window_);
    if (!(place == place_)) {
      leave();
      place_ = place;
      entered_ = false;
    }
    DWORD effect = DROPEFFECT_NONE;
    if (place_.local) {
      effect = local_.over(keys, point, okEffects_);
    } else if (place_.remote) {
      if (!entered_) {
        if (!copied_) {
          copy_ = copyOf(data_);
          copied_ = true;
        }
        effect = send(FrameKind::Enter, keys, point, &copy_);
        entered_ = true;
      } else {
        effect = send(FrameKind::Over, keys, point, nullptr);
      }
    }
    effect &= okEffects_;
    source_->GiveFeedback(effect);
    return effect;
  }

  void leave() {
    if (place_.local) local_.leave();
    if (place_.remote && entered_) send(FrameKind::Leave, 0, POINT{}, nullptr);
    place_ = Place{};
    entered_ = false;
  }

  DWORD drop(DWORD keys, POINT point) {
    move(keys, point);
    DWORD effect = DROPEFFECT_NONE;
    if (place_.local) effect = local_.drop(keys, point, okEffects_);
    if (place_.remote && entered_) effect = send(FrameKind::Drop, keys, point, nullptr);
    place_ = Place{};
    entered_ = false;
    return effect & okEffects_;
  }

  DWORD send(FrameKind kind, DWORD keys, POINT point, const std::vector<FormatBytes>* formats) {
    std::vector<BYTE> frame = encodeFrame(kind, keys, point, okEffects_, formats);
    COPYDATASTRUCT copy{kDragFrame, static_cast<DWORD>(frame.size()), frame.data()};
    const LRESULT answer = SendMessageA(place_.remote, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                                        reinterpret_cast<LPARAM>(&copy));
    return static_cast<DWORD>(answer);
  }

  IDataObject* data_;
  IDropSource* source_;
  DWORD okEffects_;
  HWND window_ = nullptr;
  DropReceiver local_;
  Place place_;
  bool entered_ = false;
  bool copied_ = false;
  std::vector<FormatBytes> copy_;
};

}  // namespace

void ReleaseStgMedium(LPSTGMEDIUM medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
    GlobalFree(medium->hGlobal);
  } else if (medium->tymed == TYMED_FILE && medium->lpszFileName) {
    CoTaskMemFree(medium->lpszFileName);
  }
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

HRESULT CreateFormatEnumerator(UINT count, FORMATETC* formats, IEnumFORMATETC** enumerator) {
  if (!enumerator || (count && !formats)) return E_INVALIDARG;
  *enumerator = new FormatEnumerator(std::vector<FORMATETC>(formats, formats + count));
  return S_OK;
}

HRESULT OleInitialize(LPVOID) {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(result)) return result;
  return oleCount++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  if (oleCount > 0) --oleCount;
  CoUninitialize();
}

HRESULT RegisterDragDrop(HWND window, LPDROPTARGET target) {
  if (!oleCount) return CO_E_NOTINITIALIZED;
  if (!target) return E_INVALIDARG;
  DWORD process = 0;
  if (!IsWindow(window) || !GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId())
    return DRAGDROP_E_INVALIDHWND;
  if (!ensureDropWindow()) return E_OUTOFMEMORY;
  Targets& table = targets();
  std::lock_guard guard(table.mutex);
  auto found = table.byWindow.find(window);
  if (found != table.byWindow.end()) return DRAGDROP_E_ALREADYREGISTERED;
  target->AddRef();
  table.byWindow[window] = Registration{target, GetCurrentThreadId()};
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  IDropTarget* target = nullptr;
  {
    Targets& table = targets();
    std::lock_guard guard(table.mutex);
    auto found = table.byWindow.find(window);
    if (found == table.byWindow.end()) return DRAGDROP_E_NOTREGISTERED;
    target = found->second.target;
    table.byWindow.erase(found);
  }
  target->Release();
  return S_OK;
}

HRESULT DoDragDrop(LPDATAOBJECT data, LPDROPSOURCE source, DWORD okEffects, LPDWORD effect) {
  if (!data || !source || !effect || !(okEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK)))
    return E_INVALIDARG;
  *effect = DROPEFFECT_NONE;
  DragLoop loop(data, source, okEffects);
  return loop.run(*effect);
}

namespace platform::ole {

IDataObject* dataObjectOf(const std::vector<std::pair<CLIPFORMAT, std::vector<BYTE>>>& formats) {
  std::vector<FormatBytes> copies;
  for (const auto& [format, bytes] : formats) copies.push_back(FormatBytes{format, bytes});
  return new CopiedData(std::move(copies));
}

}  // namespace platform::ole
