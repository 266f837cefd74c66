// Further message-map entries of window messages (part of classlib.h;
// include that), each calling its CWnd handler's usual form.
#pragma once

#define ON_WM_SYSCOLORCHANGE() AFX_ON(WM_SYSCOLORCHANGE, self->OnSysColorChange())
#define ON_WM_MOUSELEAVE() AFX_ON(WM_MOUSELEAVE, self->OnMouseLeave())
// The wheel's keys, its signed delta and the point on the screen.
#define ON_WM_MOUSEWHEEL()                                                                                   \
  AFX_ON(WM_MOUSEWHEEL, *result = self->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), \
                                                     CPoint(lParam)))
#define ON_WM_NCACTIVATE() AFX_ON(WM_NCACTIVATE, *result = self->OnNcActivate(static_cast<BOOL>(wParam)))
#define ON_WM_GETDLGCODE() AFX_ON(WM_GETDLGCODE, *result = self->OnGetDlgCode())
#define ON_WM_ACTIVATEAPP() AFX_ON(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)))
#define ON_WM_SETTINGCHANGE() \
  AFX_ON(WM_SETTINGCHANGE, self->OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam)))
#define ON_WM_WINDOWPOSCHANGED() AFX_ON(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)))
#define ON_WM_ENABLE() AFX_ON(WM_ENABLE, self->OnEnable(static_cast<BOOL>(wParam)))
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// The popup, its position in the menu and whether it is the system menu.
#define ON_WM_INITMENUPOPUP()                                                                               \
  AFX_ON(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)),      \
                                                 LOWORD(lParam), static_cast<BOOL>(HIWORD(lParam))))
#define ON_WM_CANCELMODE() AFX_ON(WM_CANCELMODE, self->OnCancelMode())
#define ON_WM_QUERYENDSESSION() AFX_ON(WM_QUERYENDSESSION, *result = self->OnQueryEndSession())
#define ON_WM_ENDSESSION() AFX_ON(WM_ENDSESSION, self->OnEndSession(static_cast<BOOL>(wParam)))
// Non-client mouse input: the hit-test code (HTCAPTION ...) and the point
// on the screen.
#define AFX_NCMOUSE(msg, fn) AFX_ON(msg, self->fn(static_cast<UINT>(wParam), CPoint(lParam)))
#define ON_WM_NCLBUTTONDOWN() AFX_NCMOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_NCMOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_NCMOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_NCMOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_NCMOUSE(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMOUSEMOVE() AFX_NCMOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
// The keys and the point in client coordinates where the mouse rested.
#define ON_WM_MOUSEHOVER() AFX_MOUSE(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
// The event (DBT_*) and its record.
#define ON_WM_DEVICECHANGE() \
  AFX_ON(WM_DEVICECHANGE, *result = self->OnDeviceChange(static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam)))
#define ON_WM_DROPFILES() AFX_ON(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(wParam)))
#define ON_WM_SYSKEYUP() AFX_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY(WM_SYSCHAR, OnSysChar)
// The top-level window, the hit-test code and the mouse message.
#define ON_WM_MOUSEACTIVATE()                                                                                \
  AFX_ON(WM_MOUSEACTIVATE, *result = self->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                           LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_NCCREATE() AFX_ON(WM_NCCREATE, *result = self->OnNcCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)))
#define ON_WM_NCCALCSIZE() \
  AFX_ON(WM_NCCALCSIZE, self->OnNcCalcSize(static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)))
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_ON(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)))
// The last message of a window; the object lets go of it afterwards (and
// PostNcDestroy runs) whatever the handler did.
#define ON_WM_NCDESTROY() AFX_ON(WM_NCDESTROY, self->OnNcDestroy())
