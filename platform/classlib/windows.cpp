// Windows with objects: the handle maps, the procedure that routes a
// window's messages through its object's message map, command routing and
// updates, the application and thread objects with their loop, and the
// module state that chooses where resources come from.
#include "platform/classlib/classlib.h"

#include "platform/modules/modules.h"

#include <map>
#include <memory>
#include <mutex>

// ============================================================ handle maps

namespace {

// Permanent objects, by window, for the whole process: a window's object
// is reached from whichever thread sends to it.
struct PermanentMap {
  // Guards the map, not the objects in it: a pointer found here is used after the lock is
  // released.
  std::mutex mutex;
  std::map<HWND, CWnd*> windows;
};
PermanentMap& permanent() {
  // Allocated once and not freed, so that a CWnd destroyed while the process exits can still
  // remove its entry through Detach.
  static auto* map = new PermanentMap;
  return *map;
}

// Temporary wrappers of the thread (windows, device contexts, drawing
// objects without an object of their own), freed when the thread idles.
struct TemporaryMaps {
  std::map<HWND, std::unique_ptr<CWnd>> windows;
  std::map<HDC, std::unique_ptr<CDC>> dcs;
  std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;
  std::map<HMENU, std::unique_ptr<CMenu>> menus;
  ~TemporaryMaps() { clear(); }
  // Each wrapper gives up its handle before it is freed. A CWnd still holding a live window would
  // destroy that window in its destructor, although the wrapper was merely lent to whoever asked
  // for the handle.
  void clear() {
    for (auto& [window, object] : windows) object->Detach();
    for (auto& [dc, object] : dcs) object->Detach();
    for (auto& [handle, object] : objects) object->Detach();
    for (auto& [menu, object] : menus) object->Detach();
    windows.clear();
    dcs.clear();
    objects.clear();
    menus.clear();
  }
};
// One set per thread, so no lock is needed. A wrapper obtained on one thread is unknown to the
// others and is freed at the latest when its thread ends.
thread_local TemporaryMaps temporaries;

// The object whose window CreateEx is making on this thread: the library's
// own class attaches it at the window's first message.
thread_local CWnd* windowBeingMade = nullptr;

// The message being handled on this thread, for Default().
struct CurrentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
// AfxWndProc sets this around each call of WindowProc and puts the outer value back, since a
// handler that sends a message to a window of this thread re-enters the procedure.
thread_local CurrentMessage currentMessage;

void addPermanent(HWND window, CWnd* object) {
  auto& map = permanent();
  std::lock_guard guard(map.mutex);
  map.windows[window] = object;
}

void removePermanent(HWND window, CWnd* object) {
  auto& map = permanent();
  std::lock_guard guard(map.mutex);
  auto found = map.windows.find(window);
  // The object must match as well as the handle: a temporary wrapper also comes through Detach,
  // and must not erase the entry of the permanent object for the same window.
  if (found != map.windows.end() && found->second == object) map.windows.erase(found);
}

constexpr char kWindowClass[] = "AfxWnd";

void registerWindowClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA windowClass{};
    // CS_GLOBALCLASS lets windows be created with another module's instance handle than the one
    // the class was registered under. CreateEx passes the active module's instance, which may be a
    // library's.
    windowClass.style = CS_DBLCLKS | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = AfxWndProc;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background may be a system colour index plus one in place of a brush; the added one
    // keeps colour 0 apart from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
  });
}

}  // namespace

// Lets the library's other files reach the thread's temporary maps.
struct AfxWindowAccess {
  static CDC* temporaryDC(HDC dc) {
    // Indexing makes an empty slot for a handle not seen before, and the wrapper is filled in just
    // below. Asking twice before the thread idles gives the same pointer.
    auto& slot = temporaries.dcs[dc];
    if (!slot) {
      slot = std::make_unique<CDC>();
      slot->m_hDC = dc;
    }
    return slot.get();
  }
  template <typename Object>
  static Object* temporaryObject(HGDIOBJ handle) {
    // Pens, brushes, fonts, bitmaps and palettes share this map, so the type of an existing
    // wrapper has to be checked. Replacing it deletes the old wrapper, and pointers to that one go
    // stale.
    auto& slot = temporaries.objects[handle];
    // A handle seen before as another kind of object gets a new wrapper.
    if (!slot || !dynamic_cast<Object*>(slot.get())) {
      if (slot) slot->Detach();
      slot = std::make_unique<Object>();
      slot->m_hObject = handle;
    }
    // The check above has made sure that the slot holds an Object, so the static cast needs no
    // further test.
    return static_cast<Object*>(slot.get());
  }
  static CMenu* temporaryMenu(HMENU menu) {
    auto& slot = temporaries.menus[menu];
    if (!slot) {
      slot = std::make_unique<CMenu>();
      slot->m_hMenu = menu;
    }
    return slot.get();
  }
  static void freeTemporaries() { temporaries.clear(); }
};

CDC* CDC::FromHandle(HDC dc) { return dc ? AfxWindowAccess::temporaryDC(dc) : nullptr; }
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) {
  return bitmap ? AfxWindowAccess::temporaryObject<CBitmap>(bitmap) : nullptr;
}
CPalette* CPalette::FromHandle(HPALETTE palette) {
  return palette ? AfxWindowAccess::temporaryObject<CPalette>(palette) : nullptr;
}
CMenu* CMenu::FromHandle(HMENU menu) { return menu ? AfxWindowAccess::temporaryMenu(menu) : nullptr; }

// Returns the object that was selected before, so that the caller can select it back, or null if
// the selection failed. The result is a temporary wrapper and must not be kept past the thread's
// idle time. The other overloads work alike, and none accepts a null argument.
CPen* CDC::SelectObject(CPen* pen) {
  HGDIOBJ old = ::SelectObject(m_hDC, pen->m_hObject);
  return old ? AfxWindowAccess::temporaryObject<CPen>(old) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  HGDIOBJ old = ::SelectObject(m_hDC, brush->m_hObject);
  return old ? AfxWindowAccess::temporaryObject<CBrush>(old) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  HGDIOBJ old = ::SelectObject(m_hDC, font->m_hObject);
  return old ? AfxWindowAccess::temporaryObject<CFont>(old) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  HGDIOBJ old = ::SelectObject(m_hDC, bitmap->m_hObject);
  return old ? AfxWindowAccess::temporaryObject<CBitmap>(old) : nullptr;
}
CFont* CWnd::GetFont() const {
  // A window answers 0 to WM_GETFONT while it uses the system font, so null here does not mean
  // failure.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  return font ? AfxWindowAccess::temporaryObject<CFont>(font) : nullptr;
}

// ======================================================== run-time classes

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), nullptr, nullptr};

// Walks the chain of base classes and compares addresses, not names. A class counts as derived
// from itself, and a null base gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* each = this; each; each = each->m_pBaseClass)
    if (each == base) return TRUE;
  return FALSE;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

// ======================================================= command targets

namespace {

// Whether an entry of a map is the one for this message.
bool matches(const AFX_MSGMAP_ENTRY& entry, UINT message) {
  // A registered message's number is known only at run time, so the entry points to the variable
  // that holds it. While that variable is still 0 the entry matches nothing, not even message 0.
  if (entry.registeredMessage) return *entry.registeredMessage == message && message != 0;
  return entry.message == message;
}

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The entry with a null call ends the list, and the null base below ends the chain of maps. The
  // loops that search message maps rely on both.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

// Searches the maps from the most derived class to its bases for an entry with the same code whose
// id range, both ends included, holds the id. A range of 100 to 109 takes id 109 but not 110. A
// handler that returns false does not stop the search, so a later entry or a base class may still
// take the command. FALSE means that nobody did.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // WM_NOTIFY routing passes the NMHDR* and LRESULT* in `extra` as a pair
  // with handlerInfo set to the NMHDR.
  const bool notify = handlerInfo != nullptr;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->call; ++entry) {
      if (entry->message != (notify ? static_cast<UINT>(WM_NOTIFY) : static_cast<UINT>(WM_COMMAND))) continue;
      // Notification codes may be negative, so both sides are compared as unsigned: -2 becomes
      // 0xFFFFFFFE and matches an entry that stores it so.
      if (entry->code != static_cast<UINT>(code) || id < entry->idFirst || id > entry->idLast) continue;
      LRESULT ignored = 0;
      // A notification's answer goes straight to the caller's LRESULT; a command has no answer, so
      // whatever its handler writes is dropped.
      LRESULT* result = notify ? static_cast<LRESULT*>(extra) : &ignored;
      const LPARAM lParam = notify ? reinterpret_cast<LPARAM>(handlerInfo) : 0;
      if (entry->call(this, entry->message, id, lParam, result, notify ? nullptr : extra)) return TRUE;
    }
  }
  return FALSE;
}

void CCmdUI::Enable(BOOL on) {
  // Records that a handler has decided the state, whichever value it chose and even if there is
  // neither a menu nor a control to apply it to.
  m_bEnableChanged = true;
  m_bEnabled = on != FALSE;
  if (m_hMenu) {
    ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
  } else if (m_pOther) {
    m_pOther->EnableWindow(on);
  }
}

void CCmdUI::SetCheck(int check) {
  m_nCheck = check;
  if (m_hMenu) {
    ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther) {
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
  }
}

void CCmdUI::SetText(LPCSTR text) {
  if (m_hMenu) {
    // ModifyMenuA replaces the item's flags along with its text. The present grey, check and
    // disabled bits are read first and passed back, otherwise a new text would enable and uncheck
    // the item.
    const UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED | MF_DISABLED);
    ::ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
  } else if (m_pOther) {
    m_pOther->SetWindowText(text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target) {
  // The object itself travels as the extra argument to the handler, which calls Enable, SetCheck
  // or SetText on it. With no handler info the search goes through the command entries. TRUE tells
  // the caller that a handler was found.
  return target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
}

// ================================================================= CWnd

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
  return &map;
}

namespace {

// A place in the z-order that SetWindowPos takes for a window.
class WindowOrder : public CWnd {
 public:
  explicit WindowOrder(HWND order) { m_hWnd = order; }
  // The handle is a marker such as HWND_BOTTOM and not a window of this object, so it is cleared
  // before the base destructor could treat it as one.
  ~WindowOrder() override { m_hWnd = nullptr; }
};

const WindowOrder orderTop(HWND_TOP);
const WindowOrder orderBottom(HWND_BOTTOM);
const WindowOrder orderTopMost(HWND_TOPMOST);
const WindowOrder orderNoTopMost(HWND_NOTOPMOST);

}  // namespace

const CWnd& CWnd::wndTop = orderTop;
const CWnd& CWnd::wndBottom = orderBottom;
const CWnd& CWnd::wndTopMost = orderTopMost;
const CWnd& CWnd::wndNoTopMost = orderNoTopMost;

CWnd::~CWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    // Destroyed as a plain window: the object's own overrides are gone.
    HWND window = m_hWnd;
    // Detaching comes first: the messages sent during destruction then find no object, where they
    // would otherwise reach one whose derived part has already been destroyed.
    Detach();
    // A subclassed control gets its own procedure back, so that it can free its data on the way
    // out. Left with AfxWndProc and no object, its last messages would go to DefWindowProcA
    // instead.
    if (m_pfnSuper) ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    ::DestroyWindow(window);
  }
  // Reached with a handle when the window has already gone: the stale entry must leave the map,
  // since the system may reuse the handle value.
  if (m_hWnd) Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  if (!window) return nullptr;
  auto& map = permanent();
  std::lock_guard guard(map.mutex);
  auto found = map.windows.find(window);
  return found == map.windows.end() ? nullptr : found->second;
}

// Gives the permanent object if there is one, else this thread's temporary wrapper. The wrapper is
// a plain CWnd without the handlers of any derived class, and it is freed at idle time, so callers
// must not store the pointer.
CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (CWnd* object = FromHandlePermanent(window)) return object;
  auto& slot = temporaries.windows[window];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = window;
  }
  return slot.get();
}

BOOL CWnd::Attach(HWND window) {
  // Refuses a null window, an object that already has a window, and a window that already has an
  // object. This keeps the pairing one to one.
  if (!window || m_hWnd || FromHandlePermanent(window)) return FALSE;
  m_hWnd = window;
  addPermanent(window, this);
  // A temporary wrapper of the same window is no longer wanted.
  auto found = temporaries.windows.find(window);
  if (found != temporaries.windows.end()) {
    // Cleared before the erase, because the wrapper's destructor would otherwise destroy the very
    // window being attached.
    found->second->m_hWnd = nullptr;
    temporaries.windows.erase(found);
  }
  return TRUE;
}

HWND CWnd::Detach() {
  HWND window = m_hWnd;
  if (window) removePermanent(window, this);
  m_hWnd = nullptr;
  return window;
}

// Attach comes before the procedure is exchanged, so the object can be found from the first
// message AfxWndProc receives. PreSubclassWindow runs between the two: the handle is set, but
// messages still go to the old procedure.
BOOL CWnd::SubclassWindow(HWND window) {
  if (!Attach(window)) return FALSE;
  PreSubclassWindow();
  auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(window, GWLP_WNDPROC));
  // A window that already uses AfxWndProc leaves m_pfnSuper as it is. Stored there, AfxWndProc
  // would be called again by DefWindowProc, and the message would circle without end.
  if (previous != &AfxWndProc) {
    ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    m_pfnSuper = previous;
  }
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = ::GetDlgItem(AfxHwndOf(parent), static_cast<int>(id));
  return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure has to be put back while m_hWnd is still set, since Detach clears it.
  if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

// A window of the library's own class is attached by AfxWndProc during CreateWindowExA; a window
// of another class is subclassed afterwards. In the second case the object misses the messages
// sent during creation, WM_CREATE among them.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID parameter) {
  if (m_hWnd) return FALSE;
  registerWindowClass();
  CREATESTRUCTA create{};
  create.lpCreateParams = parameter;
  create.hInstance = AfxGetInstanceHandle();
  // For a child window this parameter carries the control's id and not a menu.
  create.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
  create.hwndParent = AfxHwndOf(parent);
  // The system takes a position and a size where the caller gives edges: {10, 20, 110, 70} becomes
  // x 10, y 20, cx 100, cy 50.
  create.cy = rect.bottom - rect.top;
  create.cx = rect.right - rect.left;
  create.y = rect.top;
  create.x = rect.left;
  create.style = static_cast<LONG>(style);
  create.lpszName = windowName;
  create.lpszClass = className ? className : kWindowClass;
  create.dwExStyle = exStyle;
  // The override sees the whole structure and may change it or refuse the window. The call below
  // therefore reads its arguments from the structure and not from the parameters.
  if (!PreCreateWindow(create)) return FALSE;
  // Saved because creation nests: a WM_CREATE handler may make child windows, each passing through
  // here before the outer call returns.
  CWnd* outer = windowBeingMade;
  windowBeingMade = this;
  HWND window = ::CreateWindowExA(create.dwExStyle, create.lpszClass, create.lpszName,
                                  static_cast<DWORD>(create.style), create.x, create.y, create.cx, create.cy,
                                  create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
  windowBeingMade = outer;
  // No member is read on this path: a creation that fails late has already sent WM_NCDESTROY,
  // after which the object may have deleted itself.
  if (!window) return FALSE;
  // Windows of other classes (controls) are taken over once made.
  if (m_hWnd != window && !SubclassWindow(window)) return FALSE;
  return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProcA is required here, since the stored value may be a handle that the system
  // translates and not a plain function address.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the default handling with the parameters the message arrived with. Values that a handler
// has changed in its own arguments are not seen; passing those takes a direct call of
// DefWindowProc.
LRESULT CWnd::Default() {
  const CurrentMessage& current = currentMessage;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // An edit control with id 5 reporting EN_CHANGE sends 0x03000005: the id is 5 and the code
  // 0x0300. Its lParam holds the control's window, while a menu item or an accelerator sends 0
  // there.
  const int code = HIWORD(wParam);
  // Without a control, code 1 is an accelerator: a command like a menu's.
  return OnCmdMsg(id, lParam == 0 ? static_cast<int>(CN_COMMAND) : code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  // The non-null header in the last argument is what makes OnCmdMsg search the notification
  // entries; the result pointer takes the place of the extra argument.
  return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(header->code), result, header);
}

namespace {

// The control a message to its parent is about, if any.
HWND childOfMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Null for a menu command, and for the scroll bars that belong to the window itself. Such
      // messages are not offered to a child.
      return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
      return lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // For a menu item hwndItem holds a menu handle, which must not be looked up as a window.
      return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // This structure names no window, so the control is found by its id, which wParam carries.
      return item && item->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(wParam)) : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Offers a control the message that it sent to its parent. Map entries for this carry the message
// number raised by WM_REFLECT_BASE, which keeps them apart from the control's own messages; the
// handler is still given the original number. The result is written only if a handler takes the
// message.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const UINT reflected = WM_REFLECT_BASE + message;
  UINT code = 0;
  if (message == WM_COMMAND) code = HIWORD(wParam);
  if (message == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->call; ++entry) {
      if (entry->message != reflected) continue;
      // Commands and notifications share one message number among many events, so the code must
      // match too. For the other messages the number is enough.
      if ((message == WM_COMMAND || message == WM_NOTIFY) && entry->code != code) continue;
      LRESULT answer = 0;
      if (entry->call(this, message, wParam, lParam, &answer, nullptr)) {
        *result = answer;
        return TRUE;
      }
    }
  }
  return FALSE;
}

// The order decides who wins: the control first, then the command or notification route, then this
// window's own map. FALSE sends the message on to DefWindowProc. Commands and notifications do not
// reach the loop at the end.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (HWND child = childOfMessage(m_hWnd, message, wParam, lParam); child && child != m_hWnd) {
    // Only a permanent object can have handlers for the message; a temporary wrapper would be made
    // for nothing.
    CWnd* object = FromHandlePermanent(child);
    LRESULT answer = 0;
    if (object && object->OnChildNotify(message, wParam, lParam, &answer)) {
      *result = answer;
      return TRUE;
    }
  }
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    *result = 0;
    return OnNotify(wParam, lParam, result);
  }
  if (message == WM_INITMENUPOPUP) {
    // Each item of a popup about to show asks its ON_UPDATE_COMMAND_UI
    // handler; the message then goes on as usual.
    HMENU menu = reinterpret_cast<HMENU>(wParam);
    // The count is -1 if the menu is not valid, and then the loop does not run.
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
      CCmdUI state;
      state.m_hMenu = menu;
      state.m_nIndex = static_cast<UINT>(i);
      state.m_nID = ::GetMenuItemID(menu, i);
      // Id 0 is a separator and -1 an item that opens a submenu. Neither is a command, so neither
      // is asked about.
      if (state.m_nID != 0 && state.m_nID != static_cast<UINT>(-1)) state.DoUpdate(this);
    }
  }
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->call; ++entry) {
      // These entries are matched by id and code in OnCmdMsg, and their handlers expect that
      // call's arguments.
      if (entry->message == static_cast<UINT>(WM_COMMAND) || entry->message == static_cast<UINT>(WM_NOTIFY)) continue;
      if (!matches(*entry, message)) continue;
      *result = 0;
      if (entry->call(this, message, wParam, lParam, result, nullptr)) return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange(this, saveAndValidate);
  // A CUserException thrown during the exchange stops it and becomes FALSE; fields exchanged
  // before it keep their new values. Other exceptions pass through to the caller.
  try {
    DoDataExchange(&exchange);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CCmdUI state;
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
    // A control without an object of its own gets a temporary wrapper here, enough for Enable,
    // SetCheck and SetText to reach its window.
    state.m_pOther = FromHandle(child);
    // A found handler is trusted with the state, even if it leaves it alone; the control is greyed
    // only when the search found none.
    if (!state.DoUpdate(target) && disableIfNoHandler) state.Enable(FALSE);
  }
}

void CWnd::GetWindowText(CString& text) const {
  // The length excludes the terminator, hence the one added below, and may be larger than the text
  // proves to be. ReleaseBuffer then sets the string's length from what was really copied.
  const int length = GetWindowTextLength();
  ::GetWindowTextA(m_hWnd, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  HWND control = ::GetDlgItem(m_hWnd, id);
  const int length = control ? ::GetWindowTextLengthA(control) : 0;
  ::GetDlgItemTextA(m_hWnd, id, text.GetBuffer(length), length + 1);
  text.ReleaseBuffer();
  return text.GetLength();
}

// Both ends are included. The first checked id is returned, or 0 if none is checked, so 0 cannot
// serve as a button's id here.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

// A RECT is laid out as two points, left with top and right with bottom, so each corner is
// converted in place.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPRECT rect) const {
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
  ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

// Climbs while the window is a child. A popup or dialog ends the climb even if it has an owner,
// which GetParent would otherwise return as the next step.
CWnd* CWnd::GetTopLevelParent() const {
  HWND window = m_hWnd;
  while (window && (::GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) window = ::GetParent(window);
  return FromHandle(window);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetStyle();
  // Bits in both masks end up set, because the removal comes first: 0x50000000 without 0x10000000
  // and with 0x00800000 gives 0x40800000. FALSE below means that nothing had to change, not that
  // something failed.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
  // Extra flags such as SWP_FRAMECHANGED make the system apply the new style to the frame; size,
  // place, order and activation stay as they are.
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = GetExStyle();
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
  if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  RECT area{};
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  // A missing or hidden owner gives no useful place, so the work area, which leaves out the
  // taskbar, is used.
  if (owner && ::IsWindowVisible(owner)) {
    ::GetWindowRect(owner, &area);
  } else {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  CRect mine;
  GetWindowRect(&mine);
  // In screen coordinates: an owner from 100 to 500 and a window 200 wide give 100 + (400 - 200) /
  // 2 = 200. A window wider than the area starts left of it.
  int x = area.left + ((area.right - area.left) - mine.Width()) / 2;
  int y = area.top + ((area.bottom - area.top) - mine.Height()) / 2;
  // SetWindowPos places a child relative to its parent's client area, so the screen position is
  // converted first.
  if (GetStyle() & WS_CHILD) {
    POINT point{x, y};
    ::ScreenToClient(::GetParent(m_hWnd), &point);
    x = point.x, y = point.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
CMenu* CWnd::GetSystemMenu(BOOL revert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert)); }

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = CWnd::FromHandlePermanent(window);
  // The first message of a window being created has no object yet. The empty handle check limits
  // this to the one window CreateEx is making: once attached, the object is not given a second
  // one.
  if (!object && windowBeingMade && !windowBeingMade->m_hWnd) {
    object = windowBeingMade;
    object->Attach(window);
  }
  if (!object) return ::DefWindowProcA(window, message, wParam, lParam);
  const CurrentMessage outer = currentMessage;
  currentMessage = {window, message, wParam, lParam};
  const LRESULT result = object->WindowProc(message, wParam, lParam);
  // Put back so that Default, called later in an interrupted outer handler, repeats that handler's
  // message and not the nested one.
  currentMessage = outer;
  if (message == WM_NCDESTROY) {
    // The window is gone: the object lets go of it and may delete itself.
    if (object->m_hWnd == window) {
      object->Detach();
      // Forgotten with the window, so that the object can create or attach another without calling
      // the old one's procedure.
      object->m_pfnSuper = nullptr;
    }
    // Must stay the last use of the object, which may no longer exist when this returns.
    object->PostNcDestroy();
  }
  return result;
}

// ===================================================== module state

namespace {

// One state per module, the program's included: the program's is the one
// in force where no AFX_MANAGE_STATE switched (and for objects that are no
// module's statics, such as an application object made on the stack).
struct ModuleStates {
  std::mutex mutex;
  std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> byModule;
};
ModuleStates& moduleStates() {
  static auto* states = new ModuleStates;
  return *states;
}

// Finds or makes the state of a module. Entries are not removed and each state has its own
// allocation, so the references handed out stay valid while the map grows.
AFX_MODULE_STATE& stateOfModule(HMODULE module) {
  ModuleStates& states = moduleStates();
  std::lock_guard guard(states.mutex);
  auto& slot = states.byModule[module];
  if (!slot) {
    slot = std::make_unique<AFX_MODULE_STATE>();
    slot->m_hCurrentInstanceHandle = module;
    slot->m_hCurrentResourceHandle = module;
  }
  return *slot;
}

AFX_MODULE_STATE& programState() {
  static AFX_MODULE_STATE& program = stateOfModule(GetModuleHandleA(nullptr));
  return program;
}

// The switch applies to one thread, while the state it points to is shared by the threads that use
// the module. Null stands for the program's state.
thread_local AFX_MODULE_STATE* currentState = nullptr;

AFX_MODULE_STATE& activeState() { return currentState ? *currentState : programState(); }

}  // namespace

AFX_MODULE_STATE* AfxModuleStateOf(const void* addressInModule) {
  HMODULE module = nullptr;
  // Finds the module whose image holds the address, without adding a reference that would keep it
  // loaded. An address on the stack or the heap belongs to no module, and the state in force is
  // used instead.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(addressInModule), &module))
    return &activeState();
  return &stateOfModule(module);
}

// Remembers the state it replaces, so switches nest. They must end on the same thread and in the
// reverse order, or a stale state is put back.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : previous_(currentState) { currentState = state; }
AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { currentState = previous_; }

HINSTANCE AfxGetResourceHandle() { return activeState().m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE module) { activeState().m_hCurrentResourceHandle = module; }
HINSTANCE AfxGetInstanceHandle() { return activeState().m_hCurrentInstanceHandle; }

// ======================================================= threads and the app

namespace {
thread_local CWinThread* threadObject = nullptr;
}  // namespace

CWinThread::CWinThread() {
  // The first object made on a thread represents it; later ones do not displace it. The destructor
  // likewise unbinds only the object that is bound.
  if (!threadObject) threadObject = this;
  m_nThreadID = GetCurrentThreadId();
}

CWinThread::~CWinThread() {
  if (threadObject == this) threadObject = nullptr;
  if (m_hThread) ::CloseHandle(m_hThread);
}

// The calling thread's object, for the threads AfxBeginThread starts (and
// to unbind a creator that its constructor bound to the object it made).
void AfxBindThreadObject(CWinThread* thread) { threadObject = thread; }
CWinThread* AfxBoundThreadObject() { return threadObject; }

// When WM_QUIT has ended the loop, it is still in m_msgCur and its wParam is the exit code:
// PostQuitMessage(3) makes this return 3.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

// Works in two rounds. Round 0 updates the command state and returns TRUE to be called again; the
// next frees the temporary wrappers and returns FALSE, so that the loop goes on to wait for a
// message. An override that skips the base call leaves the wrappers to pile up.
BOOL CWinThread::OnIdle(LONG count) {
  if (count == 0) {
    if (m_pMainWnd && m_pMainWnd->m_hWnd && m_pMainWnd->IsWindowVisible())
      m_pMainWnd->SendMessage(0x0363 /* WM_IDLEUPDATECMDUI */, TRUE);
    return TRUE;
  }
  AfxWindowAccess::freeTemporaries();
  return FALSE;
}

// Offers the message to the window it is for and then to each parent, up to and including the stop
// window. The first to return TRUE consumes it. Windows without a permanent object are passed
// over, and a null stop lets the walk reach the top.
BOOL CWinThread::WalkPreTranslateTree(HWND stop, MSG* message) {
  for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
    if (CWnd* object = CWnd::FromHandlePermanent(window); object && object->PreTranslateMessage(message)) return TRUE;
    if (window == stop) break;
  }
  return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* message) {
  return WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, message);
}

BOOL CWinThread::PumpMessage() {
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
  if (::GetMessageA(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

int CWinThread::Run() {
  for (;;) {
    // Counted anew each time the queue has run empty, so each burst of messages is followed by a
    // full idle cycle starting at round 0.
    LONG idle = 0;
    MSG peek;
    // Idle rounds go on only while no message waits. The peek leaves the message in the queue for
    // PumpMessage to fetch.
    while (!::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
    }
    do {
      if (!PumpMessage()) return ExitInstance();
    } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName) {
  // A static application object lies inside its module's image, so its own address tells which
  // module it belongs to. This registration is what AfxGetApp, AfxWinMain and AfxStartModuleApp
  // find later.
  AFX_MODULE_STATE* state = AfxModuleStateOf(this);
  state->m_pCurrentWinApp = this;
  m_hInstance = state->m_hCurrentInstanceHandle;
  // A library's object is its module's thread object (AfxGetThread inside
  // its exports), not that of the thread that happened to load it.
  if (state != &programState() && threadObject == this) threadObject = nullptr;
}

CWinApp::~CWinApp() {
  AFX_MODULE_STATE* state = AfxModuleStateOf(this);
  // A later application object may have taken the place, and its entry must survive this one's
  // end.
  if (state->m_pCurrentWinApp == this) state->m_pCurrentWinApp = nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id))); }

CWinApp* AfxGetApp() { return activeState().m_pCurrentWinApp; }
CWinThread* AfxGetThread() {
  // Inside a library that has its own application object, that object answers for the thread.
  // Otherwise it is the object bound to the calling thread, which may be null.
  if (currentState && currentState != &programState() && currentState->m_pCurrentWinApp)
    return currentState->m_pCurrentWinApp;
  return threadObject;
}
CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->m_pMainWnd : nullptr;
}

// "<folder>\<name>.HLP" beside the module's file, unless the application
// chose its own.
void CWinApp::fillHelpFilePath() {
  if (m_pszHelpFilePath) return;
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(m_hInstance, path, sizeof path);
  // A length that fills the buffer means the path was cut short, and a wrong name is worse than
  // none: the help path then stays unset.
  if (length == 0 || length >= sizeof path) return;
  helpFilePath_ = path;
  const int dot = helpFilePath_.ReverseFind('.');
  // A dot counts as the start of an extension only after the last backslash. "C:\App\Tool.exe"
  // loses ".exe", while "C:\v1.2\Tool" has its dot at 5 and its backslash at 7 and is kept whole.
  if (dot > helpFilePath_.ReverseFind('\\')) helpFilePath_ = helpFilePath_.Left(dot);
  helpFilePath_ += ".HLP";
  // Points into helpFilePath_, which must not change or go away while this pointer is in use.
  m_pszHelpFilePath = helpFilePath_;
}

int AfxWinMain(HINSTANCE instance, LPCSTR commandLine, int show) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  if (instance) app->m_hInstance = instance;
  app->m_lpCmdLine = commandLine ? commandLine : "";
  app->m_nCmdShow = show;
  // Needs m_hInstance, set above, and comes before InitInstance so that the application finds the
  // path ready.
  app->fillHelpFilePath();
  // A refusal ends the program without running the loop; a main window made before the refusal is
  // destroyed first.
  if (!app->InitInstance()) {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

BOOL AfxStartModuleApp(HINSTANCE module) {
  AFX_MODULE_STATE& state = stateOfModule(module);
  CWinApp* app = state.m_pCurrentWinApp;
  // A library without an application object has nothing to start, which counts as success.
  if (!app) return TRUE;
  // Switched before InitInstance, so that resources, AfxGetApp and AfxGetThread refer to the
  // library and not to the program that loaded it. The previous state returns at the end of the
  // scope.
  AFX_MANAGE_STATE(&state);
  app->m_hInstance = module;
  app->fillHelpFilePath();
  return app->InitInstance();
}

void AfxEndModuleApp(HINSTANCE module) {
  AFX_MODULE_STATE& state = stateOfModule(module);
  CWinApp* app = state.m_pCurrentWinApp;
  if (!app) return;
  AFX_MANAGE_STATE(&state);
  // Runs under the library's own state, as InitInstance did, so that its cleanup finds the same
  // application object and resources.
  app->ExitInstance();
}

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
  // Without a main window the box has no owner, and so disables no window while it is open.
  CWnd* main = AfxGetMainWnd();
  CWinApp* app = AfxGetApp();
  return ::MessageBoxA(main ? main->m_hWnd : nullptr, text, app && app->m_pszAppName ? app->m_pszAppName : "", type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(textId);
  return AfxMessageBox(text, type, helpId);
}
