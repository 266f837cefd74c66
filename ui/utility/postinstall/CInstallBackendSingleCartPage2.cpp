#include "ui/utility/postinstall/CInstallBackendSingleCartPage2.h"

#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"
#include "ui/utility/wizards/AlignmentPageSupport.h"
#include "ui/utility/wizards/CAlignementSingleCartPage2.h"

IMPLEMENT_DYNAMIC(CInstallBackendSingleCartPage2, CInstallBackendValuePage)

// The range follows the ink style: a two-cartridge printer's single value
// runs to 20.
CInstallBackendSingleCartPage2::CInstallBackendSingleCartPage2()
    : CInstallBackendValuePage({kTemplate, false, false, 0x848484}, {{1096, 1132, 0, 14, 7, &ALIGNINFO::iAlign4}}) {
  if (theCXKUTabDlg && theCXKUTabDlg->m_InkInfo.InkStyle == 2) SetFieldRange(0, 0, 20, 10);
}

CInstallBackendSingleCartPage2::~CInstallBackendSingleCartPage2() = default;

BOOL CInstallBackendSingleCartPage2::OnInitDialog() {
  CInstallBackendValuePage::OnInitDialog();
  if (CXKUTabDlg* window = theCXKUTabDlg) {
    // The value comes from the cartridge that Next stores it for.
    const AlignValueField& field = m_fields[0];
    m_fields[0].stored = CAlignementSingleCartPage2::AlignsBlack(*window) ? &ALIGNINFO::iAlign3 : &ALIGNINFO::iAlign4;
    m_values[0] = StartingValue(window->m_AlignInfo.*field.stored, field.low, field.high, field.fallback);
    UpdateData(FALSE);
  }
  return TRUE;
}

UINT CInstallBackendSingleCartPage2::Picture() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return 6367;
  WindowInk ink(*window);
  const auto position = window->m_InkInfo.InkStyle == 3 ? CGUIInkDisplay::FirstCart : CGUIInkDisplay::SecondCart;
  return ink.Black(position) ? 6368 : 6367;
}

void CInstallBackendSingleCartPage2::Store(CXKUTabDlg& window) {
  ALIGNINFO& record = window.m_AlignInfo;
  const DWORD value = static_cast<DWORD>(Value(0));
  if (CAlignementSingleCartPage2::AlignsBlack(window)) {
    record.iAlign3 = value;
    record.iAlign5 = value;
  } else {
    record.iAlign4 = value;
    record.iAlign6 = value;
  }
}

void CInstallBackendSingleCartPage2::AfterSending(CXKUTabDlg& window) {
  window.DoCallback(CBCloseSession, nullptr, 0, 0);
}

void CInstallBackendSingleCartPage2::ShowHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kAlignmentHelpContext, HELP_CONTEXT);
}
