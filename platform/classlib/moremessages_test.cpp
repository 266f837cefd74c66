// The further window-message entries: each hands its handler the
// message's parameters in their usual form and answers what it returned.
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Listener : public CWnd {
 public:
  std::string last;

 protected:
  afx_msg void OnSysColorChange() { last = "colours"; }
  afx_msg void OnMouseLeave() { last = "leave"; }
  afx_msg BOOL OnMouseWheel(UINT keys, short delta, CPoint at) {
    last = "wheel " + std::to_string(keys) + " " + std::to_string(delta) + " " + std::to_string(at.x) + "," +
           std::to_string(at.y);
    return 5;
  }
  afx_msg BOOL OnNcActivate(BOOL active) {
    last = "ncactivate " + std::to_string(active);
    return 9;
  }
  afx_msg UINT OnGetDlgCode() {
    last = "dlgcode";
    return DLGC_WANTALLKEYS;
  }
  afx_msg void OnActivateApp(BOOL active, DWORD thread) {
    last = "activateapp " + std::to_string(active) + " " + std::to_string(thread);
  }
  afx_msg void OnSettingChange(UINT flags, LPCSTR section) {
    last = "setting " + std::to_string(flags) + " " + (section ? section : "-");
  }
  afx_msg void OnEnable(BOOL enabled) { last = "enable " + std::to_string(enabled); }
  afx_msg void OnRButtonDblClk(UINT keys, CPoint at) {
    last = "rdbl " + std::to_string(keys) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
  }
  afx_msg void OnMButtonDown(UINT, CPoint at) { last = "mdown " + std::to_string(at.x); }
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system) {
    last = std::string("popup ") + (popup ? "menu" : "none") + " " + std::to_string(index) + " " + std::to_string(system);
  }
  afx_msg void OnCancelMode() { last = "cancelmode"; }
  afx_msg BOOL OnQueryEndSession() {
    last = "queryend";
    return FALSE;
  }
  afx_msg void OnEndSession(BOOL ending) { last = "end " + std::to_string(ending); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Listener, CWnd)
  ON_WM_SYSCOLORCHANGE()
  ON_WM_MOUSELEAVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_NCACTIVATE()
  ON_WM_GETDLGCODE()
  ON_WM_ACTIVATEAPP()
  ON_WM_SETTINGCHANGE()
  ON_WM_ENABLE()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_MBUTTONDOWN()
  ON_WM_INITMENUPOPUP()
  ON_WM_CANCELMODE()
  ON_WM_QUERYENDSESSION()
  ON_WM_ENDSESSION()
END_MESSAGE_MAP()

TEST(MoreMessagesTest, EachEntryUnpacksItsParametersAndAnswersTheHandlersResult) {
  Listener window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Listener", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  HMENU popup = CreatePopupMenu();
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string expected;
    LRESULT result;  // -1: not looked at
  };
  const Case cases[] = {
      {WM_SYSCOLORCHANGE, 0, 0, "colours", -1},
      {WM_MOUSELEAVE, 0, 0, "leave", -1},
      // A negative delta and a point left of the screen stay signed.
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(static_cast<WORD>(-3), 40),
       "wheel " + std::to_string(MK_CONTROL) + " -120 -3,40", 5},
      {WM_NCACTIVATE, TRUE, 0, "ncactivate 1", 9},
      {WM_GETDLGCODE, 0, 0, "dlgcode", DLGC_WANTALLKEYS},
      {WM_ACTIVATEAPP, FALSE, 77, "activateapp 0 77", -1},
      {WM_SETTINGCHANGE, 3, reinterpret_cast<LPARAM>("intl"), "setting 3 intl", -1},
      {WM_ENABLE, FALSE, 0, "enable 0", -1},
      {WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(4, 6), "rdbl " + std::to_string(MK_RBUTTON) + " 4,6", -1},
      {WM_MBUTTONDOWN, 0, MAKELPARAM(11, 0), "mdown 11", -1},
      {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(2, TRUE), "popup menu 2 1", -1},
      {WM_CANCELMODE, 0, 0, "cancelmode", -1},
      {WM_QUERYENDSESSION, 0, 0, "queryend", FALSE},
      {WM_ENDSESSION, TRUE, 0, "end 1", -1},
  };
  for (const Case& c : cases) {
    window.last.clear();
    const LRESULT result = window.SendMessage(c.message, c.wParam, c.lParam);
    EXPECT_EQ(window.last, c.expected) << std::hex << c.message;
    if (c.result != -1) {
      EXPECT_EQ(result, c.result) << std::hex << c.message;
    }
  }
  DestroyMenu(popup);
  window.DestroyWindow();
}

}  // namespace
