// The common steps of every topic and the topic dispatcher of the window.
#include "platform/kernel/kernel.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/ink/CCleanAndTestCartWizardSheet.h"
#include "ui/utility/ink/CXKUMediaQualityDlg.h"
#include "ui/utility/postinstall/CInstallApp.h"
#include "ui/utility/postinstall/CInstallBackendPage1.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CNotReadyDlg.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CUtilityWizardSheet2.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/CXKUTabSheet.h"
#include "ui/utility/window/NeighbourWindows.h"
#include "ui/utility/window/TestPage.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <string>
#include <vector>

namespace {

bool Live(CWnd* child) { return child && ::IsWindow(child->m_hWnd); }

bool InstallOnly() { return !g_XkuProduct.CompareSetting("IDO_PRINTER_CART_INSTALL_ONLY", static_cast<DWORD>(0)); }

bool CatsSupported() { return g_XkuProduct.CompareSetting("IDO_CATS_GUI_SUPPORTED", 1) != FALSE; }

// Runs a modal verification sheet and forgets it.
void RunVerification(CCartVerificationSheet*& slot, CCartVerificationSheet* sheet) {
  slot = sheet;
  sheet->NoTabs();
  sheet->DoModal();
  delete sheet;
  slot = nullptr;
}

// An absolute path of a drive ("C:\...") naming a file that is there.
bool IsExistingProgram(const std::string& path) {
  if (path.size() < 4 || path[1] != ':' || path[2] != '\\') return false;
  if (path.find("\\..\\") != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The ordering program's command line as the registry names it, split into
// the program and its arguments: a quoted or a first word that is an
// existing absolute path, or the whole line when that is one. Anything
// else (a bare name the search path would resolve, a missing file) is no
// program to start.
bool SplitOrderCommand(const std::string& line, std::string& program, std::string& arguments) {
  std::string text = line;
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  if (text.empty()) return false;
  if (text.front() == '"') {
    const std::size_t close = text.find('"', 1);
    if (close == std::string::npos) return false;
    program = text.substr(1, close - 1);
    arguments = text.substr(close + 1);
  } else if (IsExistingProgram(text)) {
    program = text;
    arguments.clear();
  } else {
    const std::size_t space = text.find(' ');
    program = text.substr(0, space);
    arguments = space == std::string::npos ? std::string() : text.substr(space);
  }
  while (!arguments.empty() && arguments.front() == ' ') arguments.erase(arguments.begin());
  return IsExistingProgram(program);
}

int CXKUTabDlg::RunOrderInkCommand() {
  std::string program;
  std::string arguments;
  if (!SplitOrderCommand(static_cast<LPCSTR>(m_sOrderAppCmd), program, arguments)) {
    g_XkuSpy.OutputData(CString("Ordering program refused:"));
    g_XkuSpy.OutputData(m_sOrderAppCmd);
    return 0;
  }
  std::string commandLine = platform::quoteArgument(program);
  if (!arguments.empty()) commandLine += " " + arguments;
  std::vector<char> buffer(commandLine.begin(), commandLine.end());
  buffer.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 1;
}

int CXKUTabDlg::Create(UINT templateId, CWnd* parent, LPCSTR printerName, int topic, STATUSINFO* status, PORTINFO* port,
                       XKUCALLBACK callback) {
  CGUIInkDisplay display;
  m_bShowPostInstallDialogs = 1;
  m_pfnHostCallback = callback;
  if (topic == 500) {
    ExitXKU(kCloserNothing);
    return 1;
  }
  display.SetInkInfo(status ? status->lpInk : nullptr, nullptr);
  m_sPrinterName = printerName ? printerName : "";
  SetInfoStruct(status);
  SetPortInfo(port);
  m_bSound = static_cast<BOOL>(GetSoundSetting(PrinterKeyName(m_sPrinterName)));
  LoadPrinterSettings(m_sPrinterName);
  g_sPrinterTitle = GetPrinterTitleText();
  m_bInstallPathFlag = 0;
  return Dispatch(templateId, parent, topic);
}

void CXKUTabDlg::NotReadyCheck() {
  m_pNotReadyDlg = new CNotReadyDlg();
  m_pNotReadyDlg->CheckPrinterReady();
  delete m_pNotReadyDlg;
  m_pNotReadyDlg = nullptr;
}

int CXKUTabDlg::PostInstallEntry(int topic, bool silent) {
  // The wizard reads the suppression while it is made.
  if (silent && topic == 400) m_bShowPostInstallDialogs = 0;
  auto* wizard = new CInstallBackendWizardSheet(topic, nullptr);
  m_pInstallWizard = wizard;
  wizard->Track(m_pInstallWizard);
  wizard->NoTabs();
  if (!wizard->CreateModeless(!silent)) {
    // No page for this printer: the topic ends without a window.
    delete wizard;
    ExitXKU(kCloserPostInstall);
    return 0;
  }
  if (wizard->m_pPage1) wizard->m_pPage1->SaveJobStatusDefaults();
  if (silent) {
    m_bSilentPostInstall = 1;
    // The closing page's finish ends the hidden wizard.
    wizard->OnCheckChanged();
    return 0;
  }
  return 1;
}

int CXKUTabDlg::Dispatch(UINT templateId, CWnd* parent, int topic) {
  switch (topic) {
    case 201:
    case 202:
    case 204:
    case 207:
    case 210:
    case 219:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(219, HELP_CONTEXT);
      ExitXKU(kCloserNothing);
      return 0;
    case 203:
    case 205:
    case 208:
    case 211:
    case 213:
    case 215:
    case 217:
    case 220:
    case 303: {
      if (m_pServiceTagDlg) return 0;
      auto* dialog = new CServiceTagDlg(nullptr);
      dialog->m_bModal = 0;
      OpenModeless(m_pServiceTagDlg, dialog);
      return 1;
    }
    case 206:
    case 209:
    case 212:
      if (m_InkInfo.InkStyle == 1) {
        // The sheet of an ink-tank printer has no pages of its own yet: a
        // sheet of none would show nothing that can be closed.
        g_XkuSpy.OutputData(CString("Utility sheet without pages refused"));
        ExitXKU(kCloserNothing);
        return 0;
      } else {
        if (Live(m_pCartWizard)) return 0;
        if (!InstallOnly()) DoCallback(CBOpenSession, nullptr, 0, 0);
        auto* sheet = new CCartVerificationSheet(2, nullptr);
        sheet->NoTabs();
        if (sheet->GetPageCount() == 0) {
          // Nothing to verify and nothing to align: no window.
          delete sheet;
          ExitXKU(kCloserCartVerification);
          return 1;
        }
        OpenModeless(m_pCartWizard, sheet);
        return 1;
      }
    case 214:
      ExitXKU(kCloserNothing);
      return 1;
    case 216:
    case 221:
      if (!EnsurePrinterReady()) return BuildMainWindow(templateId, parent, 0);
      if (m_InkInfo.InkStyle == 1) {
        g_XkuSpy.OutputData(CString("Utility sheet without pages refused"));
        ExitXKU(kCloserNothing);
        return 0;
      }
      if (Live(m_pCartWizard)) return 0;
      if (!InstallOnly()) DoCallback(CBOpenSession, nullptr, 0, 0);
      CartChangePathDetermination();
      {
        auto* sheet = new CCartVerificationSheet(1, nullptr);
        if (sheet->m_pCartVerifyPage1) sheet->m_pCartVerifyPage1->m_bShowNextButton = 0;
        sheet->m_nModal = 1;
        RunVerification(m_pCartWizard, sheet);
      }
      m_bCartChangeRunning = 0;
      ExitXKU(kCloserCartVerification);
      return 1;
    case 218:
      ShowPrinterHelp();
      ExitXKU(kCloserNothing);
      return 0;
    case 222:
      ExitXKU(kCloserNothing);
      return 0;
    case 225:
      return BuildMainWindow(templateId, parent, 102);
    case 304:
    case 305: {
      DoCallback(CBGetStatus, &m_InfoStruct, 0, 0);
      const int closer = topic == 304 ? kCloserAlignment : kCloserCleanAndTest;
      if (m_InfoStruct.iStatus == 2 || m_InfoStruct.iStatus == 4) {
        NotReadyCheck();
        ExitXKU(closer);
        return 0;
      }
      if (topic == 304 ? Live(m_pAlignWizard) : Live(m_pCleanWizard)) return 0;
      DoCallback(CBOpenSession, nullptr, 0, 0);
      if (topic == 305) return CCleanAndTestCartWizardSheet::OpenForTopic(*this);
      auto* sheet = new CAlignWizardSheet(nullptr);
      sheet->NoTabs();
      OpenModeless(m_pAlignWizard, sheet);
      return 1;
    }
    case 306:
      RunCartInstallDialog();
      return 0;
    case 307:
      // The device has aligned: a wizard that waits for it ends; without
      // one the topic opens the window like any other.
      if (EndAlignmentWizard()) return 1;
      return BuildMainWindow(templateId, parent, topic);
    case 308:
      RunQualityDialog();
      ExitXKU(kCloserMediaQuality);
      return 1;
    case 313:
    case 314:
    case 315:
    case 316: {
      if (Live(m_pCartWizard)) return 0;
      (topic == 313 || topic == 315 ? m_bInstallCart1 : m_bInstallCart2) = 1;
      DoCallback(CBOpenSession, nullptr, 0, 0);
      CartChangePathDetermination();
      auto* sheet = new CCartVerificationSheet(topic <= 314 ? 5 : 4, nullptr);
      if (topic >= 315) sheet->m_bSheetInitialized = 0;
      sheet->m_nModal = 1;
      RunVerification(m_pCartWizard, sheet);
      ExitXKU(kCloserCartVerification);
      return 1;
    }
    case 400:
      return PostInstallWithPreload(templateId, parent);
    case 401:
      if (g_XkuProduct.CompareSetting("IDO_ORNA_2STEP_INSTALLWIZARD_OPTION", static_cast<DWORD>(0)))
        return PostInstallEntry(401, true);
      m_bTwoStepPostInstall = 1;
      return PostInstallEntry(401, false);
    case 402:
    case 403:
    case 417:
    case 418:
    case 419: {
      const int program = topic == 402 ? 1 : topic == 403 ? 2 : topic - 414;
      // The window reads the markers as it is made: a notice already
      // standing gives way to one that names this program.
      delete m_pAppNoticePage;
      g_bProgramMarker[program] = TRUE;
      m_pAppNoticePage = new CInstallApp();
      m_pAppNoticePage->CreateShown();
      (topic == 402 ? m_bAppNoticeTimer1 : m_bAppNoticeTimer2) = 1;
      return BuildMainWindow(templateId, parent, 0);
    }
    case 404: {
      m_bCartChangeRunning = 0;
      if (Live(m_pCartWizard)) return 0;
      if (!EnsurePrinterReady()) {
        ExitXKU(kCloserNothing);
        return 0;
      }
      if (!InstallOnly()) DoCallback(CBOpenSession, nullptr, 0, 0);
      CartChangePathDetermination();
      auto* sheet = new CCartVerificationSheet(1, nullptr);
      if (sheet->m_pCartVerifyPage1AIO) sheet->m_pCartVerifyPage1AIO->m_bShowNextButton = 1;
      if (sheet->m_pCartVerifyPage1) sheet->m_pCartVerifyPage1->m_bShowNextButton = 1;
      sheet->m_nModal = 1;
      RunVerification(m_pCartWizard, sheet);
      m_bCartChangeRunning = 0;
      ExitXKU(kCloserCartVerification);
      return 1;
    }
    case 405: {
      m_bCartChangeRunning = 1;
      if (Live(m_pCartWizard)) return 0;
      if (!InstallOnly()) DoCallback(CBOpenSession, nullptr, 0, 0);
      CartChangePathDetermination();
      auto* sheet = new CCartVerificationSheet(2, nullptr);
      sheet->m_bSheetInitialized = 0;
      sheet->m_nModal = 1;
      RunVerification(m_pCartWizard, sheet);
      m_bCartChangeRunning = 0;
      ExitXKU(kCloserCartVerification);
      return 1;
    }
    // The change's sheet as 405 opens it, without the device's own change,
    // which then takes the step the topic names on its own.
    case 406:
    case 407:
    case 408:
    case 409: {
      m_bCartChangeRunning = 0;
      if (Live(m_pCartWizard)) return 0;
      CartChangePathDetermination();
      auto* sheet = new CCartVerificationSheet(2, nullptr);
      sheet->m_bSheetInitialized = 0;
      sheet->m_nModal = 1;
      sheet->m_bDeferredStart = 1;
      sheet->m_nStartAction = topic - 400;
      RunVerification(m_pCartWizard, sheet);
      m_bCartChangeRunning = 0;
      ExitXKU(kCloserCartVerification);
      return 1;
    }
    case 410:
      g_bPostInstallTopic410 = TRUE;
      PostInstallEntry(410, false);
      return 1;
    case 411: {
      auto* dialog = new CCleanRollerDlg();
      m_pCleanRollerDlg = dialog;
      dialog->RunModal();
      delete dialog;
      m_pCleanRollerDlg = nullptr;
      ExitXKU(kCloserNothing);
      return 1;
    }
    case 412:
    case 413:
    case 414:
    case 415:
    case 416:
      PostInstallEntry(topic, false);
      return 1;
    case 600:
      if (CatsSupported()) {
        if (Live(m_pReminderDlg)) return 0;
        auto* dialog = new CRegistrationReminderDlg();
        dialog->m_bModal = 0;
        OpenModeless(m_pReminderDlg, dialog);
      } else {
        if (Live(m_pInstallWizard)) return 0;
        PostInstallEntry(600, false);
      }
      return 1;
    case 601: {
      if (m_pReminderChoiceDlg) return 0;
      if (!CatsSupported()) return 0;
      auto* dialog = new CReminderChoiceDlg();
      dialog->m_bModal = 0;
      OpenModeless(m_pReminderChoiceDlg, dialog);
      return 1;
    }
    case 649:
    case 650: {
      if (m_pCatsReminderDlg) return 0;
      if (!CatsSupported()) return 0;
      auto* dialog = new CCatsReminderDlg();
      dialog->m_bModal = 0;
      dialog->m_bResourceTitle = topic == 650;
      OpenModeless(m_pCatsReminderDlg, dialog);
      return 1;
    }
    case 651:
    case 652:
      return OpenCatsWizard(topic);
    case 700:
    case 701:
      m_sOrderAppCmd = CheckOrderInkApp();
      if (!m_sOrderAppCmd.IsEmpty() && RunOrderInkCommand()) {
        ExitXKU(kCloserNothing);
        return 1;
      }
      if (topic == 701) {
        // The link's end reports the session's end itself.
        CInkReorderDlg link(nullptr);
        link.BuildSuppliesLink();
        return 1;
      } else {
        if (m_pReorderDlg) return 0;
        auto* dialog = new CInkReorderDlg(nullptr);
        dialog->m_bModal = 0;
        OpenModeless(m_pReorderDlg, dialog);
        return 1;
      }
    case 800:
      OpenPrivacyPage();
      ExitXKU(kCloserNothing);
      return 1;
    default:
      return BuildMainWindow(templateId, parent, topic);
  }
}

void CXKUTabDlg::RunCartInstallDialog() {
  DoCallback(CBOpenSession, nullptr, 0, 0);
  m_pCartInstallDlg = new CCartInstallDlg(nullptr);
  m_pCartInstallDlg->DoModal();
  // The dialog ends the session itself; one that never ran has not.
  const bool reported = m_pCartInstallDlg->Reported();
  delete m_pCartInstallDlg;
  m_pCartInstallDlg = nullptr;
  if (!reported) ExitXKU(kCloserCartInstall);
}

bool CXKUTabDlg::EndAlignmentWizard() {
  if (!Live(m_pAlignWizard)) return false;
  m_pAlignWizard->ExitWizard(1);
  return true;
}

void CXKUTabDlg::RunQualityDialog() {
  DoCallback(CBOpenSession, nullptr, 0, 0);
  m_pQualityDlg = new CXKUMediaQualityDlg(nullptr);
  m_pQualityDlg->DoModal();
  delete m_pQualityDlg;
  m_pQualityDlg = nullptr;
}

void CXKUTabDlg::ShowPrinterHelp() {
  const CString file = CString(utility::FolderOfModule("pnqtutil.dll").c_str()) + utility::kHelpFileName;
  CatsWinHelp(nullptr, file, HELP_CONTEXT, 984, m_PortInfo.SerialNumber);
}

void CXKUTabDlg::OpenPrivacyPage() {
  CString page;
  g_XkuProduct.GetSetting("IDO_PRIVACY_SUBURL", page);
  m_PrivacyLink.FollowLink(page, TRUE);
}

int CXKUTabDlg::OpenCatsWizard(int topic) {
  if (Live(m_pCatsWizard)) {
    if (topic == 651) g_XkuSpy.OutputData(CString("CXKUTabDlg::OnUpdate...CatsWizard already open"));
    return 0;
  }
  if (topic == 651) g_XkuSpy.OutputData(CString("CXKUTabDlg::OnUpdate...CatsWizard not already open"));
  if (!CatsSupported()) return 0;
  auto* sheet = new CCatsWizardSheet();
  sheet->NoTabs();
  OpenModeless(m_pCatsWizard, sheet);
  sheet->ShowPageNumber(topic == 651 ? 0 : 1);
  return 1;
}

int CXKUTabDlg::PostInstallWithPreload(UINT templateId, CWnd* parent) {
  m_sPlcSection = g_XkuProduct.GetSetting("IDO_PLC_SECTION_NAME", g_XkuSetting);
  m_sPreloadKey = g_XkuProduct.GetSetting("IDO_PRELOAD_KEY_POSTINSTALLDIALOGS", g_XkuSetting);
  m_sPreloadValue = GetPreloadCustomValue(m_sPreloadKey, m_sPlcSection);
  const CString& value = m_sPreloadValue;
  if (value == "" || value == "1" || value == "Default") {
    if (!IsNetworkPort(m_PortInfo.iPortType)) {
      m_bInstallPathFlag = 1;
      CartChangePathDetermination();
      CGUIInkDisplay display;
      display.SetInkInfo(&m_InkInfo, nullptr);
      m_bPromptInstallAlignment = display.AnyForceAlignSet() || display.AnyOptionalAlignSet() ? 1 : 0;
      if (g_XkuProduct.CompareSetting("IDO_FORCE_CARTVERIFY_ATINSTALL", 1)) m_bPromptCartVerification = 1;
      if (m_bPromptCartVerification) {
        auto* sheet = new CCartVerificationSheet(3, nullptr);
        sheet->m_bSheetInitialized = 0;
        sheet->m_nModal = 1;
        RunVerification(m_pCartWizard, sheet);
      }
    }
    return PostInstallEntry(400, false);
  }
  if (value == "0") return PostInstallEntry(400, true);
  return BuildMainWindow(templateId, parent, 0);
}
