// The printer's user guide (copied from the computer maker's preload or the
// installation media, with its program-group shortcut) and the desktop
// shortcuts of the printer utility program. Each copy and shortcut is best
// effort: the wizard goes on without it.
#include "platform/files/files.h"
#include "ui/util/ShortcutCreation.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/postinstall/ProgramLaunch.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

CString SystemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  return folder;
}
BOOL Exists(const CString& path) {
  CFileFind finder;
  return finder.FindFile(path);
}
// The user guide's own name below the program-files folder: the preload
// file's path, "0", the null text or the missing-key text name none.
bool NamesAGuide(const CString& value) {
  return value != Option("IDO_DEFAULTSTRING") && value != "0" && value != Option("IDO_NULLSTRING");
}

// Copies over an older copy; a first copy that fails for want of the
// guide's folder makes the folder (one level) and tries once more.
void CopyWithFolder(const CString& source, const CString& folder, const CString& destination) {
  if (CopyFileA(source, destination, FALSE)) return;
  CreateDirectoryA(folder, nullptr);
  CopyFileA(source, destination, FALSE);
}

}  // namespace

void CInstallBackendWizardSheet::InstallOwnUserGuide() {
  const CString folder = GetProgramFilesDir() + "\\" + Option("IDO_OWN_USERGUIDE_DIRNAME");
  const CString destination = folder + "\\" + Option("IDO_OWN_USERGUIDE_NAME");
  g_XkuSpy.OutputData(CString("Dest Path for User Guide"));
  g_XkuSpy.OutputData(destination);
  if (Exists(destination)) return;
  const CString value = theCXKUTabDlg ? theCXKUTabDlg->GetPreloadCustomValue(Option("IDO_PRELOAD_USER_GUIDE_KEY_NAME"),
                                                                             Option("IDO_PLC_SECTION_NAME"))
                                      : CString();
  if (!value.IsEmpty()) {
    g_XkuSpy.OutputData(CString("Preload  file found"));
    if (!NamesAGuide(value)) return;
    g_XkuSpy.OutputData(CString("Got correct key in Preload  file"));
    g_XkuSpy.OutputData(value);
    CopyWithFolder(value, folder, destination);
    return;
  }
  // Without media there is nothing to copy from (an empty root would read
  // the current folder).
  if (g_szMediaRootPath[0] == '\0') return;
  const CString source =
      CString(g_szMediaRootPath) + "pubs\\" + g_PostInstall.languageName + "\\" + Option("IDO_OWN_USERGUIDE_NAME");
  g_XkuSpy.OutputData(CString("Install other than preload and source path"));
  g_XkuSpy.OutputData(source);
  CopyWithFolder(source, folder, destination);
}

void CInstallBackendWizardSheet::CreateUserGuideShortcut() {
  char environment[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("ProgramFiles", environment, sizeof environment);
  const CString programFiles = length > 0 && length < sizeof environment ? CString(environment) : GetProgramFilesDir();
  const CString group = Option("IDO_OWN_USERGUIDE_DIRNAME");
  const CString target = programFiles + "\\" + group + "\\" + Option("IDO_OWN_USERGUIDE_NAME");
  g_XkuSpy.OutputData(CString("create program group icon for User Guide)"));
  g_XkuSpy.OutputData(target);
  if (!Exists(target)) return;
  g_XkuSpy.OutputData(CString("User Guide file has been found"));
  ShortcutCreation shortcuts;
  // The program group is made first: a link cannot be saved into a group
  // that is not there yet (an existing one stays).
  shortcuts.CreateShortcut(target, " ", group, " ", 0, false, true, ShortcutCreation::kPrograms);
  shortcuts.CreateShortcut(target, " ", ResourceString(7117), " ", 0, false, false, ShortcutCreation::kPrograms, group);
}

void CInstallBackendWizardSheet::CopyUserGuideToSystemFolder() {
  const CString guide =
      Option(CRegistry::GetOSVer() == CRegistry::OS_WINXP ? "IDO_USERGUIDE_NAME_XP" : "IDO_USERGUIDE_NAME_9X2K");
  const CString destination = SystemFolder() + "\\" + Option("IDO_XKU_EXECUTABLENAME_PATH") + guide;
  if (Exists(destination)) return;
  const CString relative = "pubs\\" + g_PostInstall.languageName + "\\" + guide;
  CString sourceRoot = FindMediaRootOf(relative);
  if (sourceRoot.IsEmpty() && theCXKUTabDlg) {
    sourceRoot =
        theCXKUTabDlg->GetAnyRegKeyValue(Option("IDO_INSTALL_ROOT_DIR"), Option("IDO_INSTALL_ROOT_DIR_KEYNAME"));
    if (!sourceRoot.IsEmpty() && sourceRoot.Right(1) != "\\") sourceRoot += "\\";
  }
  if (!sourceRoot.IsEmpty()) CopyFileA(sourceRoot + relative, destination, FALSE);
}

void CInstallBackendWizardSheet::CreateUtilityShortcut() {
  const CString iconLibrary = Option("IDO_ASSOCIATE_ICON_DLL_NAME");
  const CString base = SystemFolder() + "\\";
  const CString program = Option("IDO_XKU_EXECUTABLENAME");
  CString folder;
  switch (CRegistry::GetOSVer()) {
    case CRegistry::OS_NT4:
      folder = Option("IDO_XKU_EXECUTABLENAME_NT_PATH");
      break;
    case CRegistry::OS_WIN2000:
    case CRegistry::OS_WINXP:
      folder = Option("IDO_XKU_EXECUTABLENAME_WIN2000_PATH");
      break;
    default:
      break;
  }
  ShortcutCreation shortcuts;
  shortcuts.CreateShortcut(base + folder + program, Option("IDO_XKU_EXECUTABLENAME_ARGUMENTS"), ResourceString(6152),
                           base + folder + iconLibrary, 0, true, false, ShortcutCreation::kDesktop);
}

void CInstallBackendWizardSheet::CreateUtilityDesktopIcon() {
  const CString base = SystemFolder() + "\\";
  const CRegistry::OSVersion version = CRegistry::GetOSVer();
  const CString folder = version == CRegistry::OS_WIN2000 || version == CRegistry::OS_WINXP
                             ? Option("IDO_XKU_EXECUTABLENAME_WIN2000_PATH")
                             : CString();
  ShortcutCreation shortcuts;
  shortcuts.CreateShortcut(base + folder + Option("IDO_XKU_EXECUTABLENAME"),
                           Option("IDO_DESKTOPICON_EXECUTABLENAME_ARGUMENTS"), ResourceString(6152),
                           base + folder + Option("IDO_XKU_RESDLL"), 1, true, false, ShortcutCreation::kDesktop);
}
