/*
 * Runs the maintenance page for printers with separate ink tanks. OnInitDialog sets the texts,
 * disables the tasks that do not apply and connects the gauges; PreparePage loads the bitmaps that
 * DrawPage paints in layers. OnCommand handles the clicks itself: alignment must pass Gate, which
 * checks the port and then the printer, while the test page has a looser check of its own. Port,
 * status and open child windows are read from the tab dialog behind g_pXKUTabDlg.
 */
#include "ui/utility/ink/CXKUInkTanksPage.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/ink/InkPageTasks.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/CXKUTabSheet.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

// Joins the two port cases that bar alignment. The test page does not use this, because a network
// port can still print.
bool Unreachable(DWORD portType) { return IsNetworkPort(portType) || portType == kPortTypeUnreachable; }

}  // namespace

IMPLEMENT_DYNCREATE(CXKUInkTanksPage, CXKUSkinnedPage)

BEGIN_MESSAGE_MAP(CXKUInkTanksPage, CXKUSkinnedPage)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CXKUInkTanksPage::CXKUInkTanksPage() : CXKUSkinnedPage(kTemplate, Keys::EnterOnly, false) {}

CXKUInkTanksPage::~CXKUInkTanksPage() = default;

// Ids differ in meaning from the cartridge page: 6076 is help here, not the rollers link, and 6074
// is the utility link.
void CXKUInkTanksPage::DoDataExchange(CDataExchange* pDX) {
  CXKUSkinnedPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6040, m_LinkLabel);
  DDX_Control(pDX, 6069, m_Title);
  DDX_Control(pDX, 6000, m_SoftwareLink);
  DDX_Control(pDX, 6070, m_InstallLink);
  DDX_Control(pDX, 6071, m_TestPageLink);
  DDX_Control(pDX, 6072, m_AlignLink);
  DDX_Control(pDX, 6073, m_CleanLink);
  DDX_Control(pDX, 6074, m_UtilityLink);
  DDX_Control(pDX, 6076, m_HelpLink);
  DDX_Control(pDX, 6030, m_OrderLink);
  DDX_Control(pDX, 2028, m_FourthGauge);
  // The first two gauges are the other way round from the cartridge page: 2025 is first here and
  // 2026 second.
  DDX_Control(pDX, 2026, m_SecondGauge);
  DDX_Control(pDX, 2025, m_FirstGauge);
  DDX_Control(pDX, 2027, m_ThirdGauge);
  DDX_Control(pDX, 6013, m_FramePicture);
  DDX_Control(pDX, 6014, m_TanksPicture);
  DDX_Control(pDX, 6048, m_DevicePicture);
  DDX_Control(pDX, 6049, m_PrintHeadPicture);
  DDX_Control(pDX, 6029, m_BlackTankPicture);
  DDX_Control(pDX, 6031, m_ColourTankPicture);
  DDX_Control(pDX, 6032, m_FourInkTankPicture);
}

BOOL CXKUInkTanksPage::OnInitDialog() {
  CXKUSkinnedPage::OnInitDialog();
  CXKUTabDlg* window = g_pXKUTabDlg;
  SetText(m_LinkLabel, 19);
  m_LinkLabel.SetTextAlignmentFlags(2);
  SetTitle(m_Title, 28);
  // Only the port is judged here, once. Whether the printer is busy changes over time, so Gate
  // asks that at the click.
  if (window && Unreachable(window->m_PortInfo.iPortType)) DisableTaskLink(m_AlignLink, 6390);
  // Ink tanks have no installation, cleaning or ink-system wizard to run
  // (their sheets would hold no page): the links show as unavailable
  // rather than doing nothing when clicked.
  DisableTaskLink(m_InstallLink, 8024);
  DisableTaskLink(m_CleanLink, 6393);
  DisableTaskLink(m_UtilityLink, 6231);
  if (g_XkuProduct.CompareSetting("IDO_SOFTWARE_URL_OVERRIDE", CString("1"))) {
    m_SoftwareLink.ShowWindow(SW_HIDE);
    m_LinkLabel.ShowWindow(SW_HIDE);
  }
  // Without a tab dialog the display is given null ink data, and the gauges are still handed over
  // in display order.
  m_InkDisplay.SetInkInfo(window ? window->m_InfoStruct.lpInk : nullptr, nullptr);
  const auto standard = CGUIInkTank::Standard;
  m_InkDisplay.InitializeInkTanks(&m_FirstGauge, standard, &m_SecondGauge, standard, &m_ThirdGauge, standard,
                                  &m_FourthGauge, standard);
  return TRUE;
}

void CXKUInkTanksPage::PreparePage() {
  // Bitmap numbers and control ids are separate sets that happen to overlap: 6071 is a picture in
  // this table and the test page link in DoDataExchange.
  const struct {
    CTransStaticBmp& picture;
    UINT bitmap;
    int position;
  } pictures[] = {{m_DevicePicture, 6041, 2},     {m_FramePicture, 6014, 0},     {m_TanksPicture, 6015, 2},
                  {m_PrintHeadPicture, 6042, 2},  {m_BlackTankPicture, 6073, 2}, {m_ColourTankPicture, 6072, 2},
                  {m_FourInkTankPicture, 6071, 2}};
  for (const auto& each : pictures)
    each.picture.Initialize(each.bitmap, kGreen, CTransStaticBmp::Position(each.position));
  // Several links share bitmaps, so the text tells them apart: install and utility both use 6049
  // and 6043, with texts 20 and 24.
  const struct {
    CGUILink& link;
    UINT normal, hover, text;
  } links[] = {{m_InstallLink, 6049, 6043, 20}, {m_TestPageLink, 6044, 6045, 21}, {m_AlignLink, 6046, 6047, 22},
               {m_CleanLink, 6048, 6040, 23},   {m_UtilityLink, 6049, 6043, 24},  {m_HelpLink, 6044, 6045, 26},
               {m_OrderLink, 6046, 6047, 27}};
  for (const auto& each : links) {
    each.link.Initialize(each.normal, each.hover, each.hover, kGreen, kWhite);
    SetText(each.link, each.text);
    each.link.SetTextStart(20, 0);
  }
  m_SoftwareLink.Initialize(6069, 6069, 6069, kGreen, kWhite);
  SetText(m_SoftwareLink, 18);
  m_SoftwareLink.SetTextAlignmentFlags(2);
  Invalidate();
}

// Order is layering: the background pictures come first, then the gauges, then the three tank
// pictures, which therefore lie on top of a gauge wherever they overlap it.
void CXKUInkTanksPage::DrawPage(CDC* dc) {
  for (CTransStaticBmp* picture : {&m_TanksPicture, &m_FramePicture, &m_DevicePicture, &m_PrintHeadPicture})
    picture->DrawBmp(dc);
  m_InkDisplay.DrawTanks(dc);
  for (CTransStaticBmp* picture : {&m_BlackTankPicture, &m_ColourTankPicture, &m_FourInkTankPicture})
    picture->DrawBmp(dc);
  for (CGUILink* link : {&m_InstallLink, &m_TestPageLink, static_cast<CGUILink*>(&m_SoftwareLink), &m_AlignLink,
                         &m_CleanLink, &m_UtilityLink, &m_HelpLink, &m_OrderLink})
    link->DrawButton(dc);
}

void CXKUInkTanksPage::OnLButtonUp(UINT nFlags, CPoint point) {
  m_InstallLink.CheckHover(point);
  CXKUSkinnedPage::OnLButtonUp(nFlags, point);
}

// Passes this page's window handle along with the request, and turns a missing tab dialog into 0
// as well.
int CXKUInkTanksPage::EnsurePrinterReady() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  return window && window->EnsurePrinterNotBusy(GetSafeHwnd()) ? 1 : 0;
}

// The tests run from cheapest to most intrusive. EnsurePrinterReady can bring up a message box, so
// it is reached only when a tab dialog exists and the port type allows the task.
bool CXKUInkTanksPage::Gate() {
  const CXKUTabDlg* window = g_pXKUTabDlg;
  return window && !Unreachable(window->m_PortInfo.iPortType) && EnsurePrinterReady();
}

BOOL CXKUInkTanksPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window || HIWORD(wParam) != BN_CLICKED) return CXKUSkinnedPage::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    // Returning TRUE marks the click as handled, so it does not travel on to the base class.
    case 6070:
    case 6073:
    case 6074:
      // Disabled: nothing to run for ink tanks.
      return TRUE;
    case 6072:
      // Gate returns false when there is no tab dialog and an open wizard blocks a second one; in
      // both cases the click still counts as handled.
      if (!Gate() || window->m_pAlignWizard) return TRUE;
      RunModalChild(window->m_pAlignWizard, new CAlignWizardSheet(nullptr));
      // The tab dialog may have closed during the modal wizard. The saved pointer is used only if
      // it is still the current one and its tab sheet exists.
      if (g_pXKUTabDlg == window && window->m_pTabSheet) window->StartStatusTimer(10);
      return TRUE;
    case 6071:
      // The status is requested first because the test below reads iStatus from the same
      // structure. With status 2 on port type 4 the left side is true, so EnsurePrinterReady and
      // its message box are skipped; with status 2 on another port type, EnsurePrinterReady
      // decides.
      window->DoCallback(CBGetStatus, &window->m_InfoStruct, 0, 0);
      // A networked printer that is printing takes the page in its queue.
      if ((window->m_InfoStruct.iStatus == 2 && window->m_PortInfo.iPortType == 4) || EnsurePrinterReady())
        PrintTestPage(window->m_sPrinterName);
      return TRUE;
    case 6076:
      ShowHelp(HELP_CONTEXT, 219);
      return TRUE;
    case 6030:
      // A service tag dialog that is already open is left as it is instead of being created twice.
      if (!window->m_pServiceTagDlg) RunModalChild(window->m_pServiceTagDlg, new CServiceTagDlg(nullptr));
      return TRUE;
    case 6000: {
      CString page;
      g_XkuProduct.GetSetting("IDO_SOFTWARE_SUBURL", page);
      m_SoftwareLink.FollowLink(page, window->m_PortInfo.SerialNumber, 0);
      return TRUE;
    }
    default:
      return CXKUSkinnedPage::OnCommand(wParam, lParam);
  }
}
