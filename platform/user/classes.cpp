// Window classes: registration, lookup by name or atom, class values.
#include "platform/user/Classes.h"
#include "platform/user/menus/Menu.h"

#include "platform/user/MessagePort.h"

#include <algorithm>
#include <cstring>
#include <list>

namespace platform::user {
namespace {

// Applied separately to the class bytes and to the window bytes: 40000 is accepted, 40001 refused.
constexpr int kMaxExtraBytes = 40000;

// The process's class list and atom counter. They are used under the lock that lockTree() returns;
// functions with names ending in Locked expect the caller to hold it.
struct ClassTable {
  // Registered classes, latest first; the system's are registered once.
  std::list<std::shared_ptr<WindowClass>> classes;
  // One counter serves system and application classes. It never goes back when a class is
  // unregistered, so an old atom does not come to mean another class. It is separate from the
  // numbers kept in "user/atoms".
  ATOM nextAtom = 0xC000;
  bool systemRegistered = false;
};

ClassTable& table() {
  static auto* classes = new ClassTable;  // outlives every thread's windows
  return *classes;
}

// Queue between addSystemClasses, which fills it, and ensureSystemClassesLocked, which empties it.
// Being created on first use, it works in whatever order static initialisers call in.
std::vector<SystemClass>& pendingSystemClasses() {
  static auto* pending = new std::vector<SystemClass>;
  return *pending;
}

// Each row gives name, procedure, style, window extra bytes and cursor. The order fixes the atoms,
// because these rows are registered before anything else takes one: "Button" gets 0xC000, "Edit"
// 0xC001. A row inserted in the middle moves the atoms after it.
const SystemClass kStandardClasses[] = {
    {"Button", buttonProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, 0, IDC_ARROW},
    {"Edit", editProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_IBEAM},
    {"Static", staticProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW},
    {"ListBox", listBoxProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW},
    {"ComboBox", comboBoxProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, 0, IDC_ARROW},
    {"ComboLBox", comboListProc, CS_DBLCLKS | CS_SAVEBITS, 0, IDC_ARROW},
    {"ScrollBar", scrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, 0, IDC_ARROW},
    {"#32770", dialogClassProc, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA, IDC_ARROW},
    {"#32768", menuWindowProc, CS_SAVEBITS | CS_DBLCLKS, 0, IDC_ARROW},
    {"msctls_progress32", progressProc, CS_VREDRAW | CS_HREDRAW, 0, IDC_ARROW},
    {"msctls_trackbar32", trackbarProc, CS_DBLCLKS, 0, IDC_ARROW},
    {"msctls_updown32", upDownProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, 0, IDC_ARROW},
    {"SysTabControl32", tabProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, 0, IDC_ARROW},
    {"tooltips_class32", toolTipProc, CS_DBLCLKS | CS_SAVEBITS, 0, IDC_ARROW},
    {"SysListView32", listViewProc, CS_DBLCLKS, 0, IDC_ARROW},
    {"SysHeader32", headerProc, CS_DBLCLKS, 0, IDC_ARROW},
    {"SysTreeView32", treeViewProc, CS_DBLCLKS, 0, IDC_ARROW},
    {"SysAnimate32", animateProc, CS_DBLCLKS, 0, IDC_ARROW},
    {"SysIPAddress32", ipAddressProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_IBEAM},
    {"ComboBoxEx32", comboBoxExProc, CS_DBLCLKS, 0, IDC_ARROW},
    {"ToolbarWindow32", toolBarProc, CS_DBLCLKS, 0, IDC_ARROW},
};

// Puts the class at the back of the list, while application classes go to the front. The added
// CS_GLOBALCLASS is taken off again by describe(), so callers see the style as listed in the
// table.
void registerSystemLocked(const SystemClass& system) {
  auto entry = std::make_shared<WindowClass>();
  entry->name = system.name;
  entry->atom = table().nextAtom++;
  entry->style = system.style | CS_GLOBALCLASS;
  entry->proc = system.proc;
  entry->windowExtra = system.windowExtra;
  entry->cursor = LoadCursorA(nullptr, system.cursor);
  entry->system = true;
  table().classes.push_back(std::move(entry));
}

// Must run before a lookup or registration reads the table. The standard classes are entered on
// the first call; the queue is drained on each call, so classes added later are picked up by the
// next lookup.
void ensureSystemClassesLocked() {
  ClassTable& classes = table();
  if (!classes.systemRegistered) {
    classes.systemRegistered = true;
    for (const auto& system : kStandardClasses) registerSystemLocked(system);
  }
  auto& pending = pendingSystemClasses();
  for (const auto& system : pending) registerSystemLocked(system);
  pending.clear();
}

// True when the value fits in the low 16 bits and so is a number, not an address. Null passes too,
// as atom 0, hence the separate null checks in the callers.
bool isAtom(LPCSTR name) { return IS_INTRESOURCE(name); }

// Must test for an atom first: an atom such as 0xC001 passed as a name is no pointer and must not
// be read as text. Names compare without case, so "BUTTON" finds "Button".
bool matches(const WindowClass& entry, LPCSTR nameOrAtom) {
  if (isAtom(nameOrAtom)) return entry.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
  return equalsIgnoreCase(entry.name, nameOrAtom);
}

// The class registered by this module under this name (for registration
// and unregistration, where system classes do not count).
std::shared_ptr<WindowClass> findOwnLocked(LPCSTR name, HINSTANCE instance) {
  // The instance must be equal as well, so two modules can each have a class of the same name. The
  // returned shared pointer keeps the class alive even after it leaves the list.
  for (auto& entry : table().classes)
    if (!entry->system && entry->instance == instance && matches(*entry, name)) return entry;
  return nullptr;
}

// Makes its checks before it touches the new entry or the counter, so a refused registration uses
// up no atom. Returns the new atom, or 0 with the last error set.
ATOM registerLocked(const WNDCLASSEXA& description) {
  // The order of the tests matters: null is ruled out first, and the first character is read only
  // once the name is known not to be an atom.
  if (!description.lpszClassName || !description.lpfnWndProc || description.cbClsExtra < 0 ||
      description.cbWndExtra < 0 || description.cbClsExtra > kMaxExtraBytes ||
      description.cbWndExtra > kMaxExtraBytes || (!isAtom(description.lpszClassName) && !*description.lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (isAtom(description.lpszClassName)) {
    // Registering by atom needs a name behind it, which we do not keep.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ensureSystemClassesLocked();
  // System classes are not counted here, so a module may register its own "Edit"; findClassLocked
  // then prefers it for that module.
  if (findOwnLocked(description.lpszClassName, description.hInstance)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  // A global class of the same name from another module also clashes.
  if (description.style & CS_GLOBALCLASS)
    for (auto& entry : table().classes)
      if (!entry->system && (entry->style & CS_GLOBALCLASS) && matches(*entry, description.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
      }
  // The last atom handed out is 0xFFFE. Going on would wrap the 16-bit counter to 0, which callers
  // take for failure.
  if (table().nextAtom == 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto entry = std::make_shared<WindowClass>();
  // The name is copied into the entry, so the caller's buffer need not outlive the call.
  entry->name = description.lpszClassName;
  entry->atom = table().nextAtom++;
  entry->style = description.style;
  entry->proc = description.lpfnWndProc;
  entry->classExtra = description.cbClsExtra;
  entry->windowExtra = description.cbWndExtra;
  entry->instance = description.hInstance;
  entry->icon = description.hIcon;
  entry->iconSmall = description.hIconSm;
  entry->cursor = description.hCursor;
  entry->background = description.hbrBackground;
  // A menu named by text is copied and menuName points into that copy, which stays put because the
  // entry lives on the heap and is shared by pointer. A menu given by number, or none, is kept as
  // the bare value. Changing menuNameText later would leave menuName dangling.
  if (description.lpszMenuName && !isAtom(description.lpszMenuName)) {
    entry->menuNameText = description.lpszMenuName;
    entry->menuName = entry->menuNameText.c_str();
  } else {
    entry->menuName = description.lpszMenuName;
  }
  // The class bytes start as zero; the size of this buffer is the bound GetClassLongPtrA and
  // SetClassLongPtrA check offsets against.
  entry->extra.assign(static_cast<std::size_t>(description.cbClsExtra), 0);
  // Read before the move below, which leaves entry empty.
  const ATOM atom = entry->atom;
  table().classes.push_front(std::move(entry));
  return atom;
}

// Fills every field but cbSize. The menu and class names are pointers into the entry, not copies,
// so they are good only while the class exists.
void describe(const WindowClass& entry, WNDCLASSEXA& out) {
  out.style = entry.style & ~(entry.system ? CS_GLOBALCLASS : 0u);
  out.lpfnWndProc = entry.proc;
  out.cbClsExtra = entry.classExtra;
  out.cbWndExtra = entry.windowExtra;
  out.hInstance = entry.instance;
  out.hIcon = entry.icon;
  out.hCursor = entry.cursor;
  out.hbrBackground = entry.background;
  out.lpszMenuName = entry.menuName;
  out.lpszClassName = entry.name.c_str();
  out.hIconSm = entry.iconSmall;
}

// Needs the tree lock. Sets the last error itself when the window is not found, so callers just
// return 0.
std::shared_ptr<WindowClass> classOfWindow(HWND window) {
  Window* found = findWindowLocked(window);
  if (!found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return found->windowClass;
}

}  // namespace

// Three passes give a fixed precedence: the module's own class, then a global class of any module,
// then the system's. A single pass would go by list order, latest first, and let a newer global
// class hide the module's own. With no match it returns null and leaves the last error to the
// caller.
std::shared_ptr<WindowClass> findClassLocked(LPCSTR nameOrAtom, HINSTANCE instance) {
  if (!nameOrAtom) return nullptr;
  ensureSystemClassesLocked();
  for (auto& entry : table().classes)
    if (!entry->system && entry->instance == instance && matches(*entry, nameOrAtom)) return entry;
  for (auto& entry : table().classes)
    if (!entry->system && (entry->style & CS_GLOBALCLASS) && matches(*entry, nameOrAtom)) return entry;
  for (auto& entry : table().classes)
    if (entry->system && matches(*entry, nameOrAtom)) return entry;
  return nullptr;
}

// Text is returned as it came, without checking that such a class exists. An atom is looked up
// across modules, since it stands for one entry whatever the instance; null and unknown atoms give
// an empty string.
std::string classNameLocked(LPCSTR nameOrAtom) {
  if (!nameOrAtom) return {};
  if (!isAtom(nameOrAtom)) return nameOrAtom;
  ensureSystemClassesLocked();
  for (auto& entry : table().classes)
    if (matches(*entry, nameOrAtom)) return entry->name;
  return {};
}

// Takes the tree lock itself and only queues the classes. Their atoms and cursors are assigned
// when ensureSystemClassesLocked next runs, so calling this does not load cursors. Names already
// registered as system classes are skipped.
void addSystemClasses(const SystemClass* classes, std::size_t count) {
  auto lock = lockTree();
  for (std::size_t i = 0; i < count; ++i) {
    bool known = false;
    for (auto& entry : table().classes)
      if (entry->system && equalsIgnoreCase(entry->name, classes[i].name)) known = true;
    if (!known) pendingSystemClasses().push_back(classes[i]);
  }
}

}  // namespace platform::user

using namespace platform::user;

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Zeroed first, so the small icon, which the shorter structure lacks, is null.
  WNDCLASSEXA extended{};
  extended.cbSize = sizeof extended;
  extended.style = windowClass->style;
  extended.lpfnWndProc = windowClass->lpfnWndProc;
  extended.cbClsExtra = windowClass->cbClsExtra;
  extended.cbWndExtra = windowClass->cbWndExtra;
  extended.hInstance = windowClass->hInstance;
  extended.hIcon = windowClass->hIcon;
  extended.hCursor = windowClass->hCursor;
  extended.hbrBackground = windowClass->hbrBackground;
  extended.lpszMenuName = windowClass->lpszMenuName;
  extended.lpszClassName = windowClass->lpszClassName;
  auto lock = lockTree();
  return registerLocked(extended);
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // The caller must fill in cbSize; another size means another layout, and the fields could not be
  // trusted to lie where they are read.
  if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto lock = lockTree();
  return registerLocked(*windowClass);
}

// Removes a class only for the module that registered it; another module's class of that name
// counts as missing.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (!className) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = lockTree();
  // Without this a system class would be reported as missing, not as access denied, if this were
  // the first call to need the table.
  ensureSystemClassesLocked();
  auto entry = findOwnLocked(className, instance);
  if (!entry) {
    for (auto& other : table().classes)
      if (other->system && matches(*other, className)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // Windows still use the entry, so the class stays registered until their count is back to zero.
  if (entry->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  entry->registered = false;
  // The local shared pointer keeps the entry alive while the list drops its own, and remove()
  // compares against this copy, not against an element it is erasing.
  table().classes.remove(entry);
  return TRUE;
}

// The atom doubles as the true result. The name pointers written to the structure belong to the
// class and must be neither freed nor used after it is gone.
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA windowClass) {
  if (!className || !windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = lockTree();
  auto entry = findClassLocked(className, instance);
  if (!entry) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  describe(*entry, *windowClass);
  return entry->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass) {
  if (!windowClass) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSEXA extended{};
  extended.cbSize = sizeof extended;
  // The lock is taken inside this call, which also checks the class name for null. The small icon
  // is the one value that has no place in the shorter structure and is dropped.
  const BOOL atom = GetClassInfoExA(instance, className, &extended);
  if (!atom) return FALSE;
  windowClass->style = extended.style;
  windowClass->lpfnWndProc = extended.lpfnWndProc;
  windowClass->cbClsExtra = extended.cbClsExtra;
  windowClass->cbWndExtra = extended.cbWndExtra;
  windowClass->hInstance = extended.hInstance;
  windowClass->hIcon = extended.hIcon;
  windowClass->hCursor = extended.hCursor;
  windowClass->hbrBackground = extended.hbrBackground;
  windowClass->lpszMenuName = extended.lpszMenuName;
  windowClass->lpszClassName = extended.lpszClassName;
  return atom;
}

// Looks among this process's windows first, then asks through the port for a window found nowhere
// here.
int GetClassNameA(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string name;
  {
    // The inner scope gives the tree lock back before the port is asked, so this process's windows
    // are not held up while waiting for an answer.
    auto lock = lockTree();
    if (Window* found = findWindowLocked(window)) name = found->windowClass->name;
  }
  // Registration refuses empty names, so an empty one here means that the window was not found.
  if (name.empty()) {
    port::RemoteWindow remote;
    if (!port::queryWindow(window, remote)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    name = remote.className;
  }
  return copyText(name, buffer, static_cast<std::size_t>(size));
}

// An index of zero or more is a byte offset into the class bytes; negative indexes select a field
// of the class. A result of 0 may be a real value as well as a failure.
ULONG_PTR GetClassLongPtrA(HWND window, int index) {
  auto lock = lockTree();
  auto entry = classOfWindow(window);
  if (!entry) return 0;
  if (index >= 0) {
    // The whole value must fit: with 16 class bytes and 8-byte values, offset 8 is accepted and
    // offset 9 refused.
    if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > entry->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    ULONG_PTR value = 0;
    // Copied bytewise because the offset need not be aligned for a ULONG_PTR.
    std::memcpy(&value, entry->extra.data() + index, sizeof value);
    return value;
  }
  switch (index) {
    // Either a pointer to the class's own text or a resource number, just as the class holds it.
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(entry->menuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(entry->background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(entry->cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(entry->icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(entry->iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(entry->instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(entry->windowExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(entry->classExtra);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(entry->proc);
    case GCL_STYLE: return entry->style;
    case GCW_ATOM: return entry->atom;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

// Changes the entry shared by the windows of the class, not just this window, and returns the
// value it replaced. Replaced brushes, cursors and icons are not freed.
ULONG_PTR SetClassLongPtrA(HWND window, int index, LONG_PTR value) {
  auto lock = lockTree();
  auto entry = classOfWindow(window);
  if (!entry) return 0;
  ULONG_PTR previous = 0;
  if (index >= 0) {
    if (static_cast<std::size_t>(index) + sizeof(ULONG_PTR) > entry->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    std::memcpy(&previous, entry->extra.data() + index, sizeof previous);
    std::memcpy(entry->extra.data() + index, &value, sizeof value);
    // A previous value of 0 looks like failure, so the last error is cleared to let the caller
    // tell the two apart.
    if (previous == 0) SetLastError(ERROR_SUCCESS);
    return previous;
  }
  // Fewer fields than GetClassLongPtrA reads: the menu name, module, extra sizes and atom are
  // refused as invalid indexes. Changing the sizes here would put them out of step with the bytes
  // already allocated.
  switch (index) {
    case GCLP_HBRBACKGROUND:
      previous = reinterpret_cast<ULONG_PTR>(entry->background);
      entry->background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCLP_HCURSOR:
      previous = reinterpret_cast<ULONG_PTR>(entry->cursor);
      entry->cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCLP_HICON:
      previous = reinterpret_cast<ULONG_PTR>(entry->icon);
      entry->icon = reinterpret_cast<HICON>(value);
      break;
    case GCLP_HICONSM:
      previous = reinterpret_cast<ULONG_PTR>(entry->iconSmall);
      entry->iconSmall = reinterpret_cast<HICON>(value);
      break;
    case GCLP_WNDPROC:
      previous = reinterpret_cast<ULONG_PTR>(entry->proc);
      entry->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GCL_STYLE:
      previous = entry->style;
      entry->style = static_cast<UINT>(value);
      break;
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  if (previous == 0) SetLastError(ERROR_SUCCESS);
  return previous;
}

// Returns the low 32 bits, enough for values such as the style or atom; pointers and handles wider
// than that need the Ptr form.
DWORD GetClassLongA(HWND window, int index) { return static_cast<DWORD>(GetClassLongPtrA(window, index)); }

DWORD SetClassLongA(HWND window, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrA(window, index, value));
}
