/*
 * Creates a hidden popup of size zero, sizes it to its text when it is shown, and paints the text
 * in a framed box. Create has to run before Show, since it stores the text and picks the font that
 * both measuring and painting use. Mouse messages go to the button through a plain pointer, so the
 * button must live as long as the tip can receive them.
 */
#include "ui/util/CXkuTip.h"

#include "ui/util/CXKUButton.h"

namespace {
// CS_SAVEBITS: the tip comes and goes over the same picture often.
LPCSTR TipClass() {
  // The lambda runs on the first call only, so the class is registered once however many tips are
  // created.
  static const char* const name = [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.lpszClassName = "PnqtXkuTip";
    ::RegisterClassA(&windowClass);
    return "PnqtXkuTip";
  }();
  return name;
}
}  // namespace

IMPLEMENT_DYNAMIC(CXkuTip, CWnd)

BEGIN_MESSAGE_MAP(CXkuTip, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CXkuTip::CXkuTip() = default;

// The font is the stock one: nothing of it is ours to free.
CXkuTip::~CXkuTip() = default;

BOOL CXkuTip::Create(CWnd* parent, CString text, COLORREF textColour, COLORREF backgroundColour, COLORREF frameColour,
                     CXKUButton* button) {
  m_strText = text;
  m_crText = textColour;
  m_crBackground = backgroundColour;
  m_crFrame = frameColour;
  m_pButton = button;
  const BOOL created = CreateEx(0, TipClass(), "", WS_POPUP, CRect(0, 0, 0, 0), parent, 0);
  m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  return created;
}

void CXkuTip::Show(CPoint point) {
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  HGDIOBJ previous = ::SelectObject(measure.m_hDC, m_hFont);
  const CSize extent = measure.GetTextExtent(m_strText);
  ::SelectObject(measure.m_hDC, previous);
  // A text of 40 by 13 gives a window of 50 by 15, which leaves room around the text that OnPaint
  // draws at (5, 1). An empty text skips the move as well as the sizing.
  if (!m_strText.IsEmpty())
    SetWindowPos(nullptr, point.x, point.y, extent.cx + 10, extent.cy + 2, SWP_NOZORDER | SWP_NOACTIVATE);
  // SW_SHOWNA shows the tip without activating it, so the dialog keeps the focus.
  ShowWindow(SW_SHOWNA);
}

void CXkuTip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_crBackground);
  CBrush frame(m_crFrame);
  dc.FrameRect(&client, &frame);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crText);
  HGDIOBJ previous = ::SelectObject(dc.m_hDC, m_hFont);
  dc.TextOut(5, 1, m_strText);
  ::SelectObject(dc.m_hDC, previous);
}

void CXkuTip::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pButton) m_pButton->ToolTipClicked(nFlags, point);
}

void CXkuTip::OnMouseMove(UINT nFlags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  if (m_pButton && client.PtInRect(point)) m_pButton->ToolTipHovered(nFlags, point);
}
