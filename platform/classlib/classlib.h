// The application class library of the platform layer: the classes the
// user-interface libraries derive from or use, on the window system
// (platform/user), drawing (platform/gdi) and resources
// (platform/resources).
//
// What it keeps of the classes the code is written against:
// - CString: a value string of the ANSI code page with printf formatting,
//   search (0-based, -1 for none), extraction, trimming and buffer access.
// - Message maps: each class that handles messages declares
//   DECLARE_MESSAGE_MAP() and lists its handlers between
//   BEGIN_MESSAGE_MAP(Class, Base) and END_MESSAGE_MAP(). A message goes to
//   the most derived class's entry first, then to its bases, and to the
//   window's previous procedure when no entry takes it. Handlers are
//   called through their class, type-checked at compile time.
// - CWnd: a C++ object attached to a window (one object per window, found
//   with FromHandle; windows without an object get a temporary one, freed
//   when the thread idles). Windows that the library makes, dialogs and
//   their pages, and controls subclassed with SubclassDlgItem or DDX_Control
//   route their messages through the object's message map. WM_NCDESTROY
//   detaches the object and calls PostNcDestroy (where modeless windows
//   delete themselves), so the object may make a new window afterwards.
// - CDialog: modal (DoModal) and modeless (Create) dialogs from a template
//   of the module AfxFindResourceHandle finds (the resource handle's, the
//   resource chain's, the program's); OnInitDialog,
//   OnOK (UpdateData(TRUE) first) and OnCancel; data exchange and
//   validation in DoDataExchange (DDX_ / DDV_): a failed validation tells
//   the user with a message box, puts the focus back on the control and
//   keeps the dialog open.
// - CFileDialog on the system's open and save dialogs, in either look;
//   CColorDialog on its colour dialog.
// - CPropertySheet / CPropertyPage on the window system's property sheets,
//   including wizard mode; the PSN_ notifications become the page's virtual
//   functions.
// - CWinThread / CWinApp: the message loop with PreTranslateMessage (the
//   target window and its parents first, then the thread) and OnIdle.
// - Thin wrappers of the controls, device contexts and drawing objects,
//   CStringList, CFile.
#pragma once

#include "platform/base/base.h"
#include "platform/commdlg/commdlg.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#define afx_msg
#define AFXAPI

// ================================================================ CString

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A MAKEINTRESOURCEA id loads that string of the resource handle's table.
  CString(LPCSTR text);
  CString(LPCSTR text, int length);
  CString(char c, int repeat = 1);
  explicit CString(const std::string& text) : text_(text) {}
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCSTR text);
  CString& operator=(char c);

  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char c);
  char operator[](int index) const { return GetAt(index); }
  operator LPCSTR() const { return text_.c_str(); }
  LPCSTR GetString() const { return text_.c_str(); }
  const std::string& str() const { return text_; }

  CString& operator+=(const CString& other);
  CString& operator+=(LPCSTR text);
  CString& operator+=(char c);
  void Append(LPCSTR text) { *this += text; }
  void AppendChar(char c) { *this += c; }

  // strcmp / case-insensitive ordering: < 0, 0, > 0.
  int Compare(LPCSTR other) const;
  int CompareNoCase(LPCSTR other) const;
  int Collate(LPCSTR other) const { return Compare(other); }
  int CollateNoCase(LPCSTR other) const { return CompareNoCase(other); }

  // Positions are 0-based; -1 when not found (or `start` past the end).
  int Find(char c, int start = 0) const;
  int Find(LPCSTR sub, int start = 0) const;
  int ReverseFind(char c) const;
  int FindOneOf(LPCSTR set) const;

  // Counts are clamped to the string: Mid(5) of "abc" is "".
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCSTR set) const;
  CString SpanExcluding(LPCSTR set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Whitespace, one character, or any of a set.
  CString& TrimLeft();
  CString& TrimLeft(char c);
  CString& TrimLeft(LPCSTR set);
  CString& TrimRight();
  CString& TrimRight(char c);
  CString& TrimRight(LPCSTR set);
  CString& Trim() { return TrimLeft().TrimRight(); }
  CString& Trim(char c) { return TrimLeft(c).TrimRight(c); }
  CString& Trim(LPCSTR set) { return TrimLeft(set).TrimRight(set); }
  // Answer the number of replacements / removals.
  int Replace(char from, char to);
  int Replace(LPCSTR from, LPCSTR to);
  int Remove(char c);
  // Answer the new length; an index past the end appends.
  int Insert(int index, char c);
  int Insert(int index, LPCSTR text);
  int Delete(int index, int count = 1);
  // The next token from `position` (updated; -1 at the end, with "").
  CString Tokenize(LPCSTR delimiters, int& position) const;

  // printf formatting (%s takes LPCSTR: pass CStrings through (LPCSTR) or
  // GetString(), as with any variadic call).
  void Format(LPCSTR format, ...);
  void FormatV(LPCSTR format, va_list arguments);
  void AppendFormat(LPCSTR format, ...);
  // The resource string id; its format with the id given.
  void Format(UINT formatId, ...);
  // %1 .. %9 inserts (FormatMessage style) of LPCSTR arguments.
  void FormatMessage(LPCSTR format, ...);
  // Without a module: from the module AfxFindStringResourceHandle finds
  // (the current resource handle, the resource chain, the program).
  BOOL LoadString(UINT id);
  BOOL LoadString(HINSTANCE instance, UINT id);

  // A writable buffer of at least `minimum` characters (and the NUL).
  // ReleaseBuffer(-1) takes the length up to the first NUL.
  LPSTR GetBuffer(int minimum = 0);
  LPSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void FreeExtra() { text_.shrink_to_fit(); }

 private:
  std::string text_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator<(const CString& a, const CString& b);
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
inline bool operator>(const CString& a, const CString& b) { return b < a; }
inline bool operator<=(const CString& a, const CString& b) { return !(b < a); }
inline bool operator>=(const CString& a, const CString& b) { return !(a < b); }
using CStringA = CString;

// ============================================================== geometry

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int x, int y) : SIZE{x, y} {}
  CSize(SIZE size) : SIZE(size) {}
  bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
  bool operator!=(const SIZE& other) const { return !(*this == other); }
  CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
  CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT point) : POINT(point) {}
  explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}
  void Offset(int dx, int dy) { x += dx, y += dy; }
  bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
  bool operator!=(const POINT& other) const { return !(*this == other); }
  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CSize operator-(POINT other) const { return CSize(x - other.x, y - other.y); }
  CPoint& operator+=(SIZE size) { return Offset(size.cx, size.cy), *this; }
  CPoint& operator-=(SIZE size) { return Offset(-size.cx, -size.cy), *this; }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return !left && !top && !right && !bottom; }
  bool PtInRect(POINT point) const { return point.x >= left && point.x < right && point.y >= top && point.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  operator LPRECT() { return this; }
  operator const RECT*() const { return this; }
  bool operator==(const RECT& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
  bool operator!=(const RECT& other) const { return !(*this == other); }
};

// ============================================================== objects

class CObject;

// What a class says of itself at run time: its name, its base, and for
// dynamically creatable classes (DECLARE_DYNCREATE) how to make one.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;
  // NULL for a class that cannot be created this way.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
#define DECLARE_DYNAMIC(theClass)                                        \
 public:                                                                 \
  static const CRuntimeClass class##theClass;                            \
  const CRuntimeClass* GetRuntimeClass() const override { return &class##theClass; }
#define DECLARE_DYNCREATE(theClass) \
  DECLARE_DYNAMIC(theClass)         \
  static CObject* CreateObject() { return new theClass; }
#define IMPLEMENT_DYNAMIC(theClass, baseClass) \
  const CRuntimeClass theClass::class##theClass = {#theClass, sizeof(theClass), nullptr, RUNTIME_CLASS(baseClass)};
#define IMPLEMENT_DYNCREATE(theClass, baseClass) \
  const CRuntimeClass theClass::class##theClass = {#theClass, sizeof(theClass), &theClass::CreateObject, RUNTIME_CLASS(baseClass)};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass classCObject;
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  BOOL IsKindOf(const CRuntimeClass* wanted) const { return GetRuntimeClass()->IsDerivedFrom(wanted); }

 protected:
  CObject() = default;
};

class CException : public CObject {
 public:
  // The class library's own exceptions are thrown by value; code that
  // throws its exceptions made with new (`throw new CMyException`) catches
  // the pointer and frees it with Delete(). Delete frees only an object
  // made with new (and not constructed with autoDelete FALSE), so it is
  // safe on any exception object.
  explicit CException(BOOL autoDelete = TRUE);
  CException(const CException& other);
  CException& operator=(const CException&) { return *this; }
  void Delete();
  // The message of the exception (FALSE when it has none); `helpId`, when
  // given, gets 0.
  virtual BOOL GetErrorMessage(LPSTR buffer, UINT size, UINT* helpId = nullptr) const;
  // Tells the user: a message box with GetErrorMessage's text, or
  // `messageId`'s string when it has none. Answers the box's result.
  virtual int ReportError(UINT type = MB_OK, UINT messageId = 0);
  static void* operator new(std::size_t size);
  static void operator delete(void* object) noexcept;

  BOOL m_bAutoDelete;

 private:
  bool m_bHeap;
};
// Thrown by CDataExchange::Fail after the user was told what is wrong.
class CUserException : public CException {};

// ===================================================== message dispatch

class CCmdTarget;
class CWnd;
class CCmdUI;

// One entry of a message map: which message (and for WM_COMMAND and
// WM_NOTIFY which code and ids) and the thunk that calls the handler of
// the class that listed it. A thunk answers false when the handler
// declined (ON_NOTIFY_EX, ON_COMMAND_EX).
struct AFX_MSGMAP_ENTRY {
  UINT message;
  UINT code;
  UINT idFirst;
  UINT idLast;
  const UINT* registeredMessage;
  bool (*call)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, void* extra);
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*base)();
  const AFX_MSGMAP_ENTRY* entries;
};

// Codes of the command routing that are not window messages.
inline constexpr UINT CN_COMMAND = 0;
inline constexpr UINT CN_UPDATE_COMMAND_UI = static_cast<UINT>(-1);
inline constexpr UINT CN_NOTIFY = WM_NOTIFY;  // used internally

class CCmdTarget : public CObject {
 public:
  DECLARE_DYNAMIC(CCmdTarget)

  // Finds the handler of a command (nCode CN_COMMAND or a notification
  // code), an update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI*) or a
  // WM_NOTIFY code (pExtra: the NMHDR* and the LRESULT*); TRUE when one
  // took it.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

  // The application's wait cursor, one for the process: Begin shows it
  // (calls nest), End gives one back and, with the last, shows the cursor
  // from before the first Begin; Restore shows it again while a Begin is
  // open (after a dialog set another cursor).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();
};

// The target of ON_UPDATE_COMMAND_UI handlers: the state a command's
// menu item or button should show.
class CCmdUI {
 public:
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  HMENU m_hMenu = nullptr;  // a menu item, or
  CWnd* m_pOther = nullptr;  // a control
  bool m_bEnableChanged = false;
  bool m_bEnabled = true;
  int m_nCheck = -1;
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(LPCSTR text);
  // Asks the target's map; false when no handler took it.
  BOOL DoUpdate(CCmdTarget* target);
};

#define DECLARE_MESSAGE_MAP()                                     \
 protected:                                                       \
  static const AFX_MSGMAP* GetThisMessageMap();                   \
  const AFX_MSGMAP* GetMessageMap() const override;               \
                                                                  \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
    using ThisClass = theClass;                                                \
    using TheBaseClass = baseClass;                                            \
    static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                        \
  {0, 0, 0, 0, nullptr, nullptr}                                 \
  }                                                              \
  ;                                                              \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                   \
  }

// The thunk of an entry: `body` runs with `self` the ThisClass object.
#define AFX_THUNK(body)                                                                                 \
  +[](CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, void* extra) -> bool { \
    auto* self = static_cast<ThisClass*>(target);                                                       \
    (void)self, (void)message, (void)wParam, (void)lParam, (void)result, (void)extra;                    \
    body;                                                                                               \
    return true;                                                                                        \
  }

// Commands and control notifications (WM_COMMAND).
#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, AFX_THUNK(self->fn())},
#define ON_COMMAND_RANGE(first, last, fn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(first), static_cast<UINT>(last), nullptr, AFX_THUNK(self->fn(static_cast<UINT>(wParam)))},
#define ON_COMMAND_EX(id, fn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, AFX_THUNK(return self->fn(static_cast<UINT>(wParam)) != FALSE)},
#define ON_CONTROL(code, id, fn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, AFX_THUNK(self->fn())},
#define ON_CONTROL_RANGE(code, first, last, fn) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), nullptr, AFX_THUNK(self->fn(static_cast<UINT>(wParam)))},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_UPDATE_COMMAND_UI(id, fn) \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, AFX_THUNK(self->fn(static_cast<CCmdUI*>(extra)))},
// Notifications (WM_NOTIFY): fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, fn) \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, AFX_THUNK(self->fn(reinterpret_cast<NMHDR*>(lParam), result))},
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                                   \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), nullptr,              \
   AFX_THUNK(self->fn(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), result))},
#define ON_NOTIFY_EX(code, id, fn)                                                                   \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr,       \
   AFX_THUNK(return self->fn(static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam), result) != FALSE)},
// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) {static_cast<UINT>(msg), 0, 0, 0, nullptr, AFX_THUNK(*result = self->fn(wParam, lParam))},
// A message whose number RegisterWindowMessageA gave (the UINT variable).
#define ON_REGISTERED_MESSAGE(variable, fn) {0xFFFFFFFFu, 0, 0, 0, &(variable), AFX_THUNK(*result = self->fn(wParam, lParam))},

// Window messages, each with its handler's usual form.
#define AFX_ON(msg, body) {static_cast<UINT>(msg), 0, 0, 0, nullptr, AFX_THUNK(body)},
#define ON_WM_CREATE() AFX_ON(WM_CREATE, *result = self->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)))
#define ON_WM_DESTROY() AFX_ON(WM_DESTROY, self->OnDestroy())
#define ON_WM_CLOSE() AFX_ON(WM_CLOSE, self->OnClose())
#define ON_WM_PAINT() AFX_ON(WM_PAINT, self->OnPaint())
#define ON_WM_NCPAINT() AFX_ON(WM_NCPAINT, self->OnNcPaint())
#define ON_WM_ERASEBKGND() AFX_ON(WM_ERASEBKGND, *result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))))
#define ON_WM_TIMER() AFX_ON(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_SIZE() AFX_ON(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_MOVE() AFX_ON(WM_MOVE, self->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
#define ON_WM_SHOWWINDOW() AFX_ON(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_ACTIVATE() \
  AFX_ON(WM_ACTIVATE, self->OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam)))
#define ON_WM_SETFOCUS() AFX_ON(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() AFX_ON(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define AFX_MOUSE(msg, fn) AFX_ON(msg, self->fn(static_cast<UINT>(wParam), CPoint(lParam)))
#define ON_WM_LBUTTONDOWN() AFX_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define AFX_KEY(msg, fn) \
  AFX_ON(msg, self->fn(static_cast<UINT>(wParam), LOWORD(lParam), static_cast<UINT>(HIWORD(lParam))))
#define ON_WM_KEYDOWN() AFX_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define AFX_SCROLL(msg, fn)                                                       \
  AFX_ON(msg, self->fn(LOWORD(wParam), static_cast<UINT>(static_cast<SHORT>(HIWORD(wParam))), \
                       reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam)))))
#define ON_WM_HSCROLL() AFX_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL(WM_VSCROLL, OnVScroll)
#define ON_WM_CTLCOLOR()                                                                               \
  AFX_ON(WM_CTLCOLORDLG, *result = reinterpret_cast<LRESULT>(self->OnCtlColor(                         \
                             CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                           \
                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), CTLCOLOR_DLG)))         \
  AFX_ON(WM_CTLCOLORSTATIC, *result = reinterpret_cast<LRESULT>(self->OnCtlColor(                      \
                                CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                        \
                                CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), CTLCOLOR_STATIC)))   \
  AFX_ON(WM_CTLCOLORBTN, *result = reinterpret_cast<LRESULT>(self->OnCtlColor(                         \
                             CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                           \
                             CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), CTLCOLOR_BTN)))         \
  AFX_ON(WM_CTLCOLOREDIT, *result = reinterpret_cast<LRESULT>(self->OnCtlColor(                        \
                              CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                          \
                              CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), CTLCOLOR_EDIT)))       \
  AFX_ON(WM_CTLCOLORLISTBOX, *result = reinterpret_cast<LRESULT>(self->OnCtlColor(                     \
                                 CDC::FromHandle(reinterpret_cast<HDC>(wParam)),                       \
                                 CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), CTLCOLOR_LISTBOX)))
#define ON_WM_DRAWITEM() \
  AFX_ON(WM_DRAWITEM, (self->OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)), *result = TRUE))
#define ON_WM_MEASUREITEM() \
  AFX_ON(WM_MEASUREITEM, (self->OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)), *result = TRUE))
#define ON_WM_SYSCOMMAND() AFX_ON(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam))
#define ON_WM_HELPINFO() AFX_ON(WM_HELP, *result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)))
#define ON_WM_CONTEXTMENU() \
  AFX_ON(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), CPoint(lParam)))
#define ON_WM_QUERYNEWPALETTE() AFX_ON(WM_QUERYNEWPALETTE, *result = self->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() \
  AFX_ON(WM_PALETTECHANGED, self->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_COPYDATA()                                                             \
  AFX_ON(WM_COPYDATA, *result = self->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                 reinterpret_cast<COPYDATASTRUCT*>(lParam)))
#define ON_WM_SETCURSOR()                                                                          \
  AFX_ON(WM_SETCURSOR, *result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                   LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_NCHITTEST() AFX_ON(WM_NCHITTEST, *result = self->OnNcHitTest(CPoint(lParam)))
#define ON_WM_GETMINMAXINFO() AFX_ON(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)))
#define ON_WM_CAPTURECHANGED() AFX_ON(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))

// Reflected messages: a control's object handles what the control told its
// parent, before the parent's own map sees it (the parent then does not,
// unless the _EX handler answers FALSE).
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;
#define ON_CONTROL_REFLECT(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr, AFX_THUNK(self->fn())},
#define ON_CONTROL_REFLECT_EX(code, fn) \
  {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr, AFX_THUNK(return self->fn() != FALSE)},
#define ON_NOTIFY_REFLECT(code, fn)                                                   \
  {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr,    \
   AFX_THUNK(self->fn(reinterpret_cast<NMHDR*>(lParam), result))},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                \
  {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0xFFFFFFFFu, nullptr,    \
   AFX_THUNK(return self->fn(reinterpret_cast<NMHDR*>(lParam), result) != FALSE)},
#define ON_WM_CTLCOLOR_REFLECT()                                                                    \
  AFX_ON(WM_REFLECT_BASE + WM_CTLCOLORSTATIC,                                                      \
         *result = reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CTLCOLOR_STATIC))) \
  AFX_ON(WM_REFLECT_BASE + WM_CTLCOLORBTN,                                                         \
         *result = reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CTLCOLOR_BTN))) \
  AFX_ON(WM_REFLECT_BASE + WM_CTLCOLOREDIT,                                                        \
         *result = reinterpret_cast<LRESULT>(self->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), CTLCOLOR_EDIT)))
#define ON_WM_HSCROLL_REFLECT() \
  AFX_ON(WM_REFLECT_BASE + WM_HSCROLL, self->HScroll(LOWORD(wParam), static_cast<UINT>(static_cast<SHORT>(HIWORD(wParam)))))
#define ON_WM_VSCROLL_REFLECT() \
  AFX_ON(WM_REFLECT_BASE + WM_VSCROLL, self->VScroll(LOWORD(wParam), static_cast<UINT>(static_cast<SHORT>(HIWORD(wParam)))))

inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// ========================================================= drawing objects

class CGdiObject : public CObject {
 public:
  HGDIOBJ m_hObject = nullptr;
  CGdiObject() = default;
  ~CGdiObject() override { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  int GetObject(int size, LPVOID buffer) const { return ::GetObjectA(m_hObject, size, buffer); }
  BOOL CreateStockObject(int index);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  BOOL CreatePen(int style, int width, COLORREF colour) { return Attach(::CreatePen(style, width, colour)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  BOOL CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
  BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CDC;

class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCSTR faceName);
  // Tenths of a point at the screen's 96 dots per inch.
  BOOL CreatePointFont(int pointSizeTenths, LPCSTR faceName);
  // The font's lfHeight in tenths of a point (as CreatePointFont).
  BOOL CreatePointFontIndirect(const LOGFONTA* font, CDC* dc = nullptr);
  int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
 public:
  // From the resource handle's module (AfxGetResourceHandle).
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCSTR name);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitCount, bits));
  }
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  static CBitmap* FromHandle(HBITMAP bitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
 public:
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(const RECT* rect) { return Attach(::CreateRectRgnIndirect(rect)); }
  BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
  BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, *a, b ? static_cast<HRGN>(*b) : nullptr, mode);
  }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

class CPalette : public CGdiObject {
 public:
  BOOL CreatePalette(const LOGPALETTE* palette) { return Attach(::CreatePalette(palette)); }
  // The number of entries; 0 without a palette.
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(*this, start, count, entries);
  }
  UINT SetPaletteEntries(UINT start, UINT count, const PALETTEENTRY* entries) {
    return ::SetPaletteEntries(*this, start, count, entries);
  }
  UINT GetNearestPaletteIndex(COLORREF colour) const { return ::GetNearestPaletteIndex(*this, colour); }
  // A temporary object for a handle (freed when the thread idles).
  static CPalette* FromHandle(HPALETTE palette);
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};

class CDC : public CObject {
 public:
  HDC m_hDC = nullptr;
  // Set by whoever draws a printed page through this object.
  BOOL m_bPrinting = FALSE;
  BOOL IsPrinting() const { return m_bPrinting; }
  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  // A temporary object for a handle (freed when the thread idles).
  static CDC* FromHandle(HDC dc);
  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL DeleteDC();
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

  // Selecting answers the object that was selected (a temporary wrapper).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  int SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr); }
  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }

  COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
  COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  void FillRect(const RECT* rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
  void FillSolidRect(const RECT* rect, COLORREF colour);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(RECT* rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }
  void FrameRect(const RECT* rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
  BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  int DrawText(const CString& text, RECT* rect, UINT format) {
    return ::DrawTextA(m_hDC, text, text.GetLength(), rect, format);
  }
  int DrawText(LPCSTR text, int count, RECT* rect, UINT format) { return ::DrawTextA(m_hDC, text, count, rect, format); }
  CSize GetTextExtent(LPCSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source->m_hDC, sx, sy, sw, sh, rop);
  }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  // The rubber-band frame of a drag: the frame of `rect` (`size` thick)
  // inverted with the brush (NULL: a halftone), after the previous frame
  // (`lastRect`, `lastSize`, `lastBrush`) was inverted back. An empty
  // `size` only erases the last frame.
  void DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush = nullptr,
                    CBrush* lastBrush = nullptr);
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(const RECT* rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
  int SelectClipRgn(CRgn* region) { return SelectObject(region); }
  int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
  CPoint SetWindowOrg(int x, int y);
  HPALETTE SelectPalette(HPALETTE palette, BOOL background) { return ::SelectPalette(m_hDC, palette, background); }
  // Answers the palette that was selected (a temporary wrapper).
  CPalette* SelectPalette(CPalette* palette, BOOL background) {
    return CPalette::FromHandle(::SelectPalette(m_hDC, palette ? static_cast<HPALETTE>(*palette) : nullptr, background));
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
};

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 private:
  HWND m_hWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND m_hWnd;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* window);
  ~CWindowDC() override;

 private:
  HWND m_hWnd;
};

// ================================================================ windows

class CDataExchange;
class CMenu;
class CScrollBar;
// A place in a list (CStringList, the selected items of a CListCtrl).
struct __POSITION;
using POSITION = __POSITION*;
// The files dropped on a window (WM_DROPFILES), read with the shell's calls.
struct HDROP__;
using HDROP = HDROP__*;
// The window of an object that may be NULL (NULL then).
HWND AfxHwndOf(const CWnd* window);

class CWnd : public CCmdTarget {
 public:
  DECLARE_DYNCREATE(CWnd)

  HWND m_hWnd = nullptr;

  // The places of SetWindowPos's z-order (HWND_TOP, HWND_BOTTOM,
  // HWND_TOPMOST, HWND_NOTOPMOST) as objects: SetWindowPos(&wndTopMost, ...).
  static const CWnd& wndTop;
  static const CWnd& wndBottom;
  static const CWnd& wndTopMost;
  static const CWnd& wndNoTopMost;

  CWnd() = default;
  // Destroying the object destroys its window, if it still has one.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The object of a window: its own, else a temporary one (freed when the
  // thread idles); NULL for NULL.
  static CWnd* FromHandle(HWND window);
  // Only a window's own object.
  static CWnd* FromHandlePermanent(HWND window);
  BOOL Attach(HWND window);
  HWND Detach();
  // Routes the window's messages through this object (its procedure is
  // replaced and kept for Default).
  BOOL SubclassWindow(HWND window);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // A window of a registered class (NULL: the library's own class "AfxWnd").
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID parameter = nullptr);
  virtual BOOL DestroyWindow();

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }

  // The procedure of the object's messages: the message map, then Default.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The current message to the previous procedure.
  LRESULT Default();
  virtual BOOL PreTranslateMessage(MSG* message);
  virtual void PreSubclassWindow() {}
  virtual BOOL PreCreateWindow(CREATESTRUCTA&) { return TRUE; }
  virtual void PostNcDestroy() {}
  // A message the control told its parent, offered to the control's object
  // first (its reflected map entries; owner-drawn controls' DrawItem).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void DoDataExchange(CDataExchange*) {}
  // FALSE when a validation failed (the user was told).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Sends CN_UPDATE_COMMAND_UI for each child control's id to `target`.
  void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

  // -- thin wrappers
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
  int GetWindowText(LPSTR buffer, int size) const { return ::GetWindowTextA(m_hWnd, buffer, size); }
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  void SetDlgItemText(int id, LPCSTR text) { ::SetDlgItemTextA(m_hWnd, id, text); }
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
  }
  void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
  UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
  void CheckRadioButton(int first, int last, int checked) { ::CheckRadioButton(m_hWnd, first, last, checked); }
  int GetCheckedRadioButton(int first, int last) const;
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendDlgItemMessageA(m_hWnd, id, message, wParam, lParam);
  }
  BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  void MoveWindow(const RECT* rect, BOOL repaint = TRUE) {
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
  }
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, AfxHwndOf(after), x, y, cx, cy, flags);
  }
  void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
  void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
  void ScreenToClient(LPRECT rect) const;
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, rect, region, flags);
  }
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC procedure = nullptr) {
    return ::SetTimer(m_hWnd, id, elapse, procedure);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, AfxHwndOf(parent))); }
  CWnd* GetTopLevelParent() const;
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  void SetFont(CFont* font, BOOL redraw = TRUE) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>((font ? font->m_hObject : nullptr)), redraw);
  }
  CFont* GetFont() const;
  int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
  BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
  BOOL IsChild(const CWnd* window) const { return ::IsChild(m_hWnd, AfxHwndOf(window)); }
  void CenterWindow(CWnd* alternateOwner = nullptr);
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK) {
    return ::MessageBoxA(m_hWnd, text, caption, type);
  }
  CMenu* GetMenu() const;
  CMenu* GetSystemMenu(BOOL revert) const;
  CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
  int ReleaseDC(CDC* dc) { return ::ReleaseDC(m_hWnd, dc->m_hDC); }
  CWnd* GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxHwndOf(control), previous));
  }
  LONG_PTR SetWindowLongPtr(int index, LONG_PTR value) { return ::SetWindowLongPtrA(m_hWnd, index, value); }
  LONG_PTR GetWindowLongPtr(int index) const { return ::GetWindowLongPtrA(m_hWnd, index); }

  // Handlers the maps may name: by default the message goes on (Default).
  afx_msg int OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
  afx_msg void OnDestroy() { Default(); }
  afx_msg void OnClose() { Default(); }
  afx_msg void OnPaint() { Default(); }
  afx_msg void OnNcPaint() { Default(); }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
  afx_msg void OnTimer(UINT_PTR) { Default(); }
  afx_msg void OnSize(UINT, int, int) { Default(); }
  afx_msg void OnMove(int, int) { Default(); }
  afx_msg void OnShowWindow(BOOL, UINT) { Default(); }
  afx_msg void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  afx_msg void OnSetFocus(CWnd*) { Default(); }
  afx_msg void OnKillFocus(CWnd*) { Default(); }
  afx_msg void OnLButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnLButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnLButtonDblClk(UINT, CPoint) { Default(); }
  afx_msg void OnRButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnRButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnMouseMove(UINT, CPoint) { Default(); }
  afx_msg void OnKeyDown(UINT, UINT, UINT) { Default(); }
  afx_msg void OnKeyUp(UINT, UINT, UINT) { Default(); }
  afx_msg void OnChar(UINT, UINT, UINT) { Default(); }
  afx_msg void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
  afx_msg void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
  afx_msg void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
  afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
  afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
  afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
  afx_msg void OnSysCommand(UINT, LPARAM) { Default(); }
  afx_msg BOOL OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
  afx_msg void OnContextMenu(CWnd*, CPoint) { Default(); }
  afx_msg BOOL OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
  afx_msg void OnPaletteChanged(CWnd*) { Default(); }
  afx_msg BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
  afx_msg LRESULT OnNcHitTest(CPoint) { return Default(); }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
  afx_msg void OnCaptureChanged(CWnd*) { Default(); }
  afx_msg void OnSysColorChange() { Default(); }
  afx_msg void OnMouseLeave() { Default(); }
  afx_msg BOOL OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
  afx_msg BOOL OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
  afx_msg UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
  afx_msg void OnActivateApp(BOOL, DWORD) { Default(); }
  afx_msg void OnSettingChange(UINT, LPCSTR) { Default(); }
  afx_msg void OnWindowPosChanged(WINDOWPOS*) { Default(); }
  afx_msg void OnEnable(BOOL) { Default(); }
  afx_msg void OnRButtonDblClk(UINT, CPoint) { Default(); }
  afx_msg void OnMButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnMButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
  afx_msg void OnCancelMode() { Default(); }
  afx_msg BOOL OnQueryEndSession() { return static_cast<BOOL>(Default()); }
  afx_msg void OnEndSession(BOOL) { Default(); }
  afx_msg void OnNcLButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnNcLButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnNcLButtonDblClk(UINT, CPoint) { Default(); }
  afx_msg void OnNcRButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnNcRButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnNcMouseMove(UINT, CPoint) { Default(); }
  afx_msg void OnMouseHover(UINT, CPoint) { Default(); }
  afx_msg void OnMButtonDblClk(UINT, CPoint) { Default(); }
  afx_msg BOOL OnDeviceChange(UINT, DWORD_PTR) { return static_cast<BOOL>(Default()); }
  afx_msg void OnDropFiles(HDROP) { Default(); }
  afx_msg void OnSysKeyUp(UINT, UINT, UINT) { Default(); }
  afx_msg void OnSysChar(UINT, UINT, UINT) { Default(); }
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
  afx_msg BOOL OnNcCreate(LPCREATESTRUCTA) { return static_cast<BOOL>(Default()); }
  afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
  afx_msg void OnWindowPosChanging(WINDOWPOS*) { Default(); }
  afx_msg void OnNcDestroy() { Default(); }

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  // The procedure the window had before this object took it over.
  WNDPROC m_pfnSuper = nullptr;
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend struct AfxWindowAccess;
};

inline HWND AfxHwndOf(const CWnd* window) { return window ? window->m_hWnd : nullptr; }

// The procedure of every window that has an object.
LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ================================================================ controls

// The window's own Create stays reachable beside the control's shorter ones.
#define AFX_CONTROL_BASICS(Class)                              \
  Class() = default;                                           \
  using CWnd::Create;                                          \
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { \
    return CWnd::Create(ClassName(), nullptr, style, rect, parent, id); \
  }

class CButton : public CWnd {
 public:
  DECLARE_DYNAMIC(CButton)

  static LPCSTR ClassName() { return "Button"; }
  AFX_CONTROL_BASICS(CButton)
  BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(ClassName(), caption, style, rect, parent, id);
  }
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, check); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
  HICON SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
  }
  // Owner-drawn buttons override this (WM_DRAWITEM reflected by the parent).
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CStatic : public CWnd {
 public:
  DECLARE_DYNAMIC(CStatic)

  static LPCSTR ClassName() { return "Static"; }
  AFX_CONTROL_BASICS(CStatic)
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create(ClassName(), text, style, rect, parent, id);
  }
  HBITMAP SetBitmap(HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  }
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
  HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
 public:
  DECLARE_DYNAMIC(CEdit)

  static LPCSTR ClassName() { return "Edit"; }
  AFX_CONTROL_BASICS(CEdit)
  void SetSel(int start, int end, BOOL noScroll = FALSE) {
    SendMessage(EM_SETSEL, start, end);
    (void)noScroll;
  }
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) {
    SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
  }
  void LimitText(int limit = 0) { SendMessage(EM_LIMITTEXT, limit); }
  void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
};

class CListBox : public CWnd {
 public:
  DECLARE_DYNAMIC(CListBox)

  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  static LPCSTR ClassName() { return "ListBox"; }
  AFX_CONTROL_BASICS(CListBox)
  int AddString(LPCSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCSTR text) {
    return static_cast<int>(SendMessage(LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, index)); }
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, index)); }
  int FindString(int start, LPCSTR text) const {
    return static_cast<int>(SendMessage(LB_FINDSTRING, start, reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCSTR text) const {
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCSTR text) {
    return static_cast<int>(SendMessage(LB_SELECTSTRING, start, reinterpret_cast<LPARAM>(text)));
  }
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, index)); }
  int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(LB_SETITEMDATA, index, data)); }
};

class CComboBox : public CWnd {
 public:
  DECLARE_DYNAMIC(CComboBox)

  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  static LPCSTR ClassName() { return "ComboBox"; }
  AFX_CONTROL_BASICS(CComboBox)
  int AddString(LPCSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  int InsertString(int index, LPCSTR text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, index)); }
  int FindString(int start, LPCSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRING, start, reinterpret_cast<LPARAM>(text)));
  }
  int FindStringExact(int start, LPCSTR text) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(text)));
  }
  int SelectString(int start, LPCSTR text) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, start, reinterpret_cast<LPARAM>(text)));
  }
  DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, index)); }
  int SetItemData(int index, DWORD_PTR data) { return static_cast<int>(SendMessage(CB_SETITEMDATA, index, data)); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL LimitText(int limit) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, limit)); }
};

class CScrollBar : public CWnd {
 public:
  static LPCSTR ClassName() { return "ScrollBar"; }
  AFX_CONTROL_BASICS(CScrollBar)
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int position, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
  void SetScrollRange(int low, int high, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, low, high, redraw); }
};

class CProgressCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return PROGRESS_CLASSA; }
  AFX_CONTROL_BASICS(CProgressCtrl)
  void SetRange(short low, short high) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
  void SetRange32(int low, int high) { SendMessage(PBM_SETRANGE32, low, high); }
  int SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, position)); }
  int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, delta)); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, step)); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CSliderCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return TRACKBAR_CLASSA; }
  AFX_CONTROL_BASICS(CSliderCtrl)
  void SetRange(int low, int high, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGE, redraw, MAKELPARAM(low, high)); }
  void SetRangeMin(int low, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, low); }
  void SetRangeMax(int high, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, high); }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  void GetRange(int& low, int& high) const { low = GetRangeMin(), high = GetRangeMax(); }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  void SetPos(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
  void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, frequency); }
  BOOL SetTic(int position) { return static_cast<BOOL>(SendMessage(TBM_SETTIC, 0, position)); }
  int GetTic(int index) const { return static_cast<int>(SendMessage(TBM_GETTIC, index)); }
  UINT GetNumTics() const { return static_cast<UINT>(SendMessage(TBM_GETNUMTICS)); }
  void ClearTics(BOOL redraw = FALSE) { SendMessage(TBM_CLEARTICS, redraw); }
  // Answer the previous size.
  int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
  int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
  int GetPageSize() const { return static_cast<int>(SendMessage(TBM_GETPAGESIZE)); }
  int GetLineSize() const { return static_cast<int>(SendMessage(TBM_GETLINESIZE)); }
  // The selected range that TBS_ENABLESELRANGE shows.
  void SetSelection(int low, int high) {
    SendMessage(TBM_SETSELSTART, FALSE, low);
    SendMessage(TBM_SETSELEND, TRUE, high);
  }
  void GetSelection(int& low, int& high) const {
    low = static_cast<int>(SendMessage(TBM_GETSELSTART));
    high = static_cast<int>(SendMessage(TBM_GETSELEND));
  }
  void ClearSel(BOOL redraw = FALSE) { SendMessage(TBM_CLEARSEL, redraw); }
  // In client coordinates; the channel as if the trackbar lay horizontally.
  void GetThumbRect(LPRECT rect) const { SendMessage(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(rect)); }
  void GetChannelRect(LPRECT rect) const { SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(rect)); }
  // A window kept beside the left or top end (`left` TRUE) or the other
  // one; answers the previous buddy there.
  CWnd* SetBuddy(CWnd* buddy, BOOL left = TRUE) {
    return FromHandle(
        reinterpret_cast<HWND>(SendMessage(TBM_SETBUDDY, left, reinterpret_cast<LPARAM>(AfxHwndOf(buddy)))));
  }
  CWnd* GetBuddy(BOOL left = TRUE) const { return FromHandle(reinterpret_cast<HWND>(SendMessage(TBM_GETBUDDY, left))); }
};

class CSpinButtonCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return UPDOWN_CLASSA; }
  AFX_CONTROL_BASICS(CSpinButtonCtrl)
  void SetRange(short low, short high) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(high, low)); }
  void SetRange32(int low, int high) { SendMessage(UDM_SETRANGE32, low, high); }
  int SetPos(int position) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(position, 0))); }
  int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
  CWnd* SetBuddy(CWnd* buddy) {
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(AfxHwndOf(buddy)))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY))); }
};

class CTabCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return WC_TABCONTROLA; }
  AFX_CONTROL_BASICS(CTabCtrl)
  LONG InsertItem(int index, LPCSTR text);
  int GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
  int SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, index)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
  BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, index)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
};

class CImageList {
 public:
  HIMAGELIST m_hImageList = nullptr;
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Strips of `cx`-wide pictures from the resource handle's bitmap.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL DeleteImageList();
  // Wraps a list it does not own (the system's, say); Detach gives it
  // back without destroying it.
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  int Add(CBitmap* bitmap, CBitmap* mask) {
    return ImageList_Add(m_hImageList, *bitmap, mask ? static_cast<HBITMAP>(*mask) : nullptr);
  }
  int Add(CBitmap* bitmap, COLORREF mask) { return ImageList_AddMasked(m_hImageList, *bitmap, mask); }
  int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL Draw(CDC* dc, int image, POINT at, UINT style) {
    return ImageList_Draw(m_hImageList, image, dc->m_hDC, at.x, at.y, style);
  }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
};

// The column titles over a report-view list view (CListCtrl::GetHeaderCtrl).
class CHeaderCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return WC_HEADERA; }
  AFX_CONTROL_BASICS(CHeaderCtrl)
  int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
  }
  BOOL GetItem(int index, HDITEMA* item) const {
    return static_cast<BOOL>(SendMessage(HDM_GETITEMA, index, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(int index, HDITEMA* item) {
    return static_cast<BOOL>(SendMessage(HDM_SETITEMA, index, reinterpret_cast<LPARAM>(item)));
  }
};

class CListCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return WC_LISTVIEWA; }
  AFX_CONTROL_BASICS(CListCtrl)
  ~CListCtrl() override;
  // The list's own header control (NULL outside report view's making).
  CHeaderCtrl* GetHeaderCtrl();
  int InsertColumn(int index, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  int InsertItem(int index, LPCSTR text, int image = -1);
  BOOL SetItemText(int item, int subItem, LPCSTR text);
  CString GetItemText(int item, int subItem) const;
  int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
  BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, item)); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  int GetNextItem(int start, int flags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)));
  }
  UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const { return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, item, mask)); }
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  CImageList* SetImageList(CImageList* list, int which);
  DWORD SetExtendedStyle(DWORD style) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style));
  }
  int HitTest(POINT point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  // The item under info->pt, with the column in info->iSubItem.
  int SubItemHitTest(LVHITTESTINFO* info) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
  }
  BOOL EnsureVisible(int item, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, item, partialOk)); }
  // `code` is LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
  BOOL GetItemRect(int item, LPRECT rect, UINT code) const {
    if (!rect) return FALSE;
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(rect)));
  }
  BOOL GetSubItemRect(int item, int subItem, int code, CRect& rect) const {
    rect.top = subItem;
    rect.left = code;
    return static_cast<BOOL>(
        SendMessage(LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
  }
  // Orders the items by `compare`, called with the two items' data and `data`.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, data, reinterpret_cast<LPARAM>(compare)));
  }
  int GetColumnWidth(int column) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, column)); }
  // A width in pixels, or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER.
  BOOL SetColumnWidth(int column, int width) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0)));
  }
  BOOL DeleteColumn(int column) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, column)); }
  // The selected items in order: a position before the first, then each
  // index in turn (the position is NULL after the last).
  POSITION GetFirstSelectedItemPosition() const {
    return reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(-1, LVNI_SELECTED) + 1));
  }
  int GetNextSelectedItem(POSITION& position) const {
    const int item = static_cast<int>(reinterpret_cast<INT_PTR>(position)) - 1;
    position = reinterpret_cast<POSITION>(static_cast<INT_PTR>(GetNextItem(item, LVNI_SELECTED) + 1));
    return item;
  }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
  int SetSelectionMark(int item) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, item)); }
  // The check box of an item (LVS_EX_CHECKBOXES): its state image 2.
  BOOL GetCheck(int item) const { return ((GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
  BOOL SetCheck(int item, BOOL check = TRUE) {
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
  }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
  BOOL SetBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, colour)); }
  COLORREF GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
  BOOL SetTextColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, colour)); }
  COLORREF GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
  BOOL SetTextBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, colour)); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
  BOOL Arrange(UINT code) { return static_cast<BOOL>(SendMessage(LVM_ARRANGE, code)); }

 private:
  CHeaderCtrl m_header;  // attached to the header at the first GetHeaderCtrl
};

class CTreeCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return WC_TREEVIEWA; }
  AFX_CONTROL_BASICS(CTreeCtrl)
  HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SelectItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
  CString GetItemText(HTREEITEM item) const;
  BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT))); }
  UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
};

class CToolTipCtrl : public CWnd {
 public:
  using CWnd::Create;
  // A tool tip window owned by `parent`.
  BOOL Create(CWnd* parent, DWORD style = 0);
  // Without a rectangle and id the tool is the window `tool` (seen through
  // its parent); with them, the rectangle of `tool`'s client area under
  // that id.
  BOOL AddTool(CWnd* tool, LPCSTR text, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  BOOL AddTool(CWnd* tool, UINT textId, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* tool);
  void UpdateTipText(LPCSTR text, CWnd* tool);
  void Activate(BOOL on) { SendMessage(TTM_ACTIVATE, on); }
  // Hands a mouse message of a tool to the tip (from PreTranslateMessage).
  void RelayEvent(LPMSG message) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message)); }
};

class CMenu : public CObject {
 public:
  HMENU m_hMenu = nullptr;
  CMenu() = default;
  ~CMenu() override { DestroyMenu(); }
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  static CMenu* FromHandle(HMENU menu);
  BOOL Attach(HMENU menu);
  HMENU Detach();
  BOOL LoadMenu(UINT id);
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL DestroyMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) { return ::AppendMenuA(m_hMenu, flags, id, text); }
  CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
  UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
  DWORD CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect = nullptr) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, AfxHwndOf(owner), rect);
  }
  operator HMENU() const { return m_hMenu; }
};

// ======================================================== dialog data exchange

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control that the next validation concerns.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Gives the focus back to the last prepared control and throws
  // CUserException (UpdateData catches it).
  [[noreturn]] void Fail();
  HWND m_hWndLastControl = nullptr;
  bool m_bEditLastControl = false;
};

void AFXAPI DDX_Text(CDataExchange* pDX, int id, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int id, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int id, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int id, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int id, double& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int id, int& value);
// The index of the checked button of the group that starts at `id`.
void AFXAPI DDX_Radio(CDataExchange* pDX, int id, int& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void AFXAPI DDX_CBString(CDataExchange* pDX, int id, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void AFXAPI DDX_LBString(CDataExchange* pDX, int id, CString& value);
void AFXAPI DDX_Slider(CDataExchange* pDX, int id, int& value);
// Subclasses the control (once) with the object.
void AFXAPI DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minimum, DWORD maximum);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);

// ================================================================ dialogs

class CDialog : public CWnd {
 public:
  DECLARE_DYNAMIC(CDialog)

  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);

  // IDOK, IDCANCEL, what EndDialog gave; -1 when the dialog cannot be made.
  virtual INT_PTR DoModal();
  using CWnd::Create;
  // Modeless; the object may make its window again after it was destroyed.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
  void EndDialog(int result);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* message) override;
  void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* control) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(AfxHwndOf(control)), 1); }
  void SetDefID(UINT id) { ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0); }
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

  LPCSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
  bool m_bModal = false;
  DECLARE_MESSAGE_MAP()
};

// While it lives, the messages of the thread's modal loops (dialogs,
// sheets, message boxes) pass the PreTranslateMessage of their windows'
// objects first, as in CWinThread's loop. DoModal holds one.
class AfxModalScope {
 public:
  AfxModalScope();
  ~AfxModalScope();
  AfxModalScope(const AfxModalScope&) = delete;
  AfxModalScope& operator=(const AfxModalScope&) = delete;
};

// The dialog procedure of the library's dialogs: WM_INITDIALOG attaches
// the object (lParam) and calls OnInitDialog.
INT_PTR AfxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ========================================================== file dialogs

// The base of the dialogs the system shows itself: OK and Cancel go on to
// the system's dialog (after the data exchange for OK), which ends itself.
class CCommonDialog : public CDialog {
 public:
  DECLARE_DYNAMIC(CCommonDialog)

  explicit CCommonDialog(CWnd* parent) : CDialog(static_cast<LPCSTR>(nullptr), parent) {}
  void OnOK() override;
  void OnCancel() override;
};

// The system's open or save dialog (GetOpenFileNameA, GetSaveFileNameA)
// with m_ofn as its record. The object is attached to the window the
// hook hears: in the Explorer look (the default) the child dialog of a
// template (m_ofn.hInstance, lpTemplateName and OFN_ENABLETEMPLATE) or an
// empty one, whose parent is the dialog; in the old look (OFN_EXPLORER
// taken out of m_ofn.Flags) the dialog itself. Its message map and
// OnInitDialog work as a dialog's, and the dialog's events reach the
// virtual functions below.
class CFileDialog : public CCommonDialog {
 public:
  DECLARE_DYNAMIC(CFileDialog)

  // The filter is "Text|*.txt|All|*.*||". Flags gain OFN_ENABLEHOOK and
  // OFN_EXPLORER.
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                       CWnd* parent = nullptr);

  // IDOK when a file was chosen, else IDCANCEL.
  INT_PTR DoModal() override;
  // The chosen file; while the Explorer look shows, the file OK would take.
  CString GetPathName() const;
  CString GetFileName() const;
  // The extension without its point; the name without its extension.
  CString GetFileExt() const;
  CString GetFileTitle() const;
  // The current folder while the Explorer look shows, else the chosen
  // file's folder.
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
  // The Explorer look's controls, while it shows.
  void SetControlText(int id, LPCSTR text);
  void HideControl(int id);
  void SetDefExt(LPCSTR extension);

  OPENFILENAMEA m_ofn{};
  BOOL m_bOpenFileDialog;

 protected:
  // TRUE keeps the dialog open (the name is refused).
  virtual BOOL OnFileNameOK() { return FALSE; }
  // The old look's lists and combo boxes: the box, its selected item and
  // the CD_LBSEL* code.
  virtual void OnLBSelChangedNotify(UINT, UINT, UINT) {}
  // The Explorer look's notifications.
  virtual void OnInitDone() {}
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnTypeChange() {}
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  friend UINT_PTR AfxFileDialogHook(HWND, UINT, WPARAM, LPARAM);

  CString m_strFilter;
  CString m_strDefExt;
  char m_szFileName[MAX_PATH] = {};
  char m_szFileTitle[MAX_PATH] = {};

 private:
  // Sends a CDM_ question to the Explorer look's dialog.
  CString askDialog(UINT message) const;
  bool explorerShows() const { return (m_ofn.Flags & OFN_EXPLORER) && m_hWnd; }
};

// The hook of CFileDialog: attaches the object at WM_INITDIALOG and passes
// the old look's registered messages to it.
UINT_PTR AfxFileDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The system's colour dialog (ChooseColorA) with m_cc as its record: the
// first colour chosen (CC_RGBINIT), the flags given, and the custom
// colours of the process, which the dialogs of every object share.
class CColorDialog : public CCommonDialog {
 public:
  DECLARE_DYNAMIC(CColorDialog)

  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  // IDOK when a colour was chosen, else IDCANCEL.
  INT_PTR DoModal() override;
  // The chosen colour (before DoModal, the first one).
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The 16 custom colours, white until the user adds some.
  static COLORREF* GetSavedCustomColors();

  CHOOSECOLORA m_cc{};
};

// ========================================================= property sheets

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  DECLARE_DYNAMIC(CPropertyPage)

  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  explicit CPropertyPage(LPCSTR templateName, UINT captionId = 0);
  ~CPropertyPage() override;

  // PSN_SETACTIVE (FALSE refuses the page; the default brings the members
  // back into the controls, UpdateData(FALSE), at every activation after
  // the first), PSN_KILLACTIVE (FALSE keeps
  // it; the default validates with UpdateData(TRUE)), PSN_APPLY, PSN_RESET,
  // PSN_QUERYCANCEL and the wizard's buttons (-1 stays, 0 goes on, else
  // the page's template id to go to).
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual void OnReset();
  virtual BOOL OnQueryCancel() { return TRUE; }
  virtual LRESULT OnWizardBack() { return 0; }
  virtual LRESULT OnWizardNext() { return 0; }
  virtual BOOL OnWizardFinish() { return TRUE; }
  void OnOK() override {}
  void OnCancel() override {}
  // The keyboard of a page is its sheet's: a page does not run the dialog
  // keys itself (its sheet, or the dialog around a child sheet, does).
  BOOL PreTranslateMessage(MSG* message) override { return CWnd::PreTranslateMessage(message); }
  void SetModified(BOOL changed = TRUE);
  CPropertySheet* GetSheet() const { return m_pSheet; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  PROPSHEETPAGEA m_psp{};
  CString m_strCaption;

 protected:
  friend class CPropertySheet;
  friend INT_PTR AfxPropertyPageProc(HWND, UINT, WPARAM, LPARAM);
  CPropertySheet* m_pSheet = nullptr;
  HPROPSHEETPAGE m_hPage = nullptr;
  BOOL m_bFirstSetActive = TRUE;
};

INT_PTR AfxPropertyPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CPropertySheet : public CWnd {
 public:
  DECLARE_DYNAMIC(CPropertySheet)

  CPropertySheet() = default;
  explicit CPropertySheet(LPCSTR caption, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  // Removing a page of a shown sheet removes it there too.
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);
  void SetTitle(LPCSTR title, UINT style = 0);
  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  void SetWizardButtons(DWORD flags) { SendMessage(PSM_SETWIZBUTTONS, 0, flags); }
  void SetFinishText(LPCSTR text) { SendMessage(PSM_SETFINISHTEXTA, 0, reinterpret_cast<LPARAM>(text)); }
  BOOL PressButton(int button) { return static_cast<BOOL>(SendMessage(PSM_PRESSBUTTON, button)); }
  // The sheet's tab row, as a tab control object that lives as long as the
  // row (a caller may hide it, as sheets nested in pages do).
  CTabCtrl* GetTabControl() const;
  // ID_WIZFINISH / IDOK, IDCANCEL, or -1 when the sheet cannot be made
  // (no pages).
  virtual INT_PTR DoModal();
  using CWnd::Create;
  // Modeless, as a child (WS_CHILD in `style`) or a popup.
  BOOL Create(CWnd* parent = nullptr, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
  virtual BOOL OnInitDialog() { return TRUE; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Ctrl+Tab, Ctrl+Page Up and Ctrl+Page Down turn the pages of the sheet
  // around the key's window (a page may swallow them first); the other
  // dialog keys of a modeless top-level sheet go through its
  // PSM_ISDIALOGMESSAGE (a child sheet's are the surrounding dialog's).
  BOOL PreTranslateMessage(MSG* message) override;

  PROPSHEETHEADERA m_psh{};
  CString m_strCaption;

 protected:
  friend class CPropertyPage;
  friend int AfxPropertySheetCallback(HWND, UINT, LPARAM);
  void buildHeader(std::vector<HPROPSHEETPAGE>& handles);
  void hideButtons();
  std::vector<CPropertyPage*> m_pages;
  CWnd* m_pParentWnd = nullptr;
  DWORD m_createStyle = 0;
  DWORD m_createExStyle = 0;
  std::vector<HPROPSHEETPAGE> m_handles;
  mutable CTabCtrl m_tabControl;
};

// ====================================================== threads and the app

class CWinThread : public CCmdTarget {
 public:
  DECLARE_DYNAMIC(CWinThread)

  CWinThread();
  // A worker thread object of AfxBeginThread's first form.
  CWinThread(UINT (*procedure)(LPVOID), LPVOID parameter);
  ~CWinThread() override;
  CWnd* m_pMainWnd = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
  // The thread's handle once CreateThread made it (closed with the object).
  HANDLE m_hThread = nullptr;
  UINT (*m_pfnThreadProc)(LPVOID) = nullptr;
  LPVOID m_pThreadParams = nullptr;

  // Starts the object's thread (see AfxBeginThread); FALSE when it cannot.
  BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0, LPSECURITY_ATTRIBUTES security = nullptr);
  DWORD ResumeThread();
  DWORD SuspendThread();
  BOOL SetThreadPriority(int priority);
  int GetThreadPriority();
  operator HANDLE() const { return m_hThread; }

  virtual BOOL InitInstance() { return FALSE; }
  virtual int ExitInstance();
  // The loop: idles (OnIdle with a rising count while it answers TRUE and
  // no message waits), then takes each message through PumpMessage until
  // WM_QUIT; answers ExitInstance().
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* message);
  // A message of one of the thread's modal loops (dialogs, sheets, message
  // boxes; `code` MSGF_DIALOGBOX or MSGF_MESSAGEBOX), before the loop
  // handles it: TRUE drops it. By default the PreTranslateMessage of its
  // window's objects, from the window up to its top-level window.
  virtual BOOL ProcessMessageFilter(int code, MSG* message);
  virtual BOOL OnIdle(LONG count);
  // One message: FALSE at WM_QUIT.
  virtual BOOL PumpMessage();
  // The handlers the message passes before it is dispatched: the target
  // window and its parents up to the main window, then the thread.
  BOOL WalkPreTranslateTree(HWND stop, MSG* message);

 protected:
  MSG m_msgCur{};
};

class CCommandLineInfo;

// The help contexts of commands: the command's number plus this base.
inline constexpr DWORD HID_BASE_COMMAND = 0x00010000;

class CWinApp : public CWinThread {
 public:
  DECLARE_DYNAMIC(CWinApp)

  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  HINSTANCE m_hInstance = nullptr;
  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_lpCmdLine = "";
  int m_nCmdShow = SW_SHOWNORMAL;
  HICON LoadIcon(UINT id) const;
  // Each token of m_lpCmdLine to info.ParseParam ('-' and '/' mark flags).
  void ParseCommandLine(CCommandLineInfo& info);
  HICON LoadStandardIcon(LPCSTR name) const { return ::LoadIconA(nullptr, name); }
  // The module's help file (NULL: none); WinHelp opens it with the main
  // window as owner.
  LPCSTR m_pszHelpFilePath = nullptr;
  virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

  // The application's profile. After SetRegistryKey("Maker\\Product") it
  // lives under HKEY_CURRENT_USER\Software\Maker\Product\<profile
  // name>\<section> (the profile name is the application's name), else in
  // the INI file m_pszProfileName ("<application name>.INI" by default).
  // Numbers are REG_DWORD values, texts REG_SZ; a value of the other type
  // reads as absent. Writing a NULL text removes the entry, a NULL entry
  // the whole section.
  void SetRegistryKey(LPCSTR key);
  void SetRegistryKey(UINT keyId);
  LPCSTR m_pszRegistryKey = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);

 private:
  // What m_pszRegistryKey, m_pszProfileName and m_pszHelpFilePath point
  // at once set.
  CString registryKey_;
  CString profileName_;
  CString helpFilePath_;
  void fillHelpFilePath();
  friend BOOL AfxStartModuleApp(HINSTANCE);
  friend int AfxWinMain(HINSTANCE, LPCSTR, int);

 public:
  HCURSOR LoadStandardCursor(LPCSTR name) const { return ::LoadCursorA(nullptr, name); }
};

// The application object of the module whose state is current (the
// program's, or in an export guarded by AFX_MANAGE_STATE that library's),
// the current thread's CWinThread (in such an export, the library's
// application object), and its main window.
CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
// Runs the program's application object: InitInstance, then Run (or
// ExitInstance when it failed); answers the exit code.
int AfxWinMain(HINSTANCE instance, LPCSTR commandLine, int show);

// A library's application object. Each module holds at most one CWinApp,
// made as a static object of the module: its constructor binds it to the
// module's state (found by the object's own address), with m_hInstance the
// module's handle. A library that holds one links the class library's
// entry (the object library platform_classlib_entry), whose DllMain calls
// these when the library is loaded and unloaded: the start fills the help
// file path (the module's file with the extension ".HLP") and runs
// InitInstance with the library's state current (FALSE fails the load);
// the end runs ExitInstance.
BOOL AfxStartModuleApp(HINSTANCE module);
void AfxEndModuleApp(HINSTANCE module);

// The module whose resources the library loads (templates, strings,
// bitmaps): the program unless set; each thread can switch it, and
// AFX_MANAGE_STATE switches it for one scope, as every export of a library
// does on entry.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);

struct AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  CWinApp* m_pCurrentWinApp = nullptr;
};
// The state of the library that calls it: its own module, found by the
// address of the calling code.
#define AfxGetStaticModuleState() AfxModuleStateOf(reinterpret_cast<const void*>(+[] {}))
AFX_MODULE_STATE* AfxModuleStateOf(const void* addressInModule);
class AFX_MAINTAIN_STATE2 {
 public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
  ~AFX_MAINTAIN_STATE2();
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};
#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 afxManageState_(state)

// ============================================================ collections

class CStringList : public CObject {
 public:
  CStringList() = default;
  ~CStringList() override { RemoveAll(); }
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;
  int GetCount() const { return count_; }
  int GetSize() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  POSITION AddHead(LPCSTR text);
  POSITION AddTail(LPCSTR text);
  void AddTail(CStringList* other);
  CString& GetHead();
  CString& GetTail();
  CString RemoveHead();
  CString RemoveTail();
  void RemoveAll();
  POSITION GetHeadPosition() const;
  POSITION GetTailPosition() const;
  // Answers the element at `position` and moves it on (NULL past the end).
  CString& GetNext(POSITION& position) const;
  CString& GetPrev(POSITION& position) const;
  CString& GetAt(POSITION position) const;
  void SetAt(POSITION position, LPCSTR text);
  void RemoveAt(POSITION position);
  POSITION InsertBefore(POSITION position, LPCSTR text);
  POSITION InsertAfter(POSITION position, LPCSTR text);
  // Case-sensitive, from after `startAfter` (NULL: the head).
  POSITION Find(LPCSTR text, POSITION startAfter = nullptr) const;
  // The position of the index'th element, NULL past the end.
  POSITION FindIndex(int index) const;

 private:
  struct Node;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
};

class CStringArray : public CObject {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }
  int Add(LPCSTR text) { return items_.push_back(CString(text)), GetSize() - 1; }
  CString GetAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  void SetAt(int index, LPCSTR text) { items_.at(static_cast<std::size_t>(index)) = text; }
  CString& ElementAt(int index) { return items_.at(static_cast<std::size_t>(index)); }
  CString& operator[](int index) { return ElementAt(index); }
  void InsertAt(int index, LPCSTR text) { items_.insert(items_.begin() + index, CString(text)); }
  void RemoveAt(int index, int count = 1) { items_.erase(items_.begin() + index, items_.begin() + index + count); }
  void RemoveAll() { items_.clear(); }
  void SetSize(int size) { items_.resize(static_cast<std::size_t>(size)); }

 private:
  std::vector<CString> items_;
};

// ================================================================= files

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  CFileException(int cause = none, LONG osError = -1, LPCSTR fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "") {}
  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
  // The cause of a Win32 error number.
  static int OsErrorToException(LONG error);
};

struct CFileStatus;

// A file of the root (Windows paths, platform/files). Read and Write throw
// CFileException on failure, as Open does when made with a name.
class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(LPCSTR fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE on failure, with the cause in `error` when given.
  virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual void Close();
  void Abort();
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  CString GetFilePath() const { return m_strFileName; }
  // FALSE when the file does not exist (or the name is a pattern).
  static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
  BOOL GetStatus(CFileStatus& status) const;
  static void Remove(LPCSTR fileName);
  static void Rename(LPCSTR oldName, LPCSTR newName);

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

 protected:
  CString m_strFileName;
};

// Collection templates; files, times and archives; threads and their locks;
// resource chain.
#include "platform/classlib/collections.h"
#include "platform/classlib/storage.h"
#include "platform/classlib/threads.h"
#include "platform/classlib/modulechain.h"
#include "platform/classlib/commandline.h"
#include "platform/classlib/morecontrols.h"
#include "platform/classlib/moremessages.h"
