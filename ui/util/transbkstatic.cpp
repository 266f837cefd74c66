#include "ui/util/transbkstatic.h"

BEGIN_MESSAGE_MAP(transbkstatic, CStatic)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

transbkstatic::transbkstatic() { m_text.staticRules = true; }

transbkstatic::~transbkstatic() = default;

void transbkstatic::OnPaint() {
  m_text.cellColour = m_bFillTextBk ? &m_crTextBk : nullptr;
  ui::util::paintTransparentText(*this, m_font, m_text);
}

// The owner moves as if its caption were pressed at the click.
void transbkstatic::OnLButtonDown(UINT, CPoint point) {
  if (m_bAllowParentMove)
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  Default();
}
