#include "ui/util/CGUIExpandWnd.h"

namespace {
constexpr COLORREF kFrameColour = RGB(98, 122, 182);
}  // namespace

CGUIExpandWnd::CGUIExpandWnd() = default;

CGUIExpandWnd::CGUIExpandWnd(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CGUIExpandWnd::~CGUIExpandWnd() = default;

void CGUIExpandWnd::Init(CRect collapsed, CRect equalShare, CRect expanded) {
  m_rcCollapsed = collapsed;
  m_rcEqualShare = equalShare;
  m_rcExpanded = expanded;
}

void CGUIExpandWnd::InitMinSize2(CRect secondCollapsed) { m_rcCollapsed2 = secondCollapsed; }

void CGUIExpandWnd::InitIDArray(int* ids, int count) {
  m_ids.clear();
  if (ids && count > 0) m_ids.assign(ids, ids + count);
}

void CGUIExpandWnd::InitExpandButton(CWnd* button, int on) {
  m_pExpandButton = button;
  m_bExpandButton = on;
}

void CGUIExpandWnd::InitBmp(UINT id, DWORD transparentColour) {
  m_bHeaderBmp = TRUE;
  if (!m_HeaderBmp.m_hWnd) m_HeaderBmp.SubclassDlgItem(static_cast<int>(id), this);
  m_HeaderBmp.Initialize(id, transparentColour, CTransStaticBmp::InParent);
}

void CGUIExpandWnd::SetWindowRect(CRect rect) {
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

CRect CGUIExpandWnd::RectOf(CWnd* window) {
  CRect rect;
  window->GetWindowRect(&rect);
  ScreenToClient(&rect);
  return rect;
}

void CGUIExpandWnd::SetSize(int size) {
  m_nSize = size;
  const CRect& rect = size == EqualShare            ? m_rcEqualShare
                      : size == Collapsed           ? m_rcCollapsed
                      : size == CollapsedBelowThird ? m_rcCollapsed2
                                                    : m_rcExpanded;
  SetWindowRect(rect);
  if (!m_bExpandButton || !m_pExpandButton || !m_pExpandButton->m_hWnd) return;
  CRect window;
  GetClientRect(&window);
  const CRect button = RectOf(m_pExpandButton);
  // The button keeps its left edge and size, 2 pixels above the bottom.
  m_pExpandButton->SetWindowPos(nullptr, button.left, window.bottom - 2 - button.Height(), 0, 0,
                                SWP_NOZORDER | SWP_NOSIZE);
  m_pExpandButton->Invalidate(TRUE);
}

void CGUIExpandWnd::UpdateVisibleControls() {
  CRect window;
  GetClientRect(&window);
  CRect strip;
  const bool button = m_bExpandButton && m_pExpandButton && m_pExpandButton->m_hWnd;
  if (button) strip.SetRect(window.left, RectOf(m_pExpandButton).top - 1, window.right, window.bottom);
  for (int id : m_ids) {
    CWnd* control = GetDlgItem(id);
    if (!control) continue;
    const CRect rect = RectOf(control);
    const bool meetsStrip = button && rect.left < strip.right && strip.left < rect.right && rect.top < strip.bottom &&
                            strip.top < rect.bottom;
    if (rect.top >= window.bottom || !window.PtInRect(rect.TopLeft()) || meetsStrip) {
      control->ShowWindow(SW_HIDE);
    } else if (window.PtInRect(rect.BottomRight())) {
      control->ShowWindow(SW_SHOW);
    }
  }
}

void CGUIExpandWnd::DrawControl(CDC* pDC) {
  CRect window;
  GetClientRect(&window);
  const int header = m_bHeaderBmp && m_HeaderBmp.m_hWnd ? RectOf(&m_HeaderBmp).Height() : 0;
  CPen pen(PS_SOLID, 1, kFrameColour);
  CPen* previous = pDC->SelectObject(&pen);
  pDC->MoveTo(window.left, window.top + header);
  pDC->LineTo(window.left, window.bottom - 1);
  pDC->LineTo(window.right - 1, window.bottom - 1);
  pDC->LineTo(window.right - 1, window.top + header - 1);
  if (m_bHeaderBmp && m_HeaderBmp.m_hWnd) m_HeaderBmp.DrawBmp(pDC);
  if (m_nSize == Collapsed || m_nSize == CollapsedBelowThird) {
    // A collapsed section is no taller than its header: its bottom line
    // goes over the picture.
    pDC->MoveTo(window.left, window.bottom - 1);
    pDC->LineTo(window.right - 1, window.bottom - 1);
  }
  pDC->SelectObject(previous);
  pDC->SelectStockObject(BLACK_PEN);
}

BOOL CGUIExpandWnd::PreTranslateMessage(MSG* msg) {
  // Enter and Escape would end the child dialog and leave a hole in its parent.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

UINT CGUIExpandWnd::OnGetDlgCode() { return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS; }
