#include "ui/utility/ink/CXKUTroubleshootingPage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

AlertSolutions CXKUTroubleshootingPage::s_solutions;

IMPLEMENT_DYNCREATE(CXKUTroubleshootingPage, CXKUSkinnedPage)

BEGIN_MESSAGE_MAP(CXKUTroubleshootingPage, CXKUSkinnedPage)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CXKUTroubleshootingPage::CXKUTroubleshootingPage() : CXKUSkinnedPage(kTemplate, Keys::EnterAndNoPageTurns, true) {}

CXKUTroubleshootingPage::~CXKUTroubleshootingPage() = default;

void CXKUTroubleshootingPage::DoDataExchange(CDataExchange* pDX) {
  CXKUSkinnedPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6201, m_Headline);
  DDX_Control(pDX, 6052, m_Solution1);
  DDX_Control(pDX, 6053, m_Solution2);
  DDX_Control(pDX, 6204, m_Solution3);
  DDX_Control(pDX, 6050, m_Title);
  DDX_Control(pDX, 6051, m_Heading1);
  DDX_Control(pDX, 6205, m_Heading2);
  DDX_Control(pDX, 6040, m_SupportCaption);
  DDX_Control(pDX, 6016, m_SupportLink);
  DDX_Control(pDX, 6054, m_PrintingHelp);
  DDX_Control(pDX, 6055, m_PaperHelp);
  DDX_Control(pDX, 6056, m_PrintQualityHelp);
  DDX_Control(pDX, 6057, m_ScanOrConnectionHelp);
  DDX_Control(pDX, 6058, m_AllTopicsHelp);
  DDX_Control(pDX, 6038, m_btnClose);
  DDX_Control(pDX, 6039, m_btnHelp);
  DDX_Control(pDX, 6041, m_btnApply);
  DDX_Control(pDX, 6042, m_btnDiscard);
  DDX_Control(pDX, 2028, m_FourthGauge);
  DDX_Control(pDX, 2025, m_SecondGauge);
  DDX_Control(pDX, 2026, m_FirstGauge);
  DDX_Control(pDX, 2027, m_ThirdGauge);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6161, m_LogoPicture);
  DDX_Control(pDX, 6237, m_TroubleshootingPicture);
}

BOOL CXKUTroubleshootingPage::OnInitDialog() {
  CXKUSkinnedPage::OnInitDialog();
  CXKUTabDlg* window = g_pXKUTabDlg;
  SetText(m_SupportCaption, 48);
  m_SupportCaption.SetTextAlignmentFlags(0);
  SetTitle(m_Title, 46);
  SetHeading(m_Heading1, 47);
  SetHeading(m_Heading2, 6489);
  if (g_XkuProduct.CompareSetting("IDO_SUPPORT_URL_OVERRIDE", CString("1"))) {
    m_SupportLink.ShowWindow(SW_HIDE);
    m_SupportCaption.ShowWindow(SW_HIDE);
  }
  m_InkDisplay.SetInkInfo(window ? window->m_InfoStruct.lpInk : nullptr, nullptr);
  const auto standard = CGUIInkTank::Standard;
  m_InkDisplay.InitializeInkTanks(&m_FirstGauge, standard, &m_SecondGauge, standard, &m_ThirdGauge, standard,
                                  &m_FourthGauge, standard);
  return TRUE;
}

void CXKUTroubleshootingPage::PreparePage() {
  RefreshStatus();
  // The edition names its problems: an all-in-one's copying and scanning,
  // banner paper where it prints banners.
  const bool allInOne = Option("IDO_AIO_FAMILY", 1);
  const struct {
    CGUIHelpLink& link;
    UINT text;
    UINT normal, lit;
  } helpLinks[] = {
      {m_PrintingHelp, allInOne ? 40u : 6560u, 6064, 6050},
      {m_PaperHelp, 41, 6064, 6050},
      {m_PrintQualityHelp, Option("IDO_SUPPORT_BANNERPRINTING", 1) ? 42u : 6377u, 6064, 6050},
      {m_ScanOrConnectionHelp, allInOne ? 43u : 6561u, 6064, 6050},
      {m_AllTopicsHelp, 44, 8044, 8043},
  };
  for (const auto& each : helpLinks) {
    each.link.Initialize(each.normal, each.lit, each.lit, kGreen, kWhite);
    each.link.SetTextStart(25, 0);
    SetText(each.link, each.text);
  }
  PrepareFooter(TheFooter());
  Invalidate();
}

void CXKUTroubleshootingPage::RefreshStatus() {
  const CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window || !m_hWnd) return;
  // The window's own copy of the alert: bounded when the host gave it.
  const STATUSERROR& alert = window->m_StatusError;
  const TroubleshootingView view = TroubleshootingViewFor(
      window->m_InfoStruct.iStatus, window->m_PortInfo.iPortType, window->m_InfoStruct.lpStatusError != nullptr,
      alert.lpAlertStatusBytes, alert.iAlertStatusLength, Option("IDO_AIO_FAMILY", 1), s_solutions);
  CString headline;
  if (view.headline) headline.LoadString(view.headline);
  m_Headline.SetWindowText(headline);
  m_Headline.SetBold();
  m_Headline.ShowWindow(SW_SHOW);
  m_FramePicture.Initialize(6014, kGreen, CTransStaticBmp::Position(0));
  m_LogoPicture.Initialize(6338, kGreen, CTransStaticBmp::Position(2));
  m_TroubleshootingPicture.Initialize(8042, kGreen, CTransStaticBmp::Position(2));
  m_SupportLink.Initialize(6069, 6069, 6069, kGreen, kWhite);
  SetText(m_SupportLink, 45);
  m_SupportLink.SetTextAlignmentFlags(0);
  const struct {
    CGUIUrlLink& link;
    UINT text;
  } solutions[] = {{m_Solution1, view.solution1}, {m_Solution2, view.solution2}, {m_Solution3, view.solution3}};
  for (const auto& each : solutions) {
    if (!each.text) {
      each.link.ShowWindow(SW_HIDE);
      continue;
    }
    each.link.Initialize(0, 0, 0, kGreen, kWhite);
    each.link.SetTextStart(25, 0);
    SetText(each.link, each.text);
    each.link.ShowWindow(SW_SHOW);
  }
  Invalidate();
}

void CXKUTroubleshootingPage::DrawPage(CDC* dc) {
  for (CTransStaticBmp* picture : {&m_LogoPicture, &m_FramePicture, &m_TroubleshootingPicture}) picture->DrawBmp(dc);
  for (CGUILink* link : {static_cast<CGUILink*>(&m_Solution1), static_cast<CGUILink*>(&m_Solution2),
                         static_cast<CGUILink*>(&m_PrintingHelp), static_cast<CGUILink*>(&m_PaperHelp),
                         static_cast<CGUILink*>(&m_PrintQualityHelp), static_cast<CGUILink*>(&m_ScanOrConnectionHelp),
                         static_cast<CGUILink*>(&m_AllTopicsHelp), static_cast<CGUILink*>(&m_Solution3),
                         static_cast<CGUILink*>(&m_SupportLink)})
    if (link->IsWindowVisible()) link->DrawButton(dc);
  m_InkDisplay.DrawTanks(dc);
  ArrangeFooter(TheFooter(), dc);
}

void CXKUTroubleshootingPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  for (CGUIButton* button : {&m_btnClose, &m_btnHelp, &m_btnApply, &m_btnDiscard})
    if (button->GetDlgCtrlID() == nIDCtl) button->DrawItem(lpDrawItemStruct);
}

BOOL CXKUTroubleshootingPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  const UINT id = LOWORD(wParam);
  if (!window || HIWORD(wParam) != BN_CLICKED) return CXKUSkinnedPage::OnCommand(wParam, lParam);
  // The state as it is at the click.
  const int state = window->m_InfoStruct.iStatus;
  switch (id) {
    case 6052:
      if (const DWORD context = FirstSolutionContext(state, window->m_PortInfo.iPortType, s_solutions))
        ShowHelp(HELP_CONTEXT, context);
      return TRUE;
    case 6053:
      if (const DWORD context = SecondSolutionContext(state, s_solutions)) ShowHelp(HELP_CONTEXT, context);
      return TRUE;
    case 6204:
      ShowHelp(HELP_CONTEXT, 823);
      return TRUE;
    case 6054:
      ShowHelp(HELP_CONTEXT, 818);
      return TRUE;
    case 6055:
      ShowHelp(HELP_CONTEXT, 819);
      return TRUE;
    case 6056:
      ShowHelp(HELP_CONTEXT, 820);
      return TRUE;
    case 6057:
      ShowHelp(HELP_CONTEXT, Option("IDO_AIO_FAMILY", 1) ? 821 : 310);
      return TRUE;
    case 6058:
      ShowHelp(kHelpTab, static_cast<DWORD>(-2));
      return TRUE;
    case 6016: {
      CString page;
      g_XkuProduct.GetSetting("IDO_SUPPORT_SUBURL", page);
      m_SupportLink.FollowLink(page, window->m_PortInfo.SerialNumber, TRUE);
      return TRUE;
    }
    default:
      if (FooterCommand(id, 6038, [this] { m_InkDisplay.LaunchReorderInkApp(); })) return TRUE;
      return CXKUSkinnedPage::OnCommand(wParam, lParam);
  }
}
