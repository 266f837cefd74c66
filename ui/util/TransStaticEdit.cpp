#include "ui/util/TransStaticEdit.h"

BEGIN_MESSAGE_MAP(TransStaticEdit, CEdit)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TransStaticEdit::TransStaticEdit() = default;

TransStaticEdit::~TransStaticEdit() = default;

void TransStaticEdit::OnPaint() { ui::util::paintTransparentText(*this, m_font, m_text); }

// The owner moves as if its caption were pressed at the click.
void TransStaticEdit::OnLButtonDown(UINT, CPoint point) {
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  Default();
}
