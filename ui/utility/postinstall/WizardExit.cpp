// The end of the post-install wizard: the session with the printer is
// closed, the desktop icons are placed and the center application or the
// launch pad is started as the pages or the computer maker's preload
// answers say, and the registration reminders learn the install date.
#include "ui/util/ShortcutCreation.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/ProgramLaunch.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

// Writes or deletes the install date of a reminder by its stored answer.
void RecordReminder(LPCSTR reminderOption, LPCSTR timeOption) {
  // Without the utility window there is neither a printer name nor access to the printer's values,
  // so nothing is recorded.
  CXKUTabDlg* window = theCXKUTabDlg;
  if (!window) return;
  const CString printer = window->m_sPrinterName;
  const DWORD answer = window->GetPrinterRegValue(Option(reminderOption), printer);
  // Only a stored answer of 0 counts as declined and removes the date; any other number writes the
  // system date, over an older one if there is one.
  if (answer == 0) window->DeletePrinterRegValue(Option(timeOption), printer);
  else window->SetSystemDateValue(Option(timeOption), printer);
}

}  // namespace

// Permission is the default: no utility window, an empty value, the missing-key text and "1" all
// allow. Any other text declines, so "0" does, and so would "yes" or "01", because the value is
// compared as text and not as a number.
BOOL CInstallBackendWizardSheet::PreloadAllows(LPCSTR keyOption) {
  if (!theCXKUTabDlg) return TRUE;
  const CString value = theCXKUTabDlg->GetPreloadCustomValue(Option(keyOption), Option("IDO_PLC_SECTION_NAME"));
  return value.IsEmpty() || value == Option("IDO_DEFAULTSTRING") || value == "1";
}

// Leaves the wizard by one of two roads. From the closing page (bLastPage) the page's boxes decide
// through bPlaceIcon and bLaunchApp; on an early exit both are only logged and the preload answers
// decide instead. Icons and programs need the center or the launch pad to be installed, while the
// reminders, the mutex and the end of the session do not.
void CInstallBackendWizardSheet::ExitInstallBackendWizard(BOOL bPlaceIcon, BOOL bLaunchApp, BOOL bLastPage) {
  g_XkuSpy.OutputData(CString("CInstallBackendWizardSheet::ExitInstallBackendWizard()"));
  CString line;
  line.Format("bPlaceIcon:%d", bPlaceIcon);
  g_XkuSpy.OutputData(line);
  line.Format("bLaunchApp:%d", bLaunchApp);
  g_XkuSpy.OutputData(line);
  line.Format("bLastPage:%d", bLastPage);
  g_XkuSpy.OutputData(line);
  if (theCXKUTabDlg) theCXKUTabDlg->DoCallback(CBCloseSession, nullptr, 0, 0);
  // A modal sheet has to be ended with EndDialog so that its message loop returns; a modeless one
  // is destroyed directly. Members are still used further down, so the end of the window must not
  // delete the sheet object.
  if (m_hWnd) {
    if (m_nModal) ::EndDialog(m_hWnd, 0);
    else DestroyWindow();
  }

  const bool launchPadOption = IsOne("IDO_SUPPORT_LAUNCHPAD");
  // The first icon key applies only when both options read as zero. With IDO_AIO_FAMILY at 1, for
  // example, the answer is taken from the second key.
  const LPCSTR iconKey = IsZero("IDO_SUPPORT_LAUNCHPAD") && IsZero("IDO_AIO_FAMILY") ? "IDO_PRELOAD_KEY_DESKTOPICON1"
                                                                                     : "IDO_PRELOAD_KEY_DESKTOPICON2";
  const BOOL iconsAllowed = PreloadAllows(iconKey);
  const BOOL searchAllowed = PreloadAllows("IDO_PRELOAD_KEY_LAUNCHAIO_APPSEARCH");
  const BOOL launchPad = IsLaunchPadInstalled();
  const BOOL center = IsCenterInstalled();
  const bool appSearch = IsOne("IDO_LAUNCH_QCTR_APPSEARCH");
  const CString searchParameter = Option("IDO_QCTR_APPSEARCH_PARAM");

  if (bLastPage && (center || launchPad)) {
    if (bPlaceIcon) PlaceDesktopIcons(center, launchPad);
    if (center) {
      // In an edition with the application search the launch box has no say: the center starts
      // even with the box cleared, unless the preload declines the search. This is the one start
      // here that passes TRUE as its last argument.
      if (appSearch && searchAllowed) postinstall::StartProgram(GetCenterPath(), searchParameter, TRUE);
      else if (!appSearch && bLaunchApp) postinstall::StartProgram(GetCenterPath(), CString(), FALSE);
    }
    if (launchPad && bLaunchApp && launchPadOption) postinstall::StartProgram(GetLaunchPadPath(), CString(), FALSE);
  }
  if (!bLastPage && (center || launchPad)) {
    if (iconsAllowed) PlaceDesktopIcons(center, launchPad);
    if (center) {
      if (appSearch) {
        // A declined search starts nothing; it does not fall back to the plain start, whose own
        // preload key is asked only in editions without the search.
        if (searchAllowed) postinstall::StartProgram(GetCenterPath(), searchParameter, FALSE);
      } else if (PreloadAllows("IDO_PRELOAD_KEY_LAUNCHAIO")) {
        postinstall::StartProgram(GetCenterPath(), CString(), FALSE);
      }
    }
    if (launchPad && launchPadOption && PreloadAllows("IDO_PRELOAD_KEY_LAUNCHTHELAUNCHPAD"))
      postinstall::StartProgram(GetLaunchPadPath(), CString(), FALSE);
  }
  // Kept apart from the block above because the reminders are recorded even when neither program
  // is installed.
  if (!bLastPage) {
    RecordReminder("IDO_SHOWREGISTRATIONREMINDER_KEYNAME", "IDO_REGISTRATIONINSTALLTIME_KEYNAME");
    if (IsOne("IDO_CATS_GUI_SUPPORTED")) {
      RecordReminder("IDO_SHOWCATSREMINDER_KEYNAME", "IDO_CATSINSTALLTIME_KEYNAME");
      m_DataRetriever.SetParticipationLevel(0);
    }
  }
  // Must come before ExitXKU, after which the sheet may be gone. Clearing the handle keeps later
  // code from closing it a second time.
  if (m_hInstallMutex) {
    g_XkuSpy.OutputData(CString("Closing the Mutex"));
    CloseHandle(m_hInstallMutex);
    m_hInstallMutex = nullptr;
  }
  // May delete this sheet: nothing of it is used after the call.
  if (theCXKUTabDlg) theCXKUTabDlg->ExitXKU(kCloserPostInstall);
}

BOOL CInstallBackendWizardSheet::FileExists(CString path) {
  CFileFind finder;
  // An empty path counts as not found without a search being made.
  const BOOL found = !path.IsEmpty() && finder.FindFile(path);
  g_XkuSpy.OutputData(CString("FindFile() return code"));
  g_XkuSpy.OutputData(static_cast<int>(found));
  if (!found) {
    g_XkuSpy.OutputData(CString("FindFile()...GetLastError()"));
    g_XkuSpy.OutputData(static_cast<DWORD>(GetLastError()));
  }
  return found;
}

BOOL CInstallBackendWizardSheet::IsCenterInstalled() {
  g_XkuSpy.OutputData(CString("Verifying AIO existence"));
  const CString path = GetCenterPath();
  g_XkuSpy.OutputData(path);
  return FileExists(path);
}

BOOL CInstallBackendWizardSheet::IsLaunchPadInstalled() {
  g_XkuSpy.OutputData(CString("Verifying Launchpad existence"));
  const CString path = GetLaunchPadPath();
  g_XkuSpy.OutputData(path);
  return FileExists(path);
}

CString CInstallBackendWizardSheet::GetProgramFilesDir() { return postinstall::ProgramFilesFolder(); }

CString CInstallBackendWizardSheet::GetCenterPath() {
  // The program-files folder is used without a closing backslash, so the path option must bring
  // one at each end: "C:\Program Files" + "\Center\" + "center.exe". The launch pad's path follows
  // the same rule.
  return GetProgramFilesDir() + Option("IDO_AIO_EXECUTABLENAME_PATH") + Option("IDO_AIO_EXE");
}

CString CInstallBackendWizardSheet::GetLaunchPadPath() {
  return GetProgramFilesDir() + Option("IDO_LAUNCHPAD_EXECUTABLENAME_PATH") + Option("IDO_LAUNCHPAD_EXE");
}

// Places at most one icon, chosen by edition. A launch pad edition gets the launch pad's icon or
// none, even if the center is installed; otherwise the center's family gets the center's icon if
// it is installed; the remaining editions get the utility's shortcut, whatever the two arguments
// say.
void CInstallBackendWizardSheet::PlaceDesktopIcons(BOOL center, BOOL launchPad) {
  ShortcutCreation shortcuts;
  if (!IsOne("IDO_SUPPORT_LAUNCHPAD")) {
    if (!IsOne("IDO_AIO_FAMILY")) {
      CreateUtilityShortcut();
    } else if (center) {
      g_XkuSpy.OutputData(CString("create desktop icon (aio center)"));
      g_XkuSpy.OutputData(GetCenterPath());
      shortcuts.CreateShortcut(GetCenterPath(), " ", ResourceString(8063), " ", 0, false, false,
                               ShortcutCreation::kDesktop);
    }
  } else if (launchPad) {
    g_XkuSpy.OutputData(CString("create desktop icon (launch pad)"));
    g_XkuSpy.OutputData(GetLaunchPadPath());
    shortcuts.CreateShortcut(GetLaunchPadPath(), " ", ResourceString(8106), " ", 0, false, false,
                             ShortcutCreation::kDesktop);
  }
}

// Returns -1 when nothing was started, because the line is null or SplitProgramLine refuses it;
// otherwise the result of Launch. The tests expect 1 for a program that ran to its end within the
// wait, and 0 when the wait was cut short by its bound or a cancel.
int CInstallBackendWizardSheet::LaunchProgram(const char* commandLine, BOOL wait) {
  g_XkuSpy.OutputData(CString("Launch Program()"));
  g_XkuSpy.OutputData(CString(commandLine ? commandLine : ""));
  util::ProductProgram command;
  if (!commandLine || !postinstall::SplitProgramLine(commandLine, command)) {
    g_XkuSpy.OutputData(CString("CreateProcess() Return Code"));
    g_XkuSpy.OutputData(0);
    return -1;
  }
  return postinstall::Launch(command, wait != FALSE);
}

int CInstallBackendWizardSheet::LaunchProgramFile(CString commandLine, BOOL wait) {
  g_XkuSpy.OutputData(CString("launch program file exe"));
  g_XkuSpy.OutputData(commandLine);
  return LaunchProgram(commandLine, wait);
}

// Returns without waiting for the program to end.
int CInstallBackendWizardSheet::LaunchApplication(CString commandLine) { return LaunchProgramFile(commandLine, FALSE); }
