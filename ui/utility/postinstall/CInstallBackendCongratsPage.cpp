#include "ui/utility/postinstall/CInstallBackendCongratsPage.h"

#include "ui/util/CRegistryException.h"
#include "ui/util/InkLowSteps.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallPageSupport.h"
#include "ui/utility/postinstall/ProgramLaunch.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>

namespace {

using postinstall::IsOne;
using postinstall::Option;

// The utility library answers at once; a device installation that did
// run would be waited for with the window's messages flowing.
void WaitForDeviceInstallation() {
  while (IsDeviceInstallInProgress()) {
    MSG message;
    if (::GetMessageA(&message, nullptr, 0, 0) <= 0) return;
    ::TranslateMessage(&message);
    ::DispatchMessageA(&message);
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CInstallBackendCongratsPage, CSkinnedWizardPage)

BEGIN_MESSAGE_MAP(CInstallBackendCongratsPage, CSkinnedWizardPage)
ON_COMMAND(6000, OnFinishButton)
ON_COMMAND(6004, OnTestPageButton)
END_MESSAGE_MAP()

CInstallBackendCongratsPage::CInstallBackendCongratsPage()
    : CSkinnedWizardPage(kTemplate, Painting::Direct, kCtrlFilter) {}

CInstallBackendCongratsPage::~CInstallBackendCongratsPage() = default;

void CInstallBackendCongratsPage::DoDataExchange(CDataExchange* pDX) {
  CSkinnedWizardPage::DoDataExchange(pDX);
  DDX_Control(pDX, 6000, m_btnFinish);
  DDX_Control(pDX, 6004, m_btnTestPage);
  DDX_Control(pDX, 6062, m_bmpPicture);
  DDX_Control(pDX, 6050, m_bmpHeader);
  DDX_Control(pDX, 6231, m_LaunchBox);
  DDX_Control(pDX, 6057, m_Title);
  DDX_Control(pDX, 6068, m_FinishText);
  DDX_Control(pDX, 6234, m_LaterNote);
  DDX_Control(pDX, 6063, m_FirstListItem);
  DDX_Control(pDX, 6064, m_SecondListItem);
  DDX_Control(pDX, 6065, m_ThirdListItem);
  DDX_Control(pDX, 6066, m_FourthListItem);
  DDX_Control(pDX, 6030, m_ReadyText);
  DDX_Control(pDX, 6031, m_TestPageText);
}

BOOL CInstallBackendCongratsPage::OnInitDialog() {
  CSkinnedWizardPage::OnInitDialog();
  const bool aio = IsOne("IDO_AIO_FAMILY");
  const bool launchPad = IsOne("IDO_SUPPORT_LAUNCHPAD");
  m_bmpHeader.Initialize(6187, kSkinTransparent, CTransStaticBmp::Origin);
  m_bmpPicture.Initialize(6186, kSkinTransparent, CTransStaticBmp::InParent);
  AddSkinPicture(m_bmpHeader);
  if (aio) AddSkinPicture(m_bmpPicture);

  InitSkinButton(m_btnFinish, 6116, 6115, 0);
  InitPlainText(m_btnFinish, 6508);
  m_btnFinish.SetTextSize(SkinTextSize(kSubheadingSize));
  InitSkinButton(m_btnTestPage, 6119, 6118, 0);
  InitPlainText(m_btnTestPage, 6356);
  AddSkinButton(m_btnFinish);
  AddSkinButton(m_btnTestPage);

  InitSkinText(m_Title, 6071, kTitleSize, postinstall::kStepGrey);
  InitPlainText(m_FinishText, 6066);
  m_BoxFont.SetBold(TRUE);

  CString keyName;
  if (launchPad) {
    InitPlainText(m_LaunchBox, 8107);
    keyName = Option("IDO_PRELOAD_KEY_LAUNCHTHELAUNCHPAD");
  } else {
    keyName = Option("IDO_PLC_KEYNAME_POSTINSTALLOPENQCTR");
  }
  m_LaunchBox.SetCheck(GetPreloadCustomValue(keyName) == kNo ? BST_UNCHECKED : BST_CHECKED);
  m_LaunchBox.SetFont(m_BoxFont.GetFont());

  CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this);
  if (launchPad || aio) {
    const BOOL present = sheet && (launchPad ? sheet->IsLaunchPadInstalled() : sheet->IsCenterInstalled());
    if (!present) {
      m_LaunchBox.SetCheck(BST_UNCHECKED);
      m_LaunchBox.EnableWindow(FALSE);
    }
  } else {
    for (CWnd* control : std::initializer_list<CWnd*>{&m_LaunchBox, &m_LaterNote, &m_FinishText, &m_FirstListItem,
                                                      &m_SecondListItem, &m_ThirdListItem, &m_FourthListItem})
      control->ShowWindow(SW_HIDE);
  }
  InitSuppliesAlertFlags();
  return TRUE;
}

int CInstallBackendCongratsPage::GetPreloadCustomValue(CString keyName) {
  // The maker's file lies in the system folder, where the utility window
  // reads every preload value; a bare name would be looked for wherever
  // the host happens to stand.
  const CString section = Option("IDO_PLC_SECTION_NAME");
  g_XkuSpy.OutputData(CString("fileName...keyName...sectionName"));
  g_XkuSpy.OutputData(Option("IDO_PLC_FILENAME") + "..." + keyName + "..." + section);
  const CString text = theCXKUTabDlg ? theCXKUTabDlg->GetPreloadCustomValue(keyName, section) : CString();
  int answer = kNoAnswer;
  if (text.IsEmpty()) answer = kNoAnswer;
  else if (text.CompareNoCase(Option("IDO_DEFAULTSTRING")) == 0) answer = kNoKey;
  else if (text == "1") answer = kYes;
  else if (text == "0") answer = kNo;
  postinstall::LogStep("CInstallBackendCongratsPage", "GetPreloadCustomValue()...openAIO", answer);
  return answer;
}

void CInstallBackendCongratsPage::InitSuppliesAlertFlags() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  m_Registry.SetFriendlyName(PrinterKeyName(window->m_sPrinterName));
  try {
    for (LPCSTR option : util::kInkWarningFlagOptions) {
      // A flag the edition does not name is not made: its name would be
      // the lookup's "ERROR", one value that every missing flag shares.
      CString name;
      g_XkuProduct.GetSetting(name, option, "");
      if (name.IsEmpty()) continue;
      DWORD disposition = 0;
      m_Registry.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS, nullptr);
      DWORD value = 0;
      DWORD size = sizeof value;
      DWORD type = REG_DWORD;
      try {
        m_Registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
      } catch (CRegistryException* missing) {
        // Only a flag that is not there yet starts at 0.
        missing->Delete();
        const DWORD zero = 0;
        m_Registry.Write(name, reinterpret_cast<const BYTE*>(&zero), sizeof zero, REG_DWORD);
      }
      m_Registry.Close();
    }
  } catch (CRegistryException* error) {
    g_XkuSpy.OutputData(CString("CInstallBackendCongratsPage::InitSuppliesAlertFlags()-->the flags were not made"));
    error->Delete();
    return;
  }
  // The device's serial number as the host gave it, bounded by its field.
  const CString serial(
      window->m_PortInfo.SerialNumber,
      static_cast<int>(strnlen(window->m_PortInfo.SerialNumber, sizeof window->m_PortInfo.SerialNumber)));
  CString tagName;
  g_XkuProduct.GetSetting(tagName, "IDO_KEY_NAME_SERVICETAG", "");
  if (!tagName.IsEmpty()) window->WriteRegValueToModel(tagName, serial);
}

CString CInstallBackendCongratsPage::GetBmgrPath() {
  CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this);
  if (!sheet) return CString();
  return sheet->GetProgramFilesDir() + Option("IDO_AIO_EXECUTABLENAME_PATH") + Option("IDO_BMGR_EXE");
}

void CInstallBackendCongratsPage::LaunchBmgr() {
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!postinstall::SheetOf(*this) || !window) return;
  bool start = false;
  if (window->m_bTwoStepPostInstall) {
    start = GetPreloadCustomValue(Option("IDO_PLC_KEYNAME_SYSTRAYICON")) == kYes &&
            (IsOne("IDO_AIO_FAMILY") || IsOne("IDO_SUPPORT_LAUNCHPAD"));
  } else {
    start = IsOne("IDO_AIO_FAMILY");
  }
  postinstall::LogStep("CInstallBackendCongratsPage", "LaunchBmgr()", start);
  if (!start) return;
  WaitForDeviceInstallation();
  postinstall::StartProgram(GetBmgrPath(), CString(), FALSE);
}

void CInstallBackendCongratsPage::OnTestPageButton() {
  if (theCXKUTabDlg) PrintTestPage(CString(theCXKUTabDlg->m_sPrinterName));
}

BOOL CInstallBackendCongratsPage::OnKillActive() {
  postinstall::ClearFocusMark(m_btnFinish);
  return CSkinnedWizardPage::OnKillActive();
}

void CInstallBackendCongratsPage::OnFinishButton() {
  CXKUTabDlg* window = theCXKUTabDlg;
  CInstallBackendWizardSheet* sheet = postinstall::SheetOf(*this);
  if (!window || !sheet) return;
  window->DoCallback(CBCloseSession, nullptr, 0, 0);
  if (!window->m_bTwoStepPostInstall) sheet->CopyUserGuideToSystemFolder();
  sheet->CreateUtilityDesktopIcon();

  const int centerAnswer = GetPreloadCustomValue(Option("IDO_PLC_KEYNAME_POSTINSTALLOPENQCTR"));
  const int searchAnswer = GetPreloadCustomValue(Option("IDO_PRELOAD_KEY_LAUNCHAIO_APPSEARCH"));
  const int padAnswer = GetPreloadCustomValue(Option("IDO_PRELOAD_KEY_LAUNCHTHELAUNCHPAD"));
  WaitForDeviceInstallation();
  const bool ticked = m_LaunchBox.GetCheck() == BST_CHECKED;
  postinstall::LogStep("CInstallBackendCongratsPage", "OnFinishButton() launch box", ticked);

  if (IsOne("IDO_LAUNCH_QCTR_APPSEARCH")) {
    // The application search runs before the wizard ends.
    if (ticked || searchAnswer == kYes)
      postinstall::StartProgram(sheet->GetCenterPath(), Option("IDO_QCTR_APPSEARCH_PARAM"), TRUE);
    else LaunchBmgr();
  } else if (ticked || centerAnswer == kYes) {
    postinstall::StartProgram(sheet->GetCenterPath(), CString(), FALSE);
  } else {
    LaunchBmgr();
  }
  if (IsOne("IDO_SUPPORT_LAUNCHPAD") && (ticked || padAnswer == kYes))
    postinstall::StartProgram(sheet->GetLaunchPadPath(), CString(), FALSE);

  // The session may have ended during the wait.
  if (theCXKUTabDlg != window) return;
  window->DeleteAnyRegKey(Option("IDO_INSTALL_ROOT_DIR"), Option("IDO_INSTALL_ROOT_DIR_KEYNAME"));
  // Ends the wizard and asks the window to close, which deletes the sheet
  // and this page: nothing of the page is touched after it.
  CloseWizard(0, kCloserPostInstall, false);
}
