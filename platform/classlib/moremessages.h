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
