#include "ui/util/ShortcutCreation.h"

#include "platform/files/files.h"
#include "platform/registry/registry.h"
#include "platform/shell/shell.h"

#include <cstring>

namespace {

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

struct FolderKind {
  const char* userValue;
  const char* machineValue;
  const char* fallback;  // after the Windows directory
};
constexpr FolderKind kKinds[] = {
    {"Desktop", "Common Desktop", "\\All Users\\Desktop"},
    {"Programs", "Common Programs", "\\All Users\\Start Menu\\Programs"},
    {"Start Menu", "Common Start Menu", "\\All Users\\Start Menu"},
};

// Releases a COM interface at the end of its scope.
template <class Interface>
struct Held {
  Interface* pointer = nullptr;
  ~Held() {
    if (pointer) pointer->Release();
  }
  void** out() { return reinterpret_cast<void**>(&pointer); }
};

// Balances a successful CoInitialize.
struct ComScope {
  HRESULT result = CoInitialize(nullptr);
  ~ComScope() {
    if (SUCCEEDED(result)) CoUninitialize();
  }
};

}  // namespace

HRESULT ShortcutCreation::CreateShortcut(CString target, CString arguments, CString name, CString iconFile,
                                         int iconIndex, bool setIcon, bool makeFolder, int folderKind) {
  return create(target, arguments, name, iconFile, iconIndex, setIcon, makeFolder, folderKind, nullptr);
}

HRESULT ShortcutCreation::CreateShortcut(CString target, CString arguments, CString name, CString iconFile,
                                         int iconIndex, bool setIcon, bool makeFolder, int folderKind,
                                         CString subFolder) {
  return create(target, arguments, name, iconFile, iconIndex, setIcon, makeFolder, folderKind, &subFolder);
}

HRESULT ShortcutCreation::create(const CString& target, const CString& arguments, const CString& name,
                                 const CString& iconFile, int iconIndex, bool setIcon, bool makeFolder, int folderKind,
                                 const CString* subFolder) {
  // The program's folder: the target without its last backslash and name.
  const std::string targetPath = target.str();
  const std::size_t slash = targetPath.rfind('\\');
  m_strWorkingDirectory = slash == std::string::npos ? "" : targetPath.substr(0, slash).c_str();

  ComScope com;
  if (FAILED(com.result)) return 0;
  // An unknown kind would make the link relative to the current drive's root.
  if (!findFolder(folderKind)) return E_INVALIDARG;
  m_strFolder = m_szFolder;
  m_strFolder += "\\";
  if (subFolder) {
    m_strFolder += *subFolder;
    m_strFolder += "\\";
  }
  m_strLinkPath = m_strFolder + name;
  if (makeFolder) {
    m_hResult = CreateDirectoryA(m_strLinkPath, nullptr) ? 0 : -1;
    return m_hResult;
  }
  m_hResult = makeLink(target, arguments, iconFile, iconIndex, setIcon);
  return m_hResult;
}

bool ShortcutCreation::findFolder(int folderKind) {
  if (folderKind < kDesktop || folderKind > kStartMenu) return false;
  const FolderKind& kind = kKinds[folderKind - 1];
  m_szFolder[0] = '\0';
  const CRegistry::OSVersion platform = CRegistry::GetOSPlatform();
  // On the 9x line the user's own folder; on NT the common one, which also
  // wins after a failed lookup; last the folder below the Windows directory.
  if (m_bLookupFailed || platform == CRegistry::OS_PLATFORM_9X)
    if (!readShellFolder(HKEY_CURRENT_USER, kind.userValue)) m_bLookupFailed = TRUE;
  if (m_bLookupFailed || platform == CRegistry::OS_PLATFORM_NT) {
    m_bLookupFailed = FALSE;
    if (!readShellFolder(HKEY_LOCAL_MACHINE, kind.machineValue)) m_bLookupFailed = TRUE;
  }
  if (m_szFolder[0] == '\0') {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    std::string folder = windows;
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    folder += kind.fallback;
    const std::size_t length = std::min<std::size_t>(folder.size(), MAX_PATH - 1);
    folder.copy(m_szFolder, length);
    m_szFolder[length] = '\0';
  }
  return true;
}

bool ShortcutCreation::readShellFolder(HKEY root, const char* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, kShellFolders, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  char folder[MAX_PATH] = {};
  DWORD size = sizeof folder - 1;  // room for a terminator the value may lack
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(folder), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  std::memcpy(m_szFolder, folder, sizeof folder);
  return true;
}

HRESULT ShortcutCreation::makeLink(const CString& target, const CString& arguments, const CString& iconFile,
                                   int iconIndex, bool setIcon) {
  Held<IShellLinkA> link;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.out());
  if (FAILED(result)) return result;
  link.pointer->SetPath(target);
  link.pointer->SetArguments(arguments);
  link.pointer->SetWorkingDirectory(m_strWorkingDirectory);
  if (setIcon) link.pointer->SetIconLocation(iconFile, iconIndex);
  Held<IPersistFile> file;
  result = link.pointer->QueryInterface(IID_IPersistFile, file.out());
  if (FAILED(result)) return result;
  CString lower = m_strLinkPath;
  lower.MakeLower();
  if (lower.Find(".lnk") < 0) m_strLinkPath += ".lnk";
  // The shell takes file names in UTF-16: converted from the ANSI page.
  WCHAR wide[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, m_strLinkPath, -1, wide, MAX_PATH))
    return HRESULT_FROM_WIN32(GetLastError());
  return file.pointer->Save(wide, TRUE);
}
