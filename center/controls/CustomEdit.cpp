/*
 * Answers the edit box's reflected colour request with the two colours and a brush of the
 * background colour, and repaints after a change if the window exists.
 */
#include "center/controls/CustomEdit.h"

BEGIN_MESSAGE_MAP(CCustomEdit, CEdit)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CCustomEdit::CCustomEdit() : m_clrText(::GetSysColor(COLOR_WINDOWTEXT)), m_clrBack(::GetSysColor(COLOR_WINDOW)) {
  m_brBack.CreateSolidBrush(m_clrBack);
}

CCustomEdit::~CCustomEdit() = default;

void CCustomEdit::SetForeColor(COLORREF colour) {
  m_clrText = colour;
  if (m_hWnd) Invalidate();
}

void CCustomEdit::SetBackColor(COLORREF colour) {
  m_clrBack = colour;
  // The old brush goes first, since a CBrush holds one handle at a time.
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(colour);
  if (m_hWnd) Invalidate();
}

HBRUSH CCustomEdit::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_clrText);
  dc->SetBkColor(m_clrBack);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}
