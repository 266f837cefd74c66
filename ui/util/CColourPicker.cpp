#include "ui/util/CColourPicker.h"

#include <algorithm>

namespace {
const UINT kColourSelected = ColourSelectedMessage();
}

IMPLEMENT_DYNCREATE(CColourPicker, CButton)

BEGIN_MESSAGE_MAP(CColourPicker, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_WM_CREATE()
ON_MESSAGE(CPN_SELENDOK, OnSelEndOK)
ON_MESSAGE(CPN_SELENDCANCEL, OnSelEndCancel)
ON_MESSAGE(CPN_SELCHANGE, OnSelChange)
ON_REGISTERED_MESSAGE(kColourSelected, OnColourSelected)
END_MESSAGE_MAP()

CColourPicker::CColourPicker()
    : m_backgroundColour(GetSysColor(COLOR_BTNFACE)), m_textColour(GetSysColor(COLOR_BTNTEXT)) {}

COLORREF CColourPicker::GetColour() const { return m_selectionMode == 1 ? m_textColour : m_backgroundColour; }

void CColourPicker::SetColour(COLORREF colour) {
  if (m_selectionMode == 1) SetTextColour(colour);
  else SetBkColour(colour);
}

void CColourPicker::SetBkColour(COLORREF colour) {
  m_backgroundColour = colour;
  Redraw();
}

void CColourPicker::SetTextColour(COLORREF colour) {
  m_textColour = colour;
  Redraw();
}

void CColourPicker::Redraw() {
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

BOOL CColourPicker::OnClicked() {
  m_active = TRUE;
  m_colourAtOpen = GetColour();
  CRect rect;
  GetWindowRect(&rect);
  new CColourPopup(CPoint(rect.left, rect.bottom), GetColour(), this, m_defaultText, m_customText);
  if (CWnd* parent = GetParent()) parent->SendMessage(CPN_DROPDOWN, GetColour(), GetDlgCtrlID());
  return TRUE;
}

// The popup ends with one "ColorSelected" report for OK and cancel alike; a
// cancel hands back the colour the picker had when it opened, so that colour
// reads as a cancel and any other as OK.
LRESULT CColourPicker::OnColourSelected(WPARAM colour, LPARAM) {
  if (!m_active) return 0;
  const auto chosen = static_cast<COLORREF>(colour);
  return chosen == m_colourAtOpen ? OnSelEndCancel(colour, 0) : OnSelEndOK(colour, 0);
}

LRESULT CColourPicker::OnSelEndOK(WPARAM colour, LPARAM) { return EndSelection(colour, CPN_SELENDOK); }

LRESULT CColourPicker::OnSelEndCancel(WPARAM colour, LPARAM) { return EndSelection(colour, CPN_SELENDCANCEL); }

LRESULT CColourPicker::EndSelection(WPARAM colour, UINT endMessage) {
  m_active = FALSE;
  SetColour(static_cast<COLORREF>(colour));
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(CPN_CLOSEUP, colour, GetDlgCtrlID());
    parent->SendMessage(endMessage, colour, GetDlgCtrlID());
  }
  return TRUE;
}

LRESULT CColourPicker::OnSelChange(WPARAM colour, LPARAM) {
  if (m_trackSelection) SetColour(static_cast<COLORREF>(colour));
  if (CWnd* parent = GetParent()) parent->SendMessage(CPN_SELCHANGE, colour, GetDlgCtrlID());
  return TRUE;
}

int CColourPicker::OnCreate(LPCREATESTRUCTA create) {
  if (CButton::OnCreate(create) == -1) return -1;
  SetWindowSize();
  return 0;
}

void CColourPicker::PreSubclassWindow() {
  ModifyStyle(0, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
  SetWindowSize();
}

void CColourPicker::SetWindowSize() {
  const int edgeX = GetSystemMetrics(SM_CXEDGE);
  const int edgeY = GetSystemMetrics(SM_CYEDGE);
  const int arrow = std::max({GetSystemMetrics(SM_CXHTHUMB), 5 * edgeX, GetSystemMetrics(SM_CYVTHUMB), 5 * edgeY});
  CRect rect;
  GetWindowRect(&rect);
  if (CWnd* parent = GetParent()) {
    CPoint topLeft = rect.TopLeft();
    parent->ScreenToClient(&topLeft);
    rect.OffsetRect(topLeft.x - rect.left, topLeft.y - rect.top);
  }
  const int width = std::max(rect.Width(), 2 * (edgeX + arrow));
  MoveWindow(rect.left, rect.top, width, arrow + 2 * edgeY, TRUE);
  GetClientRect(&rect);
  m_arrowRect = CRect(rect.right - arrow - edgeX, rect.top + edgeY, rect.right - edgeX, rect.top + edgeY + arrow);
}

void CColourPicker::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  CRect rect = item->rcItem;
  const bool disabled = item->itemState & ODS_DISABLED;
  UINT arrowState = DFCS_SCROLLDOWN;
  if ((item->itemState & ODS_SELECTED) || m_active) arrowState |= DFCS_PUSHED;
  if (disabled) arrowState |= DFCS_INACTIVE;
  CRect arrow = m_arrowRect;
  ::DrawFrameControl(item->hDC, &arrow, DFC_SCROLL, arrowState);
  dc->DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);

  const int edgeX = GetSystemMetrics(SM_CXEDGE);
  const int edgeY = GetSystemMetrics(SM_CYEDGE);
  CRect face(rect.left + edgeX, rect.top + edgeY, m_arrowRect.left, rect.bottom - edgeY);
  const bool automatic = m_backgroundColour == CLR_DEFAULT;
  dc->FillSolidRect(&face, disabled || automatic ? GetSysColor(COLOR_3DFACE) : m_backgroundColour);

  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) {
    dc->SetBkMode(TRANSPARENT);
    if (disabled) {
      face.OffsetRect(1, 1);
      dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
      dc->DrawText(text, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      face.OffsetRect(-1, -1);
      dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
    } else {
      dc->SetTextColor(m_textColour == CLR_DEFAULT ? RGB(0, 0, 0) : m_textColour);
    }
    dc->DrawText(text, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (item->itemState & ODS_FOCUS) {
    CRect focus = rect;
    focus.DeflateRect(1, 1);
    ::DrawFocusRect(item->hDC, &focus);
  }
}
