// What the ink, troubleshooting and features pages of the utility window
// share: the library's module state for their messages, the white skin
// painted off screen with the page's palette, white control backgrounds,
// the keys that must not turn the hidden tabs, F1, the library's folder
// for help, and the footer row of close, help, apply and discard or order
// buttons.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/transbkstatic.h"

#include <functional>

class CXKUTabDlg;

class CXKUSkinnedPage : public CPropertyPage {
 public:
  DECLARE_DYNAMIC(CXKUSkinnedPage)
  enum class Keys { EnterOnly, EnterAndNoPageTurns };
  CXKUSkinnedPage(UINT templateId, Keys keys, bool helpKey);
  ~CXKUSkinnedPage() override;

  CString m_sModuleDir;
  CPalette256 m_Palette;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  // The page's pictures, gauges, links and buttons over the white.
  virtual void DrawPage(CDC* dc) = 0;

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  DECLARE_MESSAGE_MAP()

 protected:
  // The skin's transparent colour and the links' text colour.
  static constexpr COLORREF kGreen = RGB(0, 255, 0);
  static constexpr COLORREF kWhite = RGB(255, 255, 255);

  static void SetText(CWnd& control, UINT id);
  // The page's title: bold, its size from string 8008.
  static void SetTitle(transbkstatic& title, UINT id);
  // A heading: bold, black, its size from string 8004.
  static void SetHeading(transbkstatic& heading, UINT id);
  // Ten times the number string `id` holds: a heading's font size.
  static int SizeFromString(UINT id);
  static bool Option(const char* name, DWORD value);
  // The footer row: the close button, 6039 and the pair 6041/6042 by the
  // order-buttons option and the window's changed settings; texts and
  // overlap set once by `prepare`, the shown ones drawn into `dc`.
  struct Footer {
    CGUIButton& close;
    CGUIButton& help;
    CGUIButton& apply;
    CGUIButton& discard;
  };
  void PrepareFooter(Footer footer);
  void ArrangeFooter(Footer footer, CDC* dc);
  // The footer's commands; true when `id` was one of its buttons.
  bool FooterCommand(UINT id, UINT closeId, const std::function<void()>& orderInk);
  // Opens a topic of the library's help file ("pnqtxku.hlp" + `window`).
  void ShowHelp(UINT command, DWORD topic, const char* window = "");
  // The help command that opens the file's contents on a tab.
  static constexpr UINT kHelpTab = 15;

 private:
  Keys m_keys;
  bool m_bHelpKey;
};
