/*
 * Runs the prompt around one registry value. OnInitDialog reads it before anything else and either
 * ends the dialog or fills the controls from string resources. A click carries the check box
 * through DoDataExchange into m_bDisplayFaxSetupDlg and from there to the registry. Reading and
 * writing share one fallback, which creates the key and stores the member's current value.
 */
#include "center/app/shell/FaxSetupDlg.h"

#include "center/app/shell/AIOGuiLog.h"
#include "platform/base/errornames.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <string>

namespace {

constexpr char kFaxPromptValue[] = "DisplayFaxSetupDlg";

CString faxPromptText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The key made and the value written; a failure here is logged and the
// prompt goes on with the value it holds.
void createAndWriteFaxPromptValue(CRegistry& key, int value) {
  // The key comes with its mode already set, and the caller closes it after either outcome.
  try {
    DWORD disposition = 0;
    key.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    const DWORD stored = static_cast<DWORD>(value);
    key.Write(kFaxPromptValue, reinterpret_cast<const BYTE*>(&stored), sizeof stored, REG_DWORD);
  } catch (CRegistryException* e) {
    // The error code is put into the text before Delete, because the exception may not be touched
    // afterwards.
    const std::string text = "CFaxSetupDlg: DisplayFaxSetupDlg could not be stored, " +
                             platform::errorName(static_cast<DWORD>(e->m_lError)) + "\n";
    e->Delete();
    CAIOGuiLog().Write(CString(text));
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CFaxSetupDlg, CDialog)
ON_BN_CLICKED(CFaxSetupDlg::kShowAgain, OnShowAgain)
ON_WM_TIMER()
END_MESSAGE_MAP()

CFaxSetupDlg::CFaxSetupDlg() : CDialog(kTemplate, nullptr) {}

void CFaxSetupDlg::ReadSetting() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    // A failed open is thrown as the same exception type a failed read gives, so one handler
    // serves both. The member is assigned only after a successful read, so on failure the fallback
    // stores its present value, 1 in a new dialog.
    if (!key.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS)) throw new CRegistryException(key.GetLastError());
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_DWORD;
    key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, kFaxPromptValue);
    m_bDisplayFaxSetupDlg = static_cast<int>(value);
  } catch (CRegistryException* e) {
    e->Delete();
    createAndWriteFaxPromptValue(key, m_bDisplayFaxSetupDlg);
  }
  key.Close();
}

void CFaxSetupDlg::WriteSetting() {
  CRegistry key;
  key.InitMode(CRegistry::MODE_PRODUCT);
  try {
    if (!key.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS)) throw new CRegistryException(key.GetLastError());
    const DWORD stored = static_cast<DWORD>(m_bDisplayFaxSetupDlg);
    key.Write(kFaxPromptValue, reinterpret_cast<const BYTE*>(&stored), sizeof stored, REG_DWORD);
  } catch (CRegistryException* e) {
    e->Delete();
    createAndWriteFaxPromptValue(key, m_bDisplayFaxSetupDlg);
  }
  key.Close();
}

BOOL CFaxSetupDlg::OnInitDialog() {
  ReadSetting();
  // This test comes before the base class call and the subclassing, so a prompt that ends here has
  // touched none of its controls.
  if (m_bDisplayFaxSetupDlg == 0) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The base class moves the member into the check box here, so ReadSetting must already have run.
  CDialog::OnInitDialog();
  SetWindowText(faxPromptText(kCaption));
  m_heading.SubclassDlgItem(kHeading, this);
  m_message.SubclassDlgItem(kMessage, this);
  m_heading.UpdateText(faxPromptText(kHeadingText));
  m_heading.SetBold();
  m_message.UpdateText(faxPromptText(kMessageText));
  SetDlgItemText(kShowAgain, faxPromptText(kShowAgainText));
  SetDlgItemText(IDOK, faxPromptText(kOkText));
  SetDlgItemText(IDCANCEL, faxPromptText(kCancelText));
  SetTimer(kFrontTimer, kFrontDelay);
  return TRUE;
}

void CFaxSetupDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Check(exchange, kShowAgain, m_bDisplayFaxSetupDlg);
}

void CFaxSetupDlg::OnShowAgain() {
  // The member must take the new check state first; the other way round, unchecking a box held as
  // 1 would store 1 again.
  UpdateData(TRUE);
  WriteSetting();
}

// Started before the main window, the prompt comes to the front once.
void CFaxSetupDlg::OnTimer(UINT_PTR) {
  // Topmost and then not topmost lifts the window over the others without pinning it there.
  SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetActiveWindow();
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // A timer repeats until it is killed; left running, it would pull the prompt to the front every
  // 250 ms.
  KillTimer(kFrontTimer);
}
