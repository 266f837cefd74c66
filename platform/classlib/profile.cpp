// The application's profile: registry values below the key SetRegistryKey
// named, or an INI file.
#include "platform/classlib/classlib.h"

#include "platform/registry/registry.h"

#include <cstring>

namespace {

// Stores an application's settings in one of two places, chosen anew at each call: the registry
// when m_pszRegistryKey is set, otherwise an INI file. SetRegistryKey fixes the names from which
// sectionKey builds the registry path, and iniFile picks the file name for the other case. Reads
// answer the caller's default when the registry value is absent or of another type, and writes
// report success as a BOOL. A ScopedKey holds the opened key, so that each early return closes it.
class ScopedKey {
 public:
  ScopedKey() = default;
  ~ScopedKey() {
    if (key) ::RegCloseKey(key);
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  HKEY key = nullptr;
};

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR key) {
  registryKey_ = key ? key : "";
  // The public pointer refers to the text held in registryKey_, so that member must be assigned
  // first. A null or empty key gives a null pointer, which selects the INI file.
  m_pszRegistryKey = registryKey_.IsEmpty() ? nullptr : registryKey_.GetString();
  // The application's name becomes the last level above the sections: key Maker\Photo and
  // application Editor give Software\Maker\Photo\Editor\<section>.
  profileName_ = m_pszAppName ? m_pszAppName : "";
  m_pszProfileName = profileName_;
}

void CWinApp::SetRegistryKey(UINT keyId) {
  CString key;
  key.LoadString(keyId);
  SetRegistryKey(key);
}

namespace {

// The section's key: HKCU\Software\<registry key>\<profile>\<section>.
// `create` also opens it for writing.
LONG sectionKey(LPCSTR registryKey, LPCSTR profile, LPCSTR section, bool create, ScopedKey& out,
                REGSAM access = KEY_READ) {
  CString path;
  path.Format("Software\\%s\\%s\\%s", registryKey, profile ? profile : "", section ? section : "");
  // Creating also opens a key that exists already and adds missing levels of the path; `access`
  // plays no part here. A plain open creates nothing, so reading a missing section leaves no empty
  // key behind.
  if (create)
    return ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &out.key, nullptr);
  return ::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, access, &out.key);
}

CString iniFile(LPCSTR profileName, LPCSTR appName) {
  // A profile name is used as it stands, path included. Without one, application Editor gives
  // Editor.INI.
  if (profileName) return CString(profileName);
  return CString(appName ? appName : "") + ".INI";
}

}  // namespace

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  if (!m_pszRegistryKey)
    return ::GetPrivateProfileIntA(section, entry, defaultValue, iniFile(m_pszProfileName, m_pszAppName));
  ScopedKey key;
  if (sectionKey(m_pszRegistryKey, m_pszProfileName, section, false, key) != ERROR_SUCCESS)
    return static_cast<UINT>(defaultValue);
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  // A text under this name, or data of another size, counts as missing and yields the default.
  if (::RegQueryValueExA(key.key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value)
    return static_cast<UINT>(defaultValue);
  // A negative number comes back as its unsigned bits: -150 is 0xFFFFFF6A, and a cast to int
  // restores it.
  return value;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  const CString fallback(defaultValue ? defaultValue : "");
  if (!m_pszRegistryKey) {
    char text[4096];
    ::GetPrivateProfileStringA(section, entry, fallback, text, sizeof text, iniFile(m_pszProfileName, m_pszAppName));
    return CString(text);
  }
  ScopedKey key;
  if (sectionKey(m_pszRegistryKey, m_pszProfileName, section, false, key) != ERROR_SUCCESS) return fallback;
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer this call only reports the type and the size in bytes, which then sizes the
  // buffer for the second call.
  if (::RegQueryValueExA(key.key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return fallback;
  CString text;
  LPSTR buffer = text.GetBuffer(static_cast<int>(size));
  if (::RegQueryValueExA(key.key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
    text.ReleaseBuffer(0);
    return fallback;
  }
  // The stored text may lack its NUL: the size read bounds it.
  text.ReleaseBuffer(size && buffer[size - 1] == '\0' ? -1 : static_cast<int>(size));
  return text;
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  if (!m_pszRegistryKey) {
    CString text;
    text.Format("%d", value);
    return ::WritePrivateProfileStringA(section, entry, text, iniFile(m_pszProfileName, m_pszAppName));
  }
  ScopedKey key;
  if (sectionKey(m_pszRegistryKey, m_pszProfileName, section, true, key) != ERROR_SUCCESS) return FALSE;
  const DWORD number = static_cast<DWORD>(value);
  return ::RegSetValueExA(key.key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
         ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  if (!m_pszRegistryKey)
    return ::WritePrivateProfileStringA(section, entry, value, iniFile(m_pszProfileName, m_pszAppName));
  // Without an entry the whole section goes. A section that does not exist counts as removed.
  if (!entry) {
    CString path;
    path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName ? m_pszProfileName : "", section);
    const LONG result = ::RegDeleteKeyA(HKEY_CURRENT_USER, path);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
  }
  ScopedKey key;
  // The key is created only when there is a value to store. A removal opens an existing key and
  // must ask for write access itself, as the default is KEY_READ.
  if (sectionKey(m_pszRegistryKey, m_pszProfileName, section, value != nullptr, key, KEY_READ | KEY_WRITE) !=
      ERROR_SUCCESS)
    return value == nullptr;  // nothing to remove
  if (!value) {
    const LONG result = ::RegDeleteValueA(key.key, entry);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
  }
  // The size includes the terminating NUL: C:\a.jpg has 8 characters and is stored as 9 bytes.
  return ::RegSetValueExA(key.key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}
