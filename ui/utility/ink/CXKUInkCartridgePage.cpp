/*
 * Runs the maintenance page for printers with print cartridges. OnInitDialog sets up the labels,
 * disables links a network port cannot serve and ties the four gauges to the ink display;
 * PreparePage then loads the pictures and link bitmaps that DrawPage paints. Clicks arrive in
 * OnCommand, and the install, align and clean tasks pass CanRunMaintenance before they start. The
 * tab dialog behind g_pXKUTabDlg supplies the port, ink and wizard state, while
 * m_bCartChangeRequest tells its not-ready dialog whether a cartridge installation is asking.
 */
#include "ui/utility/ink/CXKUInkCartridgePage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"
#include "ui/utility/ink/CPaperFeedHelpDlg.h"
#include "ui/utility/ink/InkPageTasks.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/CXKUTabSheet.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr WORD kInstallCommandRecord = 24595;
constexpr WORD kOrderCommandRecord = 24596;

}  // namespace

IMPLEMENT_DYNCREATE(CXKUInkCartridgePage, CXKUSkinnedPage)

BEGIN_MESSAGE_MAP(CXKUInkCartridgePage, CXKUSkinnedPage)
ON_WM_LBUTTONUP()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CXKUInkCartridgePage::CXKUInkCartridgePage() : CXKUSkinnedPage(kTemplate, Keys::EnterAndNoPageTurns, true) {}

CXKUInkCartridgePage::~CXKUInkCartridgePage() = default;

// These ids hold for this page's template alone: 6076 is the rollers link here but the help link
// on the ink tanks page. MFC fails the exchange if the template lacks one of them.
void CXKUInkCartridgePage::DoDataExchange(CDataExchange* pDX) {
  CXKUSkinnedPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6040, m_LinkLabel);
  DDX_Control(pDX, 6069, m_Title);
  DDX_Control(pDX, 6197, m_InkLevelsLabel);
  DDX_Control(pDX, 6196, m_MaintenanceLabel);
  DDX_Control(pDX, 6016, m_SuppliesLink);
  DDX_Control(pDX, 6070, m_InstallLink);
  DDX_Control(pDX, 6071, m_TestPageLink);
  DDX_Control(pDX, 6072, m_AlignLink);
  DDX_Control(pDX, 6073, m_CleanLink);
  DDX_Control(pDX, 6076, m_RollersLink);
  DDX_Control(pDX, 6077, m_HelpLink);
  DDX_Control(pDX, 6030, m_OrderLink);
  DDX_Control(pDX, 6038, m_btnClose);
  DDX_Control(pDX, 6039, m_btnHelp);
  DDX_Control(pDX, 6041, m_btnApply);
  DDX_Control(pDX, 6042, m_btnDiscard);
  // Gauge ids do not follow the display order: 2026 is first and 2025 second, then 2027 and 2028.
  DDX_Control(pDX, 2028, m_FourthGauge);
  DDX_Control(pDX, 2025, m_SecondGauge);
  DDX_Control(pDX, 2026, m_FirstGauge);
  DDX_Control(pDX, 2027, m_ThirdGauge);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6161, m_LogoPicture);
  DDX_Control(pDX, 6029, m_UpperRightPicture);
  DDX_Control(pDX, 6031, m_LowerRightPicture);
}

bool CXKUInkCartridgePage::RollersShown() const { return Option("IDO_SUPPORT_CLEANROLLERS", 1); }

BOOL CXKUInkCartridgePage::OnInitDialog() {
  // The base call comes first because it binds the controls, and the label calls below need their
  // windows.
  CXKUSkinnedPage::OnInitDialog();
  CXKUTabDlg* window = g_pXKUTabDlg;
  SetText(m_LinkLabel, 19);
  m_LinkLabel.SetTextAlignmentFlags(0);
  m_Title.SetBold();
  m_InkLevelsLabel.SetBold();
  m_MaintenanceLabel.SetBold();
  if (const int size = SizeFromString(8008); size > 0) m_Title.SetSize(size);
  // CanRunMaintenance refuses a network port without a message, so the links it guards are
  // disabled here, together with the rollers link. The test page, help, order and supplies links
  // stay usable.
  if (window && IsNetworkPort(window->m_PortInfo.iPortType)) {
    const struct {
      CGUILink& link;
      UINT disabled;
    } tasks[] = {{m_InstallLink, 8024}, {m_AlignLink, 6390}, {m_CleanLink, 6393}, {m_RollersLink, 8025}};
    for (const auto& task : tasks) {
      // The table holds references, so comparing addresses picks out the rollers entry.
      if (&task.link == &m_RollersLink && !RollersShown()) continue;
      DisableTaskLink(task.link, task.disabled);
    }
  }
  // The caption is hidden along with its link, or it would stand there alone.
  if (g_XkuProduct.CompareSetting("IDO_SUPPLIES_URL_OVERRIDE", CString("1"))) {
    m_SuppliesLink.ShowWindow(SW_HIDE);
    m_LinkLabel.ShowWindow(SW_HIDE);
  }
  m_InkDisplay.SetInkInfo(window ? window->m_InfoStruct.lpInk : nullptr, nullptr);
  const auto standard = CGUIInkTank::Standard;
  m_InkDisplay.InitializeInkTanks(&m_FirstGauge, standard, &m_SecondGauge, standard, &m_ThirdGauge, standard,
                                  &m_FourthGauge, standard);
  return TRUE;
}

void CXKUInkCartridgePage::PreparePage() {
  m_FramePicture.Initialize(6014, kGreen, CTransStaticBmp::Position(0));
  m_LogoPicture.Initialize(6338, kGreen, CTransStaticBmp::Position(2));
  // The hover bitmap is passed twice, as the second and third picture. The last number varies the
  // text start: install gets (55, 10), the test page (55, 16).
  const struct {
    CGUILink& link;
    UINT normal, hover;
    int y;
  } links[] = {{m_InstallLink, 6399, 6398, 10}, {m_TestPageLink, 6406, 6405, 16}, {m_AlignLink, 6392, 6391, 13},
               {m_CleanLink, 6395, 6394, 13},   {m_HelpLink, 6403, 6402, 13},     {m_OrderLink, 6401, 6400, 10},
               {m_RollersLink, 6397, 6396, 13}};
  for (const auto& each : links) {
    if (&each.link == &m_RollersLink && !RollersShown()) continue;
    each.link.Initialize(each.normal, each.hover, each.hover, kGreen, kWhite);
    each.link.SetTextStart(55, each.y);
    each.link.SetTextAlignmentFlags(16);
  }
  m_SuppliesLink.Initialize(6069, 6069, 6069, kGreen, kWhite);
  SetText(m_SuppliesLink, 18);
  m_SuppliesLink.SetTextAlignmentFlags(0);
  PrepareFooter(TheFooter());
  // Comes last so that the repaint finds the bitmaps and texts set above.
  Invalidate();
}

void CXKUInkCartridgePage::DrawPage(CDC* dc) {
  m_LogoPicture.DrawBmp(dc);
  m_FramePicture.DrawBmp(dc);
  m_InkDisplay.DrawTanks(dc);
  // The cast gives the braced list a single element type; with a CGUIUrlLink pointer among
  // CGUILink pointers it would not compile.
  for (CGUILink* link : {&m_InstallLink, &m_TestPageLink, static_cast<CGUILink*>(&m_SuppliesLink), &m_AlignLink,
                         &m_CleanLink, &m_HelpLink, &m_OrderLink})
    link->DrawButton(dc);
  // Visibility is settled at each paint. Where the option is off, PreparePage gave this link no
  // bitmaps, so it must stay hidden and undrawn.
  if (RollersShown()) {
    m_RollersLink.ShowWindow(SW_SHOW);
    m_RollersLink.DrawButton(dc);
  } else {
    m_RollersLink.ShowWindow(SW_HIDE);
  }
  ArrangeFooter(TheFooter(), dc);
}

void CXKUInkCartridgePage::OnLButtonUp(UINT nFlags, CPoint point) {
  m_InstallLink.CheckHover(point);
  CXKUSkinnedPage::OnLButtonUp(nFlags, point);
}

// Windows sends the draw request of an owner-drawn button to its parent; the control id selects
// the footer button that paints itself, and other ids are ignored.
void CXKUInkCartridgePage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  for (CGUIButton* button : {&m_btnClose, &m_btnHelp, &m_btnApply, &m_btnDiscard})
    if (button->GetDlgCtrlID() == nIDCtl) button->DrawItem(lpDrawItemStruct);
}

// If ReadPrinterState returns false, the answer is 1 and no dialog runs. Otherwise a 0 from the
// not-ready dialog ends the check, and IDO_SPECIFY_CARTRIDGE_INFO decides whether a second run,
// with the extra argument true, gives the final answer.
int CXKUInkCartridgePage::EnsurePrinterReady() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return 0;
  if (!window->ReadPrinterState()) return 1;
  if (window->RunNotReadyDialog(m_bCartChangeRequest) == 0) return 0;
  if (!Option("IDO_SPECIFY_CARTRIDGE_INFO", 0)) return 1;
  return window->RunNotReadyDialog(m_bCartChangeRequest, true);
}

// The port is judged before the printer is asked: a network port gives a silent 0, an unreachable
// one shows the dialog first, and other ports go on to EnsurePrinterReady.
int CXKUInkCartridgePage::CanRunMaintenance() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window || IsNetworkPort(window->m_PortInfo.iPortType)) return 0;
  if (window->m_PortInfo.iPortType == kPortTypeUnreachable) {
    window->RunNotReadyDialog(m_bCartChangeRequest);
    return 0;
  }
  return EnsurePrinterReady();
}

void CXKUInkCartridgePage::InstallCartridges() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // Written before the readiness check, so a refused installation is recorded too. OnCommand has
  // already made sure that the tab dialog exists.
  g_XkuActivity.WriteData(kInstallCommandRecord, window->m_PortInfo.SerialNumber);
  // The flag must be set before CanRunMaintenance, which hands it to the not-ready dialog, and
  // stays set until the task returns.
  m_bCartChangeRequest = 1;
  if (CanRunMaintenance()) RunInstallTask(*window);
  m_bCartChangeRequest = 0;
}

void CXKUInkCartridgePage::Align() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  // The gate must stay on the left: it returns 0 without a tab dialog, which keeps the wizard
  // pointer from being read through null. A wizard already open makes the click do nothing.
  if (!CanRunMaintenance() || window->m_pAlignWizard) return;
  RunModalChild(window->m_pAlignWizard, new CAlignWizardSheet(nullptr));
  // The tab dialog can go away while the wizard runs, so the saved pointer is compared with the
  // global one before it is used.
  if (g_pXKUTabDlg == window && window->m_pTabSheet) window->StartStatusTimer(10);
}

void CXKUInkCartridgePage::Clean() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!CanRunMaintenance() || window->m_pCleanWizard) return;
  RunModalChild(window->m_pCleanWizard, new CCleanAndTestCartWizardSheet(nullptr));
}

// This opens a help dialog rather than a printer task, so a busy printer does not stop it; only
// the unreachable port type does.
void CXKUInkCartridgePage::PaperFeedRollers() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (window->m_PortInfo.iPortType == kPortTypeUnreachable) {
    window->RunNotReadyDialog(m_bCartChangeRequest);
    return;
  }
  CPaperFeedHelpDlg dialog(nullptr);
  const utility::LoopScope loop;
  dialog.DoModal();
}

void CXKUInkCartridgePage::OrderSupplies() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  g_XkuActivity.WriteData(kOrderCommandRecord, window->m_PortInfo.SerialNumber);
  if (Option("IDO_ORDER_INKCART_BUTTONS_OPTION", 1)) {
    m_InkDisplay.LaunchReorderInkApp();
    return;
  }
  if (!window->m_pServiceTagDlg) RunModalChild(window->m_pServiceTagDlg, new CServiceTagDlg(nullptr));
}

BOOL CXKUInkCartridgePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  const UINT id = LOWORD(wParam);
  if (!window || HIWORD(wParam) != BN_CLICKED) return CXKUSkinnedPage::OnCommand(wParam, lParam);
  // Clicks on the test page, help, supplies and order links leave the flag alone. Other buttons
  // set it anew: 6070 gives 1, 6072 gives 0.
  if (id != 6071 && id != 6077 && id != 6016 && id != 6030) m_bCartChangeRequest = id == 6070;
  switch (id) {
    case 6070:
      InstallCartridges();
      return TRUE;
    case 6072:
      Align();
      return TRUE;
    case 6073:
      Clean();
      return TRUE;
    case 6076:
      PaperFeedRollers();
      return TRUE;
    case 6071:
      ShowHelp(HELP_CONTEXT, 998, ">status");
      PrintTestPage(window->m_sPrinterName);
      return TRUE;
    case 6077:
      ShowHelp(HELP_CONTEXT, 219);
      return TRUE;
    case 6030:
      OrderSupplies();
      return TRUE;
    case 6016: {
      CString page;
      g_XkuProduct.GetSetting("IDO_SUPPLIES_SUBURL", page);
      m_SuppliesLink.FollowLink(page, window->m_InfoStruct.lpInk, window->m_PortInfo.SerialNumber, 0);
      return TRUE;
    }
    default:
      // 6038 is this page's close button; the features page passes 6043 instead. Ids the footer
      // does not take go on to the base class.
      if (FooterCommand(id, 6038, [this] { m_InkDisplay.LaunchReorderInkApp(); })) return TRUE;
      return CXKUSkinnedPage::OnCommand(wParam, lParam);
  }
}
