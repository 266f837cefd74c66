/*
 * Keeps the range, position and text in members of its own and paints from them, without passing
 * range or position on to the base class. SetPos converts the position to a width in pixels and
 * repaints when that width changes; OnPaint works the share out again through Fraction and
 * composes the picture in a CMemDC. The text messages work on m_strText, the same string that
 * SetText fills.
 */
#include "ui/util/CTextProgressCtrl.h"

#include "ui/util/CMemDC.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kStrip = 2;  // the grey strip under the bar

}  // namespace

// The erase handler answers TRUE without drawing, so OnPaint has to cover the whole client area
// itself.
BEGIN_MESSAGE_MAP(CTextProgressCtrl, CProgressCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
END_MESSAGE_MAP()

CTextProgressCtrl::CTextProgressCtrl() : m_crBar(::GetSysColor(COLOR_HIGHLIGHT)), m_crBk(::GetSysColor(COLOR_WINDOW)) {}

CTextProgressCtrl::~CTextProgressCtrl() = default;

double CTextProgressCtrl::Fraction() const {
  if (m_nUpper <= m_nLower) return 0;
  return static_cast<double>(m_nPos - m_nLower) / static_cast<double>(m_nUpper - m_nLower);
}

void CTextProgressCtrl::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
}

int CTextProgressCtrl::SetPos(int nPos) {
  // Without a window the new position is not stored either.
  if (!::IsWindow(m_hWnd)) return -1;
  const int previous = m_nPos;
  m_nPos = nPos;
  CRect client;
  GetClientRect(&client);
  // Rounded down, so small moves may cost no repaint: in a client 196 wide with the range 0 to
  // 200, positions 50 and 51 both give 49.
  const int width = static_cast<int>(Fraction() * client.Width());
  if (width != m_nBarWidth) {
    m_nBarWidth = width;
    // RDW_UPDATENOW paints before SetPos returns, so progress shows even while the caller is not
    // handling messages.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  return previous;
}

int CTextProgressCtrl::SetStep(int nStep) {
  const int previous = m_nStep;
  m_nStep = nStep;
  return previous;
}

void CTextProgressCtrl::SetShowText(BOOL show) {
  if (show == m_bShowText) return;
  m_bShowText = show;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CTextProgressCtrl::OnSize(UINT, int, int) {
  Default();
  // No position within the range gives a width of -1, so the next SetPos repaints even if the
  // position is unchanged.
  m_nBarWidth = -1;
}

LRESULT CTextProgressCtrl::OnSetText(WPARAM, LPARAM lParam) {
  const LRESULT result = Default();
  const char* text = reinterpret_cast<const char*>(lParam);
  if ((text && m_strText != text) || (!text && !m_strText.IsEmpty())) {
    m_strText = text ? text : "";
    Invalidate();
  }
  return result;
}

LRESULT CTextProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam) {
  char* destination = reinterpret_cast<char*>(lParam);
  const auto size = static_cast<std::size_t>(wParam);
  // A size of 0 must leave here, because size - 1 below is unsigned and would wrap round to a huge
  // count.
  if (!destination || size == 0) return 0;
  // Room is kept for the terminator, so the copy is always a string.
  const std::size_t count = std::min(size - 1, static_cast<std::size_t>(m_strText.GetLength()));
  std::memcpy(destination, static_cast<LPCSTR>(m_strText), count);
  destination[count] = '\0';
  return static_cast<LRESULT>(count);
}

void CTextProgressCtrl::OnPaint() {
  ModifyStyle(0, WS_BORDER);
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CRect w;
  GetWindowRect(&w);
  // In client coordinates a window with a one-pixel border starts at (-1, -1). The bar is laid out
  // over this rectangle, while SetPos measures the client and uses its width just to notice a
  // change.
  ScreenToClient(&w);
  const double fraction = Fraction();
  CMemDC dc(&paint, client);

  const int barRight = w.left + static_cast<int>(w.Width() * fraction);
  dc->FillSolidRect(CRect(w.left, w.top, barRight, w.bottom - kStrip), m_crBar);
  dc->FillSolidRect(CRect(w.left, w.bottom - kStrip, barRight, w.bottom), kGrey);
  dc->FillSolidRect(CRect(barRight, w.top, w.right, w.bottom), m_crBk);

  if (m_bShowText) {
    CString text = m_strText;
    // Rounded down: a share of 0.999 still reads 99%.
    if (text.IsEmpty()) text.Format("%d%%", static_cast<int>(fraction * 100));
    const int mode = dc->SetBkMode(TRANSPARENT);
    HGDIOBJ font = dc->SelectStockObject(DEFAULT_GUI_FONT);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    const struct {
      CRect clip;
      COLORREF colour;
    } parts[] = {{CRect(w.left, w.top, barRight, w.bottom - kStrip), m_crTextOverBar},
                 {CRect(barRight, w.top, w.right, w.bottom), m_crTextOverBk}};
    // The same text is drawn twice in the same box, clipped to one part at a time, so a letter
    // across the bar's edge changes colour exactly there. RestoreDC lifts the first clip;
    // otherwise the second would intersect with it and leave nothing to draw.
    for (const auto& part : parts) {
      const int saved = dc->SaveDC();
      dc->IntersectClipRect(&part.clip);
      dc->SetTextColor(part.colour);
      CRect box = w;
      dc->DrawText(text, &box, kFormat);
      dc->RestoreDC(saved);
    }
    dc->SelectObject(font);
    dc->SetBkMode(mode);
  }

  CRect frame = client;
  frame.OffsetRect(-1, -1);
  frame.InflateRect(1, 1);
  CBrush grey(kGrey);
  dc->FrameRect(&frame, &grey);
}
