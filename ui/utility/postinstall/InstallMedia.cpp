// Finding the installation media on the local drives and what each
// additional application of the edition has there or in the computer
// maker's preload file.
#include "platform/files/files.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

// Walks a drive list ("C:\<NUL>D:\<NUL><NUL>") of `length` characters:
// each entry but A: and B: is searched for `fileName`. Answers the root of
// the first drive that holds it, or an empty text.
CString WalkDrives(const char* list, std::size_t length, const CString& fileName) {
  for (std::size_t offset = 0; offset < length && list[offset] != '\0';) {
    const std::size_t size = std::strlen(list + offset);
    const CString entry(list + offset);
    if (entry.CompareNoCase("A:\\") != 0 && entry.CompareNoCase("B:\\") != 0 &&
        CInstallBackendWizardSheet::SearchDirectory(fileName, entry))
      return entry;
    offset += size + 1;
  }
  return {};
}

// The root of the first drive that holds `name`, or an empty text.
CString DriveHolding(const CString& name) {
  const DWORD size = GetLogicalDriveStringsA(0, nullptr);
  if (size == 0) return {};
  std::vector<char> list(size + 10, '\0');
  const DWORD length = GetLogicalDriveStringsA(size, list.data());
  if (length == 0 || length > size) return {};
  return WalkDrives(list.data(), length, name);
}

// The media root names the media only once they were found: a drive that
// was merely walked would make the whole drive count as the media, whose
// programs the wizard may start.
int SetMediaRoot(const CString& root) {
  std::strncpy(g_szMediaRootPath, root, MAX_PATH - 1);
  g_szMediaRootPath[MAX_PATH - 1] = '\0';
  return root.IsEmpty() ? 0 : 1;
}

}  // namespace

BOOL CInstallBackendWizardSheet::SearchDirectory(CString name, CString folder) {
  g_XkuSpy.OutputData(CString("CInstallBackendWizardSheet::SearchDirectory()"));
  g_XkuSpy.OutputData(name);
  g_XkuSpy.OutputData(folder);
  const CString path = folder + name;
  g_XkuSpy.OutputData(path);
  // A path longer than the system's limit names nothing.
  if (path.GetLength() > static_cast<int>(MAX_PATH) - 1 || path.IsEmpty()) return FALSE;
  CFileFind finder;
  const BOOL found = finder.FindFile(path);
  if (!found) {
    g_XkuSpy.OutputData(CString("FindFile()...GetLastError()"));
    g_XkuSpy.OutputData(static_cast<DWORD>(GetLastError()));
  }
  finder.Close();
  g_XkuSpy.OutputData(CString("FindFile() return code"));
  g_XkuSpy.OutputData(static_cast<int>(found));
  return found;
}

int CInstallBackendWizardSheet::FindInstallMedia(CString fileName) { return SetMediaRoot(DriveHolding(fileName)); }

int CInstallBackendWizardSheet::FindInstallMediaFixedBuffer(CString fileName) {
  char list[105] = {};
  const DWORD length = GetLogicalDriveStringsA(sizeof list, list);
  if (length == 0 || length >= sizeof list) return SetMediaRoot(CString());
  return SetMediaRoot(WalkDrives(list, length, fileName));
}

CString CInstallBackendWizardSheet::FindMediaRootOf(CString name) {
  // Another file's drive is not the installation media: the media root
  // stays as the media search left it.
  return DriveHolding(name);
}

int CInstallBackendWizardSheet::CheckPreloadedApplication(CString keyName, CString installerFolder) {
  const CString missing = Option("IDO_DEFAULTSTRING");
  PostInstallState& state = g_PostInstall;
  state.preloadedResult = FALSE;
  state.languageFolderResult = FALSE;
  const CString baseFolder = CString(g_szMediaRootPath) + installerFolder;
  CString folderName = state.languageName;
  // The applications by key name, application 2 first.
  static const int order[] = {2, 1, 3, 4, 5};
  for (int n : order) {
    if (keyName != Option(postinstall::SlotName("IDO_APP", n, "KEYNAME"))) continue;
    if (n == 2 && Option("IDO_BUNDLED_APP2_DIRNAME") == "OCR" && IsOne("IDO_USE_BUNDLED_APP2_DIRECTORY_FOR_CHINESE") &&
        (state.languageName.CompareNoCase(ResourceString(10019)) == 0 ||
         state.languageName.CompareNoCase(ResourceString(10020)) == 0))
      folderName = ResourceString(10045);
    // Without media there is no language folder (an empty root would
    // search the current folder).
    state.languageFolderResult = g_szMediaRootPath[0] != '\0' && SearchDirectory(folderName, baseFolder);
    state.languageFolder[n] = state.languageFolderResult;
    break;
  }
  CString section;
  g_XkuProduct.GetSetting("IDO_SECTIONNAME", section);
  const CString value = theCXKUTabDlg ? theCXKUTabDlg->GetPreloadCustomValue(keyName, section) : CString();
  if (!value.IsEmpty() && value != missing) {
    if (!state.languageFolderResult) state.preloadedResult = TRUE;
    state.preloadedAppPath = value;
    return 1;
  }
  return state.languageFolderResult ? 1 : 0;
}

void CInstallBackendWizardSheet::FindApplications(BOOL mediaFound) {
  PostInstallState& state = g_PostInstall;
  BOOL onMedia[kApplicationCount + 1] = {};
  BOOL preloaded[kApplicationCount + 1] = {};
  for (int n = 1; n <= kApplicationCount; ++n) {
    if (!IsOne(postinstall::SlotName("IDO_APP", n, ""))) continue;
    const CString keyName = Option(postinstall::SlotName("IDO_APP", n, "KEYNAME"));
    const CString installerFolder = Option(postinstall::SlotName("IDO_BUNDLED_APP", n, "_PATH"));
    const CString marker = Option(postinstall::SlotName("IDO_BUNDLED_APP", n, "_DIRNAME"));
    CheckPreloadedApplication(keyName, installerFolder);
    preloaded[n] = state.preloadedResult;
    if (n == 1 && preloaded[1]) state.app1Preloaded = TRUE;
    onMedia[n] = mediaFound ? SearchDirectory(marker, g_szMediaRootPath) : FALSE;
    g_XkuSpy.OutputData(postinstall::SlotName("App", n, "onCD"));
    g_XkuSpy.OutputData(static_cast<int>(onMedia[n]));
  }
  for (int n = 1; n <= kApplicationCount; ++n) {
    if (onMedia[n]) state.appsOnMedia = TRUE;
    if (preloaded[n]) state.preloadedApps = TRUE;
    if (onMedia[n] || preloaded[n]) state.appAvailable[n] = TRUE;
  }
  const CString japanese = ResourceString(10007);
  const CString korean = ResourceString(10056);
  const CString& language = state.languageName;
  for (int n = 1; n <= kApplicationCount; ++n) {
    BOOL& skip = state.skip[n];
    if (!onMedia[n] && !preloaded[n]) skip = TRUE;
    else if (n == 5) skip = preloaded[5] || state.languageFolder[5];
    else if (IsZero(postinstall::SlotName("IDO_APP", n, "_JAPANESE")) && language == japanese) skip = TRUE;
    else if (n == 2 && IsZero("IDO_APP2_KOREAN") && language == korean) skip = TRUE;
    else if (IsOne(postinstall::SlotName("IDO_APP", n, "_COMBO_SHOW_ALL_TIME")))
      skip = n == 1 ? preloaded[1] && (IsZero("IDO_BUNDLED_APPS_DIALOGS_FOR_PRELOAD") || IsOne("IDO_FOURINONE"))
                    : preloaded[n];
    else skip = state.languageFolder[n] || preloaded[n];
  }
  g_XkuSpy.OutputData(CString("app1Skip, app2Skip, app3Skip, app4Skip, app5Skip (#1)"));
  for (int n = 1; n <= kApplicationCount; ++n) g_XkuSpy.OutputData(static_cast<int>(state.skip[n]));
  if (state.skip[1] && state.skip[2] && state.skip[3] && state.skip[4]) state.appsSkipped = TRUE;
  if (theCXKUTabDlg && !theCXKUTabDlg->m_bShowPostInstallDialogs) state.appsSkipped = TRUE;
}
