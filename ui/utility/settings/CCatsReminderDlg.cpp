/*
 * Shows the usage-data reminder, modal or modeless, and opens the help that the wizard pages share
 * with it. Closing runs in a fixed order: end the host's device session, store the check box, end
 * the dialog, and only then, for a modal one, tell the utility window to exit.
 */
#include "ui/utility/settings/CCatsReminderDlg.h"

#include "ui/util/UtilityExports.h"
#include "ui/utility/settings/CReminderChoiceDlg.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr DWORD kCatsHelpTopic = 577;

}  // namespace

// The help file lies beside this library, whose folder comes from its own
// module handle.
void ShowCatsHelp() {
  const CString file =
      CString(utility::OwnFolder().c_str()) + utility::Option("IDO_CATS_HELPFILE") + utility::Option("IDO_HELPFILEMAINWND");
  CatsWinHelp(nullptr, file, HELP_CONTEXT, kCatsHelpTopic,
              g_pXKUTabDlg ? g_pXKUTabDlg->m_PortInfo.SerialNumber : nullptr);
}

CCatsReminderDlg::CCatsReminderDlg() : CXKUChildDlg(kTemplate, kCloserCatsReminder) {}

CCatsReminderDlg::~CCatsReminderDlg() = default;

LRESULT CCatsReminderDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Switches MFC to this library's module state for each message, so that the LoadString calls in
  // OnInitDialog search its resources and not the calling program's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CXKUChildDlg::WindowProc(message, wParam, lParam);
}

void CCatsReminderDlg::DoDataExchange(CDataExchange* pDX) {
  CXKUChildDlg::DoDataExchange(pDX);
  DDX_Control(pDX, 7094, m_Heading);
  DDX_Control(pDX, 7095, m_ProgrammeText);
  DDX_Control(pDX, 7097, m_AnyTimeText);
  DDX_Control(pDX, 7096, m_HelpButton);
  DDX_Control(pDX, 7075, m_CloseButton);
  DDX_Control(pDX, 7098, m_RemindBox);
}

BOOL CCatsReminderDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter (13) becomes Space (32) before the base class sees it, so the key works the control that
  // has the focus, for example toggling the box.
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CXKUChildDlg::PreTranslateMessage(pMsg);
}

BOOL CCatsReminderDlg::OnInitDialog() {
  CXKUChildDlg::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  CString text;
  if (m_bResourceTitle) text.LoadString(7086);
  else if (g_pXKUTabDlg) text = g_pXKUTabDlg->m_sPrinterName;
  SetWindowText(text);
  const std::pair<CWnd*, UINT> texts[] = {{&m_Heading, 7056},    {&m_ProgrammeText, 7099}, {&m_AnyTimeText, 7100},
                                          {&m_HelpButton, 6545}, {&m_RemindBox, 7101},     {&m_CloseButton, 6096}};
  for (const auto& [control, id] : texts) {
    text.LoadString(id);
    control->SetWindowText(text);
  }
  m_Heading.SetBold();
  // Starts checked, so closing without touching the box stores true.
  m_RemindBox.SetCheck(BST_CHECKED);
  return TRUE;
}

BOOL CCatsReminderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 7075:
      OnCloseReminder();
      return TRUE;
    case 7096:
      ShowCatsHelp();
      return TRUE;
    default:
      return CXKUChildDlg::OnCommand(wParam, lParam);
  }
}

void CCatsReminderDlg::OnCloseReminder() {
  // With no utility window the session callback and the stored choice are both skipped, and the
  // dialog just ends.
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (window) {
    window->DoCallback(CBCloseSession, nullptr, 0, 0);
    StoreReminderChoice("IDO_SHOWCATSREMINDER_KEYNAME", "IDO_CATSINSTALLTIME_KEYNAME",
                        m_RemindBox.GetCheck() == BST_CHECKED);
  }
  // Read before End, as are the window pointer and the check box, because the dialog's state can't
  // be relied on afterwards. The global is compared again later in case the utility window went
  // away meanwhile.
  const bool modal = m_bModal != 0;
  End(0);
  // A modeless one reports its end when its window has gone.
  if (modal && window && g_pXKUTabDlg == window) window->ExitXKU(kCloserCatsReminder);
}
