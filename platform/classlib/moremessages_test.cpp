// The further window-message entries: each hands its handler the
// message's parameters in their usual form and answers what it returned.
#include "platform/classlib/classlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A message sent to a listener: what its handler wrote, and (unless -1)
// what the send answered.
struct Case {
  // Goes to SendMessage as it stands, and is printed in hexadecimal when a comparison fails, which
  // tells the rows of the table apart.
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The whole text the handler must leave in last. The comparison is exact, so the order of the
  // parameters and their signs count.
  std::string expected;
  // With -1 the answer is not compared. The rows of handlers that return void use it, since such a
  // handler supplies no answer of its own.
  LRESULT result;
};

// Works on a window class with a public string named last. The two listener classes each declare
// their own, so a template serves both without a shared base.
template <class Window>
void expectEachCase(Window& window, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Without this, a message that reached no handler would be compared with the text of the row
    // before. Now it shows up as an empty string.
    window.last.clear();
    // SendMessage returns only after the window has handled the message, so last can be read on
    // the next line.
    const LRESULT result = window.SendMessage(c.message, c.wParam, c.lParam);
    EXPECT_EQ(window.last, c.expected) << std::hex << c.message;
    if (c.result != -1) {
      EXPECT_EQ(result, c.result) << std::hex << c.message;
    }
  }
}

// Each handler writes its name and the arguments it checks into last. One string comparison thus
// shows both that the right handler ran and that its entry unpacked wParam and lParam correctly.
class Listener : public CWnd {
 public:
  std::string last;

 protected:
  afx_msg void OnSysColorChange() { last = "colours"; }
  afx_msg void OnMouseLeave() { last = "leave"; }
  // The delta travels in the high word of wParam and the entry casts it to short: -120 is sent as
  // 65416 and arrives as -120 again.
  afx_msg BOOL OnMouseWheel(UINT keys, short delta, CPoint at) {
    last = "wheel " + std::to_string(keys) + " " + std::to_string(delta) + " " + std::to_string(at.x) + "," +
           std::to_string(at.y);
    // Neither TRUE nor FALSE, so a match proves that the handler's own number comes back and not
    // just a truth value. OnNcActivate's 9 serves the same end.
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
  // The section may be null. It is then written as "-", because a null pointer must not be
  // appended to a std::string.
  afx_msg void OnSettingChange(UINT flags, LPCSTR section) {
    last = "setting " + std::to_string(flags) + " " + (section ? section : "-");
  }
  afx_msg void OnEnable(BOOL enabled) { last = "enable " + std::to_string(enabled); }
  afx_msg void OnRButtonDblClk(UINT keys, CPoint at) {
    last = "rdbl " + std::to_string(keys) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
  }
  afx_msg void OnMButtonDown(UINT, CPoint at) { last = "mdown " + std::to_string(at.x); }
  // Writes "none" for a null popup, so a menu handle that was lost on the way changes the text
  // instead of crashing the test.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL system) {
    last = std::string("popup ") + (popup ? "menu" : "none") + " " + std::to_string(index) + " " + std::to_string(system);
  }
  afx_msg void OnCancelMode() { last = "cancelmode"; }
  afx_msg BOOL OnQueryEndSession() {
    last = "queryend";
    // The default window procedure answers this message with TRUE, so FALSE can be told apart from
    // a message that the map let through.
    return FALSE;
  }
  afx_msg void OnEndSession(BOOL ending) { last = "end " + std::to_string(ending); }
  DECLARE_MESSAGE_MAP()
};

// One entry for each row of the first test's table, in the same order. A new entry needs a handler
// above and a row below.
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
  // Without WS_VISIBLE the window is not shown. Messages sent during creation may already write to
  // last, which does no harm because each row clears it first. The assertion ends the test here on
  // failure, since the rows need a live window.
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Listener", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  // A real menu, since the entry turns the handle into a CMenu through CMenu::FromHandle.
  HMENU popup = CreatePopupMenu();
  expectEachCase(window, {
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
  });
  // The menu was never attached to the window, so destroying the window would not free it.
  DestroyMenu(popup);
  window.DestroyWindow();
}

// The entries of the non-client mouse, hover, devices, dropped files and
// the rest that the user-interface libraries' maps list.
class NonClientListener : public CWnd {
 public:
  std::string last;

 protected:
  // For HTCAPTION, which is 2, at (-5, 7) this leaves "ncdown 2 -5,7". The other non-client
  // handlers differ only in the leading word.
  afx_msg void OnNcLButtonDown(UINT hit, CPoint at) { last = "ncdown " + said(hit, at); }
  afx_msg void OnNcLButtonUp(UINT hit, CPoint at) { last = "ncup " + said(hit, at); }
  afx_msg void OnNcLButtonDblClk(UINT hit, CPoint at) { last = "ncdbl " + said(hit, at); }
  afx_msg void OnNcRButtonDown(UINT hit, CPoint at) { last = "ncrdown " + said(hit, at); }
  afx_msg void OnNcRButtonUp(UINT hit, CPoint at) { last = "ncrup " + said(hit, at); }
  afx_msg void OnNcMouseMove(UINT hit, CPoint at) { last = "ncmove " + said(hit, at); }
  afx_msg void OnMouseHover(UINT keys, CPoint at) { last = "hover " + said(keys, at); }
  afx_msg void OnMButtonDblClk(UINT keys, CPoint at) { last = "mdbl " + said(keys, at); }
  // The data is written as a plain number and not followed as a pointer, which is why the test may
  // send 1234 in place of a record's address.
  afx_msg BOOL OnDeviceChange(UINT event, DWORD_PTR data) {
    last = "device " + std::to_string(event) + " " + std::to_string(data);
    return 0x424D5144;  // BROADCAST_QUERY_DENY
  }
  // Only the value of the handle is written and no files are queried, so the made-up handle 0x5678
  // is enough and appears as 22136.
  afx_msg void OnDropFiles(HDROP drop) { last = "drop " + std::to_string(reinterpret_cast<UINT_PTR>(drop)); }
  // The low word of lParam is the repeat count and the high word the flags: MAKELPARAM(1, 0xE03E)
  // arrives as 1 and 57406.
  afx_msg void OnSysKeyUp(UINT key, UINT repeat, UINT flags) {
    last = "syskeyup " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags);
  }
  afx_msg void OnSysChar(UINT key, UINT, UINT) { last = "syschar " + std::to_string(key); }
  // The hit-test code and the mouse message share lParam, as low and high word, so swapping them
  // would show in the text.
  afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message) {
    last = std::string("mouseactivate ") + (top ? "top" : "none") + " " + std::to_string(hit) + " " +
           std::to_string(message);
    return MA_NOACTIVATE;
  }
  afx_msg void OnWindowPosChanging(WINDOWPOS* position) { last = "poschanging " + std::to_string(position->x); }
  // The check comes before the base class's handler, so it records the state in which the message
  // arrived.
  afx_msg void OnNcDestroy() {
    // Still the window's object, with the window still there.
    destroyedWhileAttached = m_hWnd != nullptr && ::IsWindow(m_hWnd);
    CWnd::OnNcDestroy();
  }
  DECLARE_MESSAGE_MAP()

 public:
  // Starts false, so the test also fails if the handler never ran. It belongs to the object and
  // can still be read once the window is gone.
  bool destroyedWhileAttached = false;

 private:
  static std::string said(UINT code, CPoint at) {
    return std::to_string(code) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
  }
};

// ON_WM_NCDESTROY alone has no row in the second test's table. It is reached when that test
// destroys the window.
BEGIN_MESSAGE_MAP(NonClientListener, CWnd)
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_NCRBUTTONDOWN()
ON_WM_NCRBUTTONUP()
ON_WM_NCMOUSEMOVE()
ON_WM_MOUSEHOVER()
ON_WM_MBUTTONDBLCLK()
ON_WM_DEVICECHANGE()
ON_WM_DROPFILES()
ON_WM_SYSKEYUP()
ON_WM_SYSCHAR()
ON_WM_MOUSEACTIVATE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST(MoreMessagesTest, NonClientMouseHoverDeviceAndDropEntriesUnpackTheirParameters) {
  NonClientListener window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Listener", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  const std::string caption = std::to_string(HTCAPTION);
  // Only x is read by the handler. The structure is local to the test and must live until the send
  // has returned, because lParam carries its address.
  WINDOWPOS position{};
  position.x = 17;
  expectEachCase(window, {
      // Screen points left of the screen stay signed.
      {WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(static_cast<WORD>(-5), 7), "ncdown " + caption + " -5,7", -1},
      {WM_NCLBUTTONUP, HTCLOSE, MAKELPARAM(1, 2), "ncup " + std::to_string(HTCLOSE) + " 1,2", -1},
      {WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(3, 4), "ncdbl " + caption + " 3,4", -1},
      {WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(5, 6), "ncrdown " + caption + " 5,6", -1},
      {WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(7, 8), "ncrup " + caption + " 7,8", -1},
      {WM_NCMOUSEMOVE, HTSYSMENU, MAKELPARAM(9, 10), "ncmove " + std::to_string(HTSYSMENU) + " 9,10", -1},
      {WM_MOUSEHOVER, MK_SHIFT, MAKELPARAM(12, 13), "hover " + std::to_string(MK_SHIFT) + " 12,13", -1},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(14, 15), "mdbl " + std::to_string(MK_MBUTTON) + " 14,15", -1},
      {WM_DEVICECHANGE, 0x8000, 1234, "device 32768 1234", 0x424D5144},
      {WM_DROPFILES, 0x5678, 0, "drop 22136", -1},
      {WM_SYSKEYUP, VK_F4, MAKELPARAM(1, 0xE03E), "syskeyup " + std::to_string(VK_F4) + " 1 57406", -1},
      {WM_SYSCHAR, 'x', 0, "syschar 120", -1},
      {WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN),
       "mouseactivate top " + std::to_string(HTCLIENT) + " " + std::to_string(WM_LBUTTONDOWN), MA_NOACTIVATE},
      {WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position), "poschanging 17", -1},
  });
  // The last message reaches the map; the object lets go of the window after.
  EXPECT_TRUE(window.DestroyWindow());
  EXPECT_TRUE(window.destroyedWhileAttached);
  // The listener is a local object that outlives its window, so both the flag and the cleared
  // handle can be examined after the destruction.
  EXPECT_EQ(window.m_hWnd, nullptr);
}

}  // namespace
