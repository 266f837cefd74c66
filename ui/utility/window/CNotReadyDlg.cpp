/*
 * Maps a printer state to a message and help topic, and shows that pair in a modal dialog when the
 * job cannot go on. Both public checks build the title first, return 1 to go on and 0 after a
 * message was shown, and let the caller go on when there is no utility window. Text and help
 * context travel through members, because the controls do not exist until DoModal creates the
 * window.
 */
#include "ui/utility/window/CNotReadyDlg.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/SkinPainting.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr int kHelpButton = 6199;

}  // namespace

// States 7 and 6 depend on a flag: state 7 gives message 6415 unless a cartridge change is under
// way, and state 6 gives 6516 if the power-off alert is on. Neither falls through to the port
// test.
NotReadyVerdict JudgePrinterState(int state, DWORD portType, BOOL cartChange, BOOL powerOffAlert) {
  switch (state) {
    case 2:
    case 4:
      return {6248, 986};
    case 3:
      return {6410, 990};
    case 8:
      return {6412, 989};
    case 7:
      return cartChange ? NotReadyVerdict{0, 0} : NotReadyVerdict{6415, 985};
    case 6:
      return powerOffAlert ? NotReadyVerdict{6516, 990} : NotReadyVerdict{0, 0};
    case 10:
      return {6517, 990};
    default:
      // The port type counts just for states without a case of their own: state 1 on an
      // unreachable port gives 6414, while state 3 gives 6410 whatever the port.
      return portType == kPortTypeUnreachable ? NotReadyVerdict{6414, 988} : NotReadyVerdict{0, 0};
  }
}

BEGIN_MESSAGE_MAP(CNotReadyDlg, CDialog)
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CNotReadyDlg::CNotReadyDlg() : CDialog(kTemplate) {}

CNotReadyDlg::~CNotReadyDlg() = default;

void CNotReadyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 6200, m_Message);
  DDX_Control(pDX, kHelpButton, m_btnHelp);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, 6198, m_Picture);
}

// A printer named Office gives the text of string 6042 followed by \" - Office\"; without a window
// the name part is empty.
void CNotReadyDlg::BuildTitle() {
  CString caption;
  caption.LoadString(6042);
  m_strTitle = caption + " - " + (g_pXKUTabDlg ? g_pXKUTabDlg->m_sPrinterName : CString());
}

void CNotReadyDlg::Show(UINT message, int helpContext) {
  m_strMessage.LoadString(message);
  m_nHelpContext = helpContext;
  // The scope object has to live until DoModal returns, so it is a named local and not a
  // temporary.
  const utility::LoopScope loop;
  DoModal();
}

int CNotReadyDlg::CheckPrinterReady() {
  BuildTitle();
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return 1;
  const NotReadyVerdict verdict =
      JudgePrinterState(window->m_InfoStruct.iStatus, window->m_PortInfo.iPortType, m_bCartChange,
                        g_XkuProduct.CompareSetting("IDO_SUPPORT_POWEROFFALERTDLG", 1));
  if (verdict.message == 0) return 1;
  Show(verdict.message, verdict.helpContext);
  return 0;
}

int CNotReadyDlg::ConfirmSession() {
  BuildTitle();
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return 1;
  // Stays 1 when the setting keeps the host from being asked, so such an edition passes without a
  // callback.
  int answer = 1;
  if (g_XkuProduct.CompareSetting("IDO_PRINTER_CART_INSTALL_ONLY", static_cast<DWORD>(0)))
    answer = window->DoCallback(CBOpenSession, nullptr, 0, 0);
  // An answer of 0 stops the caller only if m_bBidiChosen is also set; otherwise it is ignored.
  if (answer == 0 && window->m_bBidiChosen) {
    Show(6248, 986);
    return 0;
  }
  return 1;
}

BOOL CNotReadyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.Initialize(6067, 6068, kSkinTransparent, 0);
  m_btnHelp.Initialize(6067, 6068, kSkinTransparent, 0);
  m_Picture.Initialize(6411, kSkinTransparent, CTransStaticBmp::Position(2));
  SetWindowText(m_strTitle);
  m_Message.SetWindowText(m_strMessage);
  return TRUE;
}

BOOL CNotReadyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Opens the topic that Show stored and leaves the dialog up. The serial number is passed as null
  // when the utility window is gone.
  if (LOWORD(wParam) == kHelpButton) {
    const CString file = CString(utility::OwnFolder().c_str()) + utility::kHelpFileName;
    CXKUTabDlg* window = g_pXKUTabDlg;
    CatsWinHelp(::GetParent(m_hWnd), file, HELP_CONTEXT, static_cast<DWORD>(m_nHelpContext),
                window ? window->m_PortInfo.SerialNumber : nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CNotReadyDlg::OnEraseBkgnd(CDC* pDC) {
  PaintSkin(*this, pDC, m_Palette, [this](CDC* dc) {
    m_Picture.DrawBmp(dc);
    m_btnOK.DrawButton(dc);
    m_btnHelp.DrawButton(dc);
  });
  return FALSE;
}

void CNotReadyDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == IDOK) m_btnOK.DrawItem(lpDrawItemStruct);
  else if (nIDCtl == kHelpButton) m_btnHelp.DrawItem(lpDrawItemStruct);
}

HBRUSH CNotReadyDlg::OnCtlColor(CDC*, CWnd*, UINT) { return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)); }
