#include "center/app/pages/PanelStandIns.h"

#include "ui/util/CMemDC.h"

namespace {

void fitSection(CGUIExpandWnd& section, int size) {
  section.SetSize(size);
  section.UpdateVisibleControls();
  if (section.m_hWnd) section.Invalidate();
}

}  // namespace

BEGIN_MESSAGE_MAP(PanelStandIn, CGUIExpandWnd)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL PanelStandIn::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawControl(&memory);
  return TRUE;
}

HBRUSH PanelStandIn::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

// Before the window exists the size is dropped, not remembered, so the page has to give it again
// after creation.
void OpenWithControlDlgStandIn::SetPanelSize(int size) {
  if (m_hWnd) fitSection(*this, size);
}
