/*
 * Hosts three panels, for opening, copying and task links, and switches between showing them
 * together and favouring one. OnInitDialog creates them at places taken from placeholder controls
 * in the template. The Show methods then resize all three and record the view in m_nView, from
 * which ShowPageHelp picks its topic. The number of selected files is fetched at each activation
 * and handed on to the panels.
 */
#include "center/app/pages/FileMainRightSidePage.h"

#include "center/app/pages/PanelPlaces.h"
#include "center/util/LaunchUtil.h"
#include "ui/util/CMemDC.h"

using namespace center::pages;

namespace {

constexpr int kOpenWithMiddle = 1009, kOpenWithCollapsed = 1008;

constexpr UINT kMsgSelectedFileCount = 1625;  // lParam int*
constexpr char kHelpFile[] = "pnqtsccp.hlp";

}  // namespace

BEGIN_MESSAGE_MAP(FileMainRightSidePage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

FileMainRightSidePage::FileMainRightSidePage() : AIORSPropertyPage(kTemplate) {}

void FileMainRightSidePage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kTaskLinksExpanded, m_taskLinksExpanded);
  DDX_Control(exchange, kTaskLinksCollapsed, m_taskLinksCollapsed);
  DDX_Control(exchange, kTaskLinksMiddle, m_taskLinksMiddle);
  DDX_Control(exchange, kCopyMiddle, m_copyMiddle);
  DDX_Control(exchange, kCopyCollapsed, m_copyCollapsed);
  DDX_Control(exchange, kCopySecondCollapsed, m_copySecondCollapsed);
  DDX_Control(exchange, kCopyExpanded, m_copyExpanded);
  DDX_Control(exchange, kOpenWithMiddle, m_openWithMiddle);
  DDX_Control(exchange, kOpenWithCollapsed, m_openWithCollapsed);
}

BOOL FileMainRightSidePage::OnInitDialog() {
  AIORSPropertyPage::OnInitDialog();

  // The placeholders are attached by the base OnInitDialog, so their places can be read only after
  // it. This panel has no expanded placeholder, so the middle place is passed twice.
  const CRect openCollapsed = PlaceOf(m_openWithCollapsed), openMiddle = PlaceOf(m_openWithMiddle);
  m_openWithPanel.Create(OpenWithControlDlg::kTemplate, this);
  m_openWithPanel.Init(openCollapsed, openMiddle, openMiddle);
  m_openWithPanel.SetPanelSize(2);

  const CRect copyCollapsed = PlaceOf(m_copyCollapsed), copySecond = PlaceOf(m_copySecondCollapsed),
              copyMiddle = PlaceOf(m_copyMiddle), copyExpanded = PlaceOf(m_copyExpanded);
  m_copyPanel.Create(CopyToControlDlg::kTemplate, this);
  m_copyPanel.Init(copyCollapsed, copyMiddle, copyExpanded);
  m_copyPanel.SetPanelMode(CopyToControlDlg::kPrintMode);
  // Only the copy panel has a second collapsed place, which is handed over separately from the
  // three in Init.
  m_copyPanel.InitMinSize2(copySecond);
  m_copyPanel.SetPanelSize(2);

  const CRect linksCollapsed = PlaceOf(m_taskLinksCollapsed), linksMiddle = PlaceOf(m_taskLinksMiddle),
              linksExpanded = PlaceOf(m_taskLinksExpanded);
  m_taskLinksPanel.Create(TaskLinksControlDlg::kTemplate, this);
  m_taskLinksPanel.Init(linksCollapsed, linksMiddle, linksExpanded, 1);
  m_taskLinksPanel.SetPanelSize(2);

  // Tab moves on through the panels' controls.
  ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  // The panels are of three different classes, so the casts give the list one element type.
  for (CWnd* panel : {static_cast<CWnd*>(&m_openWithPanel), static_cast<CWnd*>(&m_copyPanel),
                      static_cast<CWnd*>(&m_taskLinksPanel)}) {
    panel->ModifyStyle(0, WS_TABSTOP);
    panel->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
  }
  // The panels were each given size 2 above, the same state that ShowAllPanels sets, so the view
  // is recorded to match.
  m_nView = kAllView;
  return TRUE;
}

BOOL FileMainRightSidePage::OnSetActive() {
  // Stays 0 when there is no main window or it writes nothing, and the panels are then told that
  // no file is selected. SendMessage waits for the handler, so the pointer to this local remains
  // valid.
  int count = 0;
  if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    main->SendMessage(kMsgSelectedFileCount, 0, reinterpret_cast<LPARAM>(&count));
  OnSelectionCountChanged(count);
  return CPropertyPage::OnSetActive();
}

// The three sizes and m_nView must change together; a view left behind would make ShowPageHelp
// open the topic of another layout.
void FileMainRightSidePage::ShowCopyPanel() {
  m_openWithPanel.SetPanelSize(3);
  m_copyPanel.SetPanelSize(1);
  m_taskLinksPanel.SetPanelSize(3);
  m_nView = kCopyView;
}

void FileMainRightSidePage::ShowThirdPanel() {
  m_openWithPanel.SetPanelSize(3);
  m_copyPanel.SetPanelSize(4);
  m_taskLinksPanel.SetPanelSize(1);
  m_nView = kThirdView;
}

void FileMainRightSidePage::ShowAllPanels() {
  m_taskLinksPanel.SetPanelSize(2);
  m_openWithPanel.SetPanelSize(2);
  m_copyPanel.SetPanelSize(2);
  m_nView = kAllView;
}

void FileMainRightSidePage::OnSelectionCountChanged(int count) {
  m_copyPanel.OnSelectionCountChanged(count);
  m_openWithPanel.EnableOpen(count);
  // The list may not have a window yet, in which case it misses this count; OnSetActive sends a
  // fresh one at the next activation.
  if (m_taskLinksPanel.GetList().m_hWnd) m_taskLinksPanel.GetList().OnSelectionCountChanged(count);
}

void FileMainRightSidePage::ShowPageHelp() {
  int topic = 0;
  switch (m_nView) {
    case kCopyView:
      topic = 8;
      break;
    case kThirdView:
      topic = 9;
      break;
    case kAllView:
      topic = 19;
      break;
    // A view without a topic opens no help at all. With kCopyView, for example, topic 8 is
    // launched.
    default:
      return;
  }
  CLaunchUtil::LaunchHelp(topic, CString(kHelpFile));
}

BOOL FileMainRightSidePage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

// Gives every control that asks the same white as the page behind it. A stock brush belongs to the
// system, so nothing here has to delete it.
HBRUSH FileMainRightSidePage::OnCtlColor(CDC*, CWnd*, UINT) {
  return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}
