/*
 * Asks one yes-or-no question and stores the answer for the printer. OnInitDialog sets the box
 * from the preload value, OnRemember passes its state to StoreReminderChoice and ends the dialog.
 * StoreReminderChoice is a free function that takes the option names as arguments, so it is not
 * tied to this dialog's reminder.
 */
#include "ui/utility/settings/CReminderChoiceDlg.h"

#include "ui/util/CRegistryException.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

CReminderChoiceDlg::CReminderChoiceDlg(CWnd* parent) : CXKUChildDlg(kTemplate, kCloserReminderChoice, parent) {}

CReminderChoiceDlg::~CReminderChoiceDlg() = default;

// The comparison is exact: "1" gives 1 and "0" gives 0, but "01" or "yes" gives -1, and
// OnInitDialog then leaves the box untouched.
int CReminderChoiceDlg::CheckForPreload(const CString& value, const CString& defaultMarker) {
  if (value.IsEmpty() || value == defaultMarker || value == "1") return 1;
  if (value == "0") return 0;
  return -1;
}

LRESULT CReminderChoiceDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CXKUChildDlg::WindowProc(message, wParam, lParam);
}

void CReminderChoiceDlg::DoDataExchange(CDataExchange* pDX) {
  CXKUChildDlg::DoDataExchange(pDX);
  DDX_Control(pDX, 7087, m_Heading);
  DDX_Control(pDX, 7088, m_Text);
  DDX_Control(pDX, 7089, m_RemindBox);
  DDX_Control(pDX, 7075, m_OkButton);
}

BOOL CReminderChoiceDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CXKUChildDlg::PreTranslateMessage(pMsg);
}

BOOL CReminderChoiceDlg::OnInitDialog() {
  CXKUChildDlg::OnInitDialog();
  m_Palette.CreatePalette256(6025);
  const std::pair<CWnd*, UINT> texts[] = {
      {this, 7086}, {&m_OkButton, 6096}, {&m_Heading, 7090}, {&m_Text, 7091}, {&m_RemindBox, 7092}};
  for (const auto& [control, id] : texts) {
    CString text;
    text.LoadString(id);
    control->SetWindowText(text);
  }
  m_Heading.SetBold();
  if (CXKUTabDlg* window = g_pXKUTabDlg) {
    CString key, section;
    g_XkuProduct.GetSetting("IDO_PRELOAD_KEY_REMINDME", key);
    g_XkuProduct.GetSetting("IDO_PLC_SECTION_NAME", section);
    if (const int check = CheckForPreload(window->GetPreloadCustomValue(key, section)); check >= 0)
      m_RemindBox.SetCheck(check);
  }
  return TRUE;
}

// The OK button has its own id, 7075, and is handled here; OnOK is empty, so IDOK does not close
// the dialog.
BOOL CReminderChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != 7075) return CXKUChildDlg::OnCommand(wParam, lParam);
  OnRemember();
  return TRUE;
}

void StoreReminderChoice(LPCSTR flagOption, LPCSTR dateOption, bool remind) {
  CXKUTabDlg* window = g_pXKUTabDlg;
  if (!window) return;
  CString flagName, dateName;
  g_XkuProduct.GetSetting(flagOption, flagName);
  g_XkuProduct.GetSetting(dateOption, dateName);
  // A failure is caught here so that the date below is still written or removed. MFC exceptions
  // are caught by pointer and released with Delete.
  try {
    window->SetPrinterRegValue(flagName, remind ? 1 : 0, window->m_sPrinterName);
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("the reminder flag was not stored: ") + flagName);
    error->Delete();
  }
  if (remind) window->SetSystemDateValue(dateName, window->m_sPrinterName);
  else window->DeletePrinterRegValue(dateName, window->m_sPrinterName);
}

// The box is read before End, while its control still exists. When OnLater opened this dialog, the
// exit report below runs inside that DoModal, before the reminder's own Finish.
void CReminderChoiceDlg::OnRemember() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  StoreReminderChoice("IDO_SHOWREGISTRATIONREMINDER_KEYNAME", "IDO_REGISTRATIONINSTALLTIME_KEYNAME",
                      m_RemindBox.GetCheck() == BST_CHECKED);
  const bool modal = m_bModal != 0;
  End(0);
  // A modeless one reports its end when its window has gone.
  if (modal && window && g_pXKUTabDlg == window) window->ExitXKU(kCloserReminderChoice);
}
