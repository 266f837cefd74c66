/*
 * Moves and widens the drop-down list while answering its colour request, which hands the combo
 * the list's window. OnCtlColor compares the list's place with the combo's, takes the extra width
 * from CalcListBoxWidth and moves the list once per drop. The base class still answers the
 * request.
 */
#include "center/controls/TemplateCombo.h"

#include <cstring>

namespace {

// How far the opened list stays from the main window's edge.
constexpr int kMainWindowGap = 10;
constexpr int kTextRoom = 20;
constexpr int kLongestText = 260;

}  // namespace

IMPLEMENT_DYNAMIC(CTemplateCombo, CComboBoxEx)

BEGIN_MESSAGE_MAP(CTemplateCombo, CComboBoxEx)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTemplateCombo::CTemplateCombo() = default;

CTemplateCombo::~CTemplateCombo() = default;

int CTemplateCombo::CalcListBoxWidth() {
  CClientDC dc(this);
  CFont* font = GetFont();
  // A fresh device context holds the system font, so the combo's own is selected for measuring and
  // the earlier one put back afterwards.
  CFont* previous = font ? dc.SelectObject(font) : nullptr;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    char text[kLongestText + 1] = {};
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = kLongestText;
    if (!GetItem(&item)) continue;
    const CSize extent = dc.GetTextExtent(text, static_cast<int>(strnlen(text, kLongestText)));
    if (extent.cx > m_nMaxTextWidth) m_nMaxTextWidth = extent.cx;
  }
  if (previous) dc.SelectObject(previous);
  return m_nMaxTextWidth + kTextRoom;
}

HBRUSH CTemplateCombo::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_LISTBOX && pWnd && pWnd->m_hWnd) {
    CRect combo, list;
    GetWindowRect(&combo);
    pWnd->GetWindowRect(&list);
    // Only a list that has not been moved since it opened.
    if (list.left == combo.left) {
      // This is at least 20 pixels, so the left edges differ from now on and the requests that
      // follow the move leave the list alone.
      list.left -= CalcListBoxWidth();
      if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) {
        CRect frame;
        main->GetWindowRect(&frame);
        if (list.top == combo.bottom) list.bottom = frame.bottom - kMainWindowGap;
        else if (list.bottom == combo.top) list.top = frame.top + kMainWindowGap;
      }
      list.right = combo.right;
      pWnd->MoveWindow(&list, TRUE);
      pWnd->Invalidate();
    }
  }
  return CComboBoxEx::OnCtlColor(pDC, pWnd, nCtlColor);
}
