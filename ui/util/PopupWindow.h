// A bubble-help window over another window: a title and a message on a
// skin picture, clipped to the picture's shape. The bubble is made on the
// first show (small or large) and kept until DestroyWindow. It always
// stays inside the work area. A machine-wide switch ("EnableBubbleHelp"
// under the edition's key) decides whether showing it takes the activation.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

class PopupDialog;

class PopupWindow : public CObject {
 public:
  DECLARE_DYNAMIC(PopupWindow)

  PopupWindow();
  ~PopupWindow() override;
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  // Shows or hides the bubble, making it over `pParent` when there is none
  // (`nSize` 1: the large form). Answers TRUE.
  BOOL ShowWindow(BOOL bShow, CWnd* pParent, int nSize);
  BOOL SetMessage(CString strMessage);
  BOOL SetTitle(CString strTitle);
  // The bubble stands 10 pixels left of and 6 above the rectangle's
  // top-left corner.
  void SetPosition(RECT* pRect);
  // Kept for callers; nothing reads them.
  void SetResourceIds(UINT a, UINT b, UINT c);
  // Destroys the bubble; the next show makes a new one.
  void DestroyWindow();

  // The bubble's window (null when none shows), for its owner and tests.
  HWND GetSafeHwnd() const;

 private:
  void Create(CWnd* pParent, int nSize);
  // (x, y) moved so that the bubble lies inside the work area.
  CPoint InsideWorkArea(int x, int y) const;

  std::unique_ptr<PopupDialog> m_pDialog;
  UINT m_nIds[3] = {};
  CRect m_position;
  CString m_strMessage;
  CString m_strTitle;
};
