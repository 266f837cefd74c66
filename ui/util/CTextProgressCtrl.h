// A flat progress bar that paints itself, with the percentage (or the
// caller's text) written across it in two colours: one over the filled
// part, one over the rest.
#pragma once

#include "platform/classlib/classlib.h"

class CTextProgressCtrl : public CProgressCtrl {
 public:
  CTextProgressCtrl();
  ~CTextProgressCtrl() override;
  CTextProgressCtrl(const CTextProgressCtrl&) = delete;
  CTextProgressCtrl& operator=(const CTextProgressCtrl&) = delete;

  void SetRange(int nLower, int nUpper);
  // Answers the previous position (-1 without a window).
  int SetPos(int nPos);
  int StepIt() { return SetPos(m_nPos + m_nStep); }
  int OffsetPos(int nOffset) { return SetPos(m_nPos + nOffset); }
  int SetStep(int nStep);
  int GetPos() const { return m_nPos; }

  // An empty text shows the percentage. No repaint.
  void SetText(char* text) { m_strText = text ? text : ""; }
  void SetShowText(BOOL show);
  void SetForeColour(COLORREF colour) { m_crBar = colour; }
  void SetBkColour(COLORREF colour) { m_crBk = colour; }
  // Over the unfilled part.
  void SetTextForeColour(COLORREF colour) { m_crTextOverBk = colour; }
  // Over the bar.
  void SetTextBkColour(COLORREF colour) { m_crTextOverBar = colour; }
  COLORREF GetForeColour() const { return m_crBar; }
  COLORREF GetBkColour() const { return m_crBk; }
  COLORREF GetTextForeColour() const { return m_crTextOverBk; }
  COLORREF GetTextBkColour() const { return m_crTextOverBar; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnSetText(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The filled share of the range; 0 for an empty or reversed range, which
  // shows as an empty bar.
  double Fraction() const;

  int m_nPos = 0;
  int m_nStep = 1;
  int m_nUpper = 100;
  int m_nLower = 0;
  CString m_strText;
  BOOL m_bShowText = TRUE;
  int m_nBarWidth = -1;
  COLORREF m_crBar;
  COLORREF m_crBk;
  COLORREF m_crTextOverBk = RGB(0, 0, 0);
  COLORREF m_crTextOverBar = RGB(255, 255, 255);
};
