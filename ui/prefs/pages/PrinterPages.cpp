/*
 * Puts the page container and the tab selector over the main dialog's page area and keeps the two
 * in step. Create comes first: it makes the sheet, hands it the manager and the summary areas,
 * then lets the selector show the pages. The media-button and paint calls return at once while the
 * sheet has no window.
 */
#include "ui/prefs/pages/PrinterPages.h"

#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/core/PrefsResources.h"
#include "ui/prefs/pages/CPrintQualityDlg.h"
#include "ui/prefs/pages/PagesResources.h"

namespace {

// The main dialog's summary parts whose areas R1 to R8 the pages repaint:
// the three icons among them, which the values beside them do not cover.
constexpr UINT kSummaryValues[8] = {IDC_SUMMARY_QUALITY_ICON, IDC_SUMMARY_ORIENTATION, IDC_SUMMARY_LAYOUT_ICON,
                                    IDC_SUMMARY_LAYOUT,       IDC_SUMMARY_DUPLEX,      IDC_SUMMARY_PAPER_ICON,
                                    IDC_SUMMARY_MEDIA,        IDC_SUMMARY_PAPER};
// In tab order: entry i labels tab i + 1.
constexpr UINT kTabLabels[3] = {IDC_TAB_QUALITY, IDC_TAB_PAPER, IDC_TAB_LAYOUT};

}  // namespace

bool PrinterPages::Create(CDialog* dialog, PPDevModeManager* manager, LONG autoMedia) {
  m_pDialog = dialog;
  m_pManager = manager;
  CWnd* placeholder = dialog->GetDlgItem(IDC_PAGE_AREA);
  if (!placeholder || !m_tabButton.SubclassDlgItem(IDC_MAIN_TABS, dialog)) return false;
  // Creating the sheet makes its first page's window, so the pages need the manager before that.
  m_sheet.SetManager(manager);
  if (!m_sheet.Create(dialog, WS_CHILD | WS_VISIBLE, 0)) return false;
  m_sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  m_sheet.ModifyStyle(WS_POPUP, WS_TABSTOP);
  if (CTabCtrl* tabs = m_sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
  placeholder->GetWindowRect(&m_pageArea);
  dialog->ScreenToClient(&m_pageArea);
  placeholder->ShowWindow(SW_HIDE);
  // Placing the sheet behind the hidden placeholder in the z-order gives it the placeholder's turn
  // in the Tab order.
  m_sheet.SetWindowPos(placeholder, m_pageArea.left, m_pageArea.top, m_pageArea.Width(), m_pageArea.Height(),
                       SWP_SHOWWINDOW);

  std::array<CRect, 8> rects;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // A missing control keeps its slot, so the other areas hold their numbers.
    if (CWnd* value = dialog->GetDlgItem(kSummaryValues[i])) {
      value->GetWindowRect(&rects[i]);
      dialog->ScreenToClient(&rects[i]);
    }
  }
  m_sheet.SetPageRects(rects);

  // Init activates the pages, so the manager and the summary areas must have been handed over by
  // now.
  m_tabButton.Init(IDB_TABS_FIRST, IDB_TABS_SECOND, IDB_TABS_THIRD, 0x00FF00, 0, &m_sheet, manager, autoMedia,
                   m_pageArea.Width(), m_pageArea.Height());
  m_tabButton.CreateRegions();
  CWnd* labels[3] = {};
  for (int i = 0; i < 3; ++i) labels[i] = dialog->GetDlgItem(kTabLabels[i]);
  if (labels[0] && labels[1] && labels[2]) m_tabButton.SetTabLabels(labels, 3);
  for (int i = 0; i < PrinterPropSheet::kPageCount; ++i) m_sheet.Page(i)->SetActivationLogging(TRUE);
  return true;
}

void PrinterPages::RunPrintQualityDialog(PPMainSheetView* mainDialog) {
  auto dialog = std::make_unique<CPrintQualityDlg>();
  dialog->SetOwner(m_pManager, mainDialog);
  dialog->DoModal();
}

void PrinterPages::UpdateMediaButton() {
  if (!m_sheet.m_hWnd) return;
  const int index = m_sheet.GetActiveIndex();
  // Pages 0 and 4 belong to tab 1, pages 1 and 3 to tab 2. With page 3 in front, tab is 2 and
  // SelectTab moves on to page 1.
  const int tab = index == 0 || index == 4 ? 1 : index == 1 || index == 3 ? 2 : 3;
  m_tabButton.SelectTab(tab);
}

// Without paper-type sensing in the edition, the first tab always ends on
// the page with the paper-type list.
void PrinterPages::OnDialogPaint() {
  // Once the list page is in front, this check ends the call, so later paints do not switch again.
  if (!m_sheet.m_hWnd || m_sheet.GetActiveIndex() != PrinterPropSheet::kQuality) return;
  if (!PrefsLibrary::Instance().Product().CompareSetting("IDO_AUTOMEDIASENSE_AUTOQUALITY", 0)) return;
  m_sheet.SetManagerForLastPage(m_pManager);
  m_sheet.SetActivePage(PrinterPropSheet::kQualityList);
  if (CPropertyPage* page = m_sheet.GetActivePage()) page->MoveWindow(0, 0, m_pageArea.Width(), m_pageArea.Height());
}
