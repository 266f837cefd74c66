#include "ui/util/CCaptionBar.h"

BEGIN_MESSAGE_MAP(CCaptionBar, CWnd)
ON_WM_NCPAINT()
ON_WM_NCACTIVATE()
END_MESSAGE_MAP()

CCaptionBar::CCaptionBar() : m_crCaption(::GetSysColor(COLOR_ACTIVECAPTION)) {}

CCaptionBar::~CCaptionBar() = default;

void CCaptionBar::OnNcPaint() {
  if (!m_pTarget || !::IsWindow(m_pTarget->m_hWnd)) return;
  CWindowDC dc(m_pTarget);
  CRect window;
  m_pTarget->GetWindowRect(&window);
  const int width = window.Width();
  const int frameX = ::GetSystemMetrics(SM_CXDLGFRAME);
  const int frameY = ::GetSystemMetrics(SM_CYDLGFRAME);
  const int caption = ::GetSystemMetrics(SM_CYCAPTION);

  dc.FillSolidRect(CRect(frameX, frameY, width - frameX, frameY + caption), m_crCaption);
  CRect text(2 * frameX + 6, frameY + 2, width - 2 * frameX, caption);
  dc.DrawText(m_strCaption, &text, DT_SINGLELINE | DT_NOCLIP);
  CRect close(width - 21, frameY + 1, width - 5, caption);
  ::DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
}

BOOL CCaptionBar::OnNcActivate(BOOL) {
  OnNcPaint();
  return TRUE;
}
