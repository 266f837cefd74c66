/*
 * Builds three resizable panels on a property page and switches them between four layouts. Hidden
 * template controls aside, the page's dialog template supplies the geometry: data exchange binds
 * its static controls, and OnInitDialog reads their rectangles and hands them to the panels. After
 * that, the view methods go through SetView, which resizes the panels, records the view and
 * notifies the main window. The recorded view then decides which help topic opens and which panel
 * answers a request for scan settings.
 */
#include "center/app/pages/MainRightSidePage.h"

#include "center/app/pages/PanelPlaces.h"
#include "ui/util/CMemDC.h"

using namespace center::pages;

namespace {

constexpr int kScanExpanded = 1007, kScanCollapsed = 1008, kScanMiddle = 1009;

// Help topics of the views 1 to 3; any other view has the page's own.
constexpr int kViewHelp[] = {0, 7, 8, 9};
constexpr int kAllPanelsHelp = 6;

}  // namespace

IMPLEMENT_DYNAMIC(MainRightSidePage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(MainRightSidePage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

MainRightSidePage::MainRightSidePage() : AIORSPropertyPage(kTemplate) {
  // Its own value: neither panel's settings by the base's rule.
  m_nPageKind = 3;
}

void MainRightSidePage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kScanExpanded, m_scanExpanded);
  DDX_Control(exchange, kScanCollapsed, m_scanCollapsed);
  DDX_Control(exchange, kScanMiddle, m_scanMiddle);
  DDX_Control(exchange, kCopyExpanded, m_copyExpanded);
  DDX_Control(exchange, kCopyCollapsed, m_copyCollapsed);
  DDX_Control(exchange, kCopySecondCollapsed, m_copySecondCollapsed);
  DDX_Control(exchange, kCopyMiddle, m_copyMiddle);
  DDX_Control(exchange, kTaskLinksExpanded, m_taskLinksExpanded);
  DDX_Control(exchange, kTaskLinksCollapsed, m_taskLinksCollapsed);
  DDX_Control(exchange, kTaskLinksMiddle, m_taskLinksMiddle);
}

BOOL MainRightSidePage::OnInitDialog() {
  // Must come first: the base initialisation runs the data exchange that binds the placeholder
  // controls, and PlaceOf below reads them.
  AIORSPropertyPage::OnInitDialog();

  const CRect scanCollapsed = PlaceOf(m_scanCollapsed), scanMiddle = PlaceOf(m_scanMiddle),
              scanExpanded = PlaceOf(m_scanExpanded);
  m_scanPanel.Create(ScanToControlDlg::kTemplate, this);
  // Init takes the rectangles from collapsed to expanded, while SetPanelSize counts the other way:
  // 1 is expanded, 2 middle and 3 collapsed.
  m_scanPanel.Init(scanCollapsed, scanMiddle, scanExpanded);
  m_scanPanel.SetPanelSize(2);

  const CRect copyCollapsed = PlaceOf(m_copyCollapsed), copySecond = PlaceOf(m_copySecondCollapsed),
              copyMiddle = PlaceOf(m_copyMiddle), copyExpanded = PlaceOf(m_copyExpanded);
  m_copyPanel.Create(CopyToControlDlg::kTemplate, this);
  m_copyPanel.Init(copyCollapsed, copyMiddle, copyExpanded);
  m_copyPanel.SetPanelMode(1);
  // Gives the copy panel a second collapsed place, selected as size 4 when the task links panel is
  // expanded.
  m_copyPanel.InitMinSize2(copySecond);
  m_copyPanel.SetPanelSize(2);

  const CRect linksCollapsed = PlaceOf(m_taskLinksCollapsed), linksMiddle = PlaceOf(m_taskLinksMiddle),
              linksExpanded = PlaceOf(m_taskLinksExpanded);
  m_taskLinksPanel.Create(TaskLinksControlDlg::kTemplate, this);
  m_taskLinksPanel.Init(linksCollapsed, linksMiddle, linksExpanded, 0);
  m_taskLinksPanel.SetPanelSize(2);

  // Tab moves on through the panels' controls.
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  for (CGUIExpandWnd* panel : {static_cast<CGUIExpandWnd*>(&m_scanPanel), static_cast<CGUIExpandWnd*>(&m_copyPanel),
                               static_cast<CGUIExpandWnd*>(&m_taskLinksPanel)}) {
    panel->ModifyStyle(0, WS_TABSTOP);
    panel->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  }
  // Set directly instead of through ShowAllPanels, so creating the page sends the main window no
  // message.
  m_nView = kAllView;
  return TRUE;
}

void MainRightSidePage::SetView(int view, int scanSize, int copySize, int taskLinksSize, WPARAM message) {
  if (view == kAllView) {
    m_taskLinksPanel.SetPanelSize(taskLinksSize);
    m_scanPanel.SetPanelSize(scanSize);
    m_copyPanel.SetPanelSize(copySize);
  } else {
    m_scanPanel.SetPanelSize(scanSize);
    m_copyPanel.SetPanelSize(copySize);
    m_taskLinksPanel.SetPanelSize(taskLinksSize);
  }
  // Stored before the message goes out: SendMessage returns only after the main window has handled
  // it, so a handler that asks for scan settings already gets the new view's panel.
  m_nView = view;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->SendMessage(AIO_MSG_PAGE_CHANGED, message, 0);
}

void MainRightSidePage::ShowScanPanel() { SetView(kScanView, 1, 3, 3, 0); }
// Scan and task links collapse to 3, copy expands to 1, and the final 1 is the message's wParam.
void MainRightSidePage::ShowCopyPanel() { SetView(kCopyView, 3, 1, 3, 1); }
void MainRightSidePage::ShowThirdPanel() { SetView(kThirdView, 3, 4, 1, 0); }
void MainRightSidePage::ShowAllPanels() { SetView(kAllView, 2, 2, 2, 0); }

void MainRightSidePage::ShowPageHelp() {
  // The range test also keeps the array index valid: view 2 gives topic 8, while view 4 falls to
  // topic 6.
  m_nHelpId = (m_nView >= kScanView && m_nView <= kThirdView) ? kViewHelp[m_nView] : kAllPanelsHelp;
  AIORSPropertyPage::ShowPageHelp();
}

void MainRightSidePage::GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                                        AIO_SCAN_AREA* area) {
  if (m_nView == kCopyView) {
    m_copyPanel.GetScanSettings(intent, colour, brightness, level, resolution, area);
  } else {
    // This call takes no intent, so the caller must initialise that value beforehand.
    m_scanPanel.GetScanSettings(colour, brightness, level, resolution, area);
  }
}

BOOL MainRightSidePage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  // TRUE tells Windows that the background is already erased.
  return TRUE;
}
