#include "ui/prefs/pages/CBorderlessNoticeDlg.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PagesResources.h"
#include "ui/util/CMemDC.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <string>

namespace {

constexpr const char* kKey = "XKU";
constexpr const char* kValue = "E2EShowAlert";

void logFailure(const char* what, CRegistryException* error) {
  PrefsLibrary::Instance().Spy().OutputData(
      CString((std::string("borderless notice: ") + what + " failed, registry error " + std::to_string(error->m_lError))
                  .c_str()));
  error->Delete();
}

// Writes the printer's answer; the key is made when missing.
void writeAnswer(const CString& printer, LONG value) {
  CRegistry registry;
  registry.SetFriendlyName(printer);
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, kKey, 0, KEY_WRITE);
    registry.Write(kValue, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
    registry.Close();
  } catch (CRegistryException* error) {
    logFailure("writing the answer", error);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CBorderlessNoticeDlg, CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBorderlessNoticeDlg::CBorderlessNoticeDlg() : CDialog(IDD_BORDERLESS_NOTICE) {}

bool CBorderlessNoticeDlg::NoticeWanted(PPDevModeManager& manager) {
  const CString printer = manager.GetPrinterName();
  LONG value = 0;
  bool read = false;
  CRegistry registry;
  registry.SetFriendlyName(printer);
  try {
    // Reading needs no more than read access.
    if (registry.Open(nullptr, kKey, 0, KEY_READ)) {
      DWORD size = sizeof value;
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, kValue);
      read = size == sizeof value;
      registry.Close();
    }
  } catch (CRegistryException* error) {
    error->Delete();
    registry.Close();
    read = false;
  }
  if (!read) {
    value = 0;
    writeAnswer(printer, value);
  }
  PrefsLibrary::Instance().Spy().OutputData(CString(("E2EShowAlert regkey =" + std::to_string(value)).c_str()));
  return value == 0;
}

BOOL CBorderlessNoticeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pManager) SetWindowText(m_pManager->GetPrinterName());
  CString text;
  text.LoadString(IDS_NOTICE_TEXT);
  SetDlgItemText(IDC_NOTICE_TEXT, text);
  text.LoadString(IDS_NOTICE_DONT_SHOW);
  SetDlgItemText(IDC_NOTICE_DONT_SHOW, text);
  CheckDlgButton(IDC_NOTICE_DONT_SHOW, BST_UNCHECKED);
  return TRUE;
}

void CBorderlessNoticeDlg::OnOK() {
  if (m_pManager)
    writeAnswer(m_pManager->GetPrinterName(), IsDlgButtonChecked(IDC_NOTICE_DONT_SHOW) == BST_CHECKED ? 1 : 0);
  EndDialog(IDOK);
}

BOOL CBorderlessNoticeDlg::OnEraseBkgnd(CDC* target) {
  CRect client;
  GetClientRect(&client);
  CMemDC dc(target, client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}
