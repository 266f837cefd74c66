/*
 * Sets up the supplies dialog's captions, fonts and pictures, hides the links the edition's
 * settings turn off, and turns commands into a followed link, a help call or closing. The supplies
 * and reseller links and the help call take the serial number from the shared utility window,
 * theCXKUTabDlg, and do nothing without it. The telephone link needs only m_strLibraryDir, which
 * OnInitDialog fills. The close button and the close box meet in CloseDialog, where m_bModal
 * decides how the dialog ends.
 */
#include "ui/utility/wizards/CServiceTagDlg.h"

#include "platform/shell/shell.h"
#include "ui/util/SharedConstants.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

BEGIN_MESSAGE_MAP(CServiceTagDlg, CXKUSkinnedChildDlg)
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CServiceTagDlg::CServiceTagDlg(CWnd*) : CXKUSkinnedChildDlg(kTemplate, kCloserServiceTag) {}

CServiceTagDlg::~CServiceTagDlg() = default;

void CServiceTagDlg::DoDataExchange(CDataExchange* pDX) {
  // DDX_Control attaches each member to its control's window on the first exchange. The
  // SetWindowText and ShowWindow calls in OnInitDialog need that window, so a new control must be
  // listed here before it is used there.
  CXKUSkinnedChildDlg::DoDataExchange(pDX);
  DDX_Control(pDX, 6164, m_bmpPicture);
  DDX_Control(pDX, kClose, m_btnClose);
  DDX_Control(pDX, kHelp, m_btnHelp);
  DDX_Control(pDX, kSuppliesLink, m_SuppliesLink);
  DDX_Control(pDX, kResellerLink, m_ResellerLink);
  DDX_Control(pDX, kTelephoneLink, m_TelephoneLink);
  DDX_Control(pDX, 6029, m_Heading);
  DDX_Control(pDX, 6030, m_ResellerLabel);
  DDX_Control(pDX, 6031, m_SuppliesLabel);
  DDX_Control(pDX, 6032, m_TelephoneLabel);
  DDX_Control(pDX, 6033, m_ServiceTagNote);
}

BOOL CServiceTagDlg::PreTranslateMessage(MSG* pMsg) {
  WizardKeyState keys;
  // kEnterFilter is 0, so neither swallowing test in FilterWizardKey can match: the call can only
  // turn Enter into Space. That is why its result is dropped and the key state keeps its defaults.
  FilterWizardKey(*pMsg, kEnterFilter, keys);
  // Escape does not close the dialog.
  if (pMsg->wParam == VK_ESCAPE) return TRUE;
  return CXKUSkinnedChildDlg::PreTranslateMessage(pMsg);
}

BOOL CServiceTagDlg::OnInitDialog() {
  CXKUSkinnedChildDlg::OnInitDialog();
  m_strLibraryDir = utility::OwnFolder().c_str();
  CString text;
  text.LoadString(6144);
  SetWindowText(text);
  text.LoadString(27);
  m_Heading.SetWindowText(text);
  m_Heading.SetBold();
  m_Heading.SetSize(SkinTextSize(kTitleSize));
  for (auto [button, id] : {std::pair{&m_btnClose, 68u}, std::pair{&m_btnHelp, 6040u}}) {
    button->Initialize(6067, 6068, kSkinTransparent, 0);
    text.LoadString(id);
    button->SetWindowText(text);
  }
  const struct {
    CGUIUrlLink* link;
    UINT bitmap;
    COLORREF colour;
    UINT text;
  } links[] = {{&m_ResellerLink, 6027, RGB(255, 255, 255), 6314},
               {&m_SuppliesLink, 6027, RGB(255, 255, 255), 10},
               {&m_TelephoneLink, 6026, RGB(0, 0, 0), 6250}};
  // The colour is the links' custom-colour flag: their texts keep the
  // link colours, readable on the dialog's white beside the picture.
  for (const auto& each : links) {
    each.link->Initialize(each.bitmap, each.bitmap, each.bitmap, kSkinTransparent, each.colour);
    each.link->SetTextStart(40, 0);
    text.LoadString(each.text);
    each.link->SetWindowText(text);
  }
  m_TelephoneLink.SetTextUnderline();
  for (auto [label, id] : {std::pair{&m_ResellerLabel, 6037u}, std::pair{&m_SuppliesLabel, 6038u},
                           std::pair{&m_TelephoneLabel, 6039u}, std::pair{&m_ServiceTagNote, 6041u}}) {
    text.LoadString(id);
    label->SetWindowText(text);
    // The note alone keeps normal weight; it is also left out of the loop below that gives the
    // other labels a white background.
    if (label != &m_ServiceTagNote) label->SetBold();
  }
  m_bmpPicture.Initialize(6344, kSkinTransparent, CTransStaticBmp::InParent);
  // The two NO flags make the zero position and size ignored, so this only shows the dialog and
  // raises it. OnEraseBkgnd gives the topmost place up again.
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  for (transbkstatic* label : {&m_Heading, &m_ResellerLabel, &m_SuppliesLabel, &m_TelephoneLabel})
    label->SetBkColor(RGB(255, 255, 255));
  if (g_XkuProduct.CompareSetting("IDO_SUPPLIES_URL_OVERRIDE", CString("1"))) {
    m_SuppliesLink.ShowWindow(SW_HIDE);
    m_SuppliesLabel.ShowWindow(SW_HIDE);
  }
  if (g_XkuProduct.CompareSetting("IDO_RESELLER_URL_OVERRIDE", CString("1"))) m_ResellerLink.ShowWindow(SW_HIDE);
  // DrawDialog tests the same setting against 1 before it paints the telephone link, so a change
  // to the meaning of its values has to be made in both places.
  if (g_XkuProduct.CompareSetting("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", static_cast<DWORD>(0))) {
    m_TelephoneLabel.ShowWindow(SW_HIDE);
    m_TelephoneLink.ShowWindow(SW_HIDE);
  }
  return TRUE;
}

BOOL CServiceTagDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  CXKUTabDlg* window = theCXKUTabDlg;
  switch (LOWORD(wParam)) {
    case kClose:
      CloseDialog();
      return TRUE;
    case kHelp:
      OnHelpButton();
      return TRUE;
    case kSuppliesLink:
      // The ink data and serial number live in the utility window. Without it the command still
      // counts as handled, but no page opens.
      if (window) {
        CString page;
        g_XkuProduct.GetSetting("IDO_SUPPLIES_SUBURL", page);
        m_SuppliesLink.FollowLink(page, &window->m_InkInfo, window->m_PortInfo.SerialNumber, FALSE);
      }
      return TRUE;
    case kResellerLink:
      if (window) {
        CString page;
        g_XkuProduct.GetSetting("IDO_RESELLER_SUBURL", page);
        m_ResellerLink.FollowLink(page, window->m_PortInfo.SerialNumber, FALSE);
      }
      return TRUE;
    case kTelephoneLink:
      // A page of our own folder, opened by the document opener: it is no
      // web address, so no address is built.
      ::ShellExecuteA(m_hWnd, "open", m_strLibraryDir + g_strSuppliesPage, nullptr, nullptr, SW_SHOW);
      return TRUE;
    default:
      return CXKUSkinnedChildDlg::OnCommand(wParam, lParam);
  }
}

void CServiceTagDlg::OnHelpButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  // WinHelp takes the part after ">" as the name of the help window that shows the topic.
  const CString path = m_strLibraryDir + utility::kHelpFileName + ">status";
  CatsWinHelp(window->m_hWnd, path, HELP_CONTEXT, kHelpContext, window->m_PortInfo.SerialNumber);
}

// OnCancel is empty in this class, and a dialog's default answer to WM_CLOSE is a cancel command,
// so without this handler the close box would do nothing.
void CServiceTagDlg::OnClose() { CloseDialog(); }

void CServiceTagDlg::CloseDialog() {
  CXKUTabDlg* window = theCXKUTabDlg;
  // The session is closed before End, while the dialog still exists.
  if (window) window->DoCallback(CBCloseSession, nullptr, 0, 0);
  // m_bModal has to be read before End: a modeless dialog is deleted as its window goes, so
  // nothing after that End may touch a member.
  if (!m_bModal) {
    // The window's member (when it names this dialog) is cleared, the
    // object deleted and the end reported as the window goes.
    End(0);
    return;
  }
  End(0);
  // The pointer is compared again because the utility window may have gone while the dialog was
  // ending; ExitXKU must not be called through an old pointer.
  if (window && theCXKUTabDlg == window) window->ExitXKU(kCloserServiceTag);
}

// Runs on every erase, but wndNoTopMost has no effect on a window that is already not topmost, so
// only the first erase after OnInitDialog changes anything.
BOOL CServiceTagDlg::OnEraseBkgnd(CDC* pDC) {
  // In front once, not above other programs from then on.
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  return CXKUSkinnedChildDlg::OnEraseBkgnd(pDC);
}

void CServiceTagDlg::DrawDialog(CDC* dc) {
  // The picture goes first so that the buttons and links are painted over it.
  m_bmpPicture.DrawBmp(dc);
  m_btnClose.DrawButton(dc);
  m_btnHelp.DrawButton(dc);
  m_ResellerLink.DrawButton(dc);
  m_SuppliesLink.DrawButton(dc);
  if (g_XkuProduct.CompareSetting("IDO_CONTACT_SUPPLIES_NUMBERS_BUTTON", 1)) m_TelephoneLink.DrawButton(dc);
}

void CServiceTagDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (nIDCtl == static_cast<int>(kClose)) m_btnClose.DrawItem(lpDrawItemStruct);
  if (nIDCtl == static_cast<int>(kHelp)) m_btnHelp.DrawItem(lpDrawItemStruct);
}
