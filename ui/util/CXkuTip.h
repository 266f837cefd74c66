// The small tip window of the tool-tip button: a short text on a coloured,
// framed rectangle that the button shows beside itself. A click on the tip
// is handed to the button as a click on the button.
#pragma once

#include "platform/classlib/classlib.h"

class CXKUButton;

class CXkuTip : public CWnd {
 public:
  DECLARE_DYNAMIC(CXkuTip)

  CXkuTip();
  ~CXkuTip() override;
  CXkuTip(const CXkuTip&) = delete;
  CXkuTip& operator=(const CXkuTip&) = delete;

  using CWnd::Create;
  // A hidden popup owned by `parent`'s window.
  BOOL Create(CWnd* parent, CString text, COLORREF textColour, COLORREF backgroundColour, COLORREF frameColour,
              CXKUButton* button);
  // At `point` (screen), sized to the text; an empty text keeps size 0.
  void Show(CPoint point);
  void Hide() { ShowWindow(SW_HIDE); }

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strText;
  COLORREF m_crText = 0;
  COLORREF m_crBackground = 0;
  COLORREF m_crFrame = 0;
  HFONT m_hFont = nullptr;
  CXKUButton* m_pButton = nullptr;
};
