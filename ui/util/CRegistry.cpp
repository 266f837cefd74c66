/*
 * Turns a short subkey into a root and a path, opens or creates that key, and runs the value,
 * enumeration and hive calls on the one handle held. Create and Open both close the old key, let
 * SelectKey settle m_hRootKey and m_strSubkey, and may then move the root to HKEY_CURRENT_USER
 * under the same path. The value calls pass through RequireOpen and Check, which record the Win32
 * result and throw a failure. m_bUserCopy links the two halves: it is set when a key is opened and
 * lets Read look in the machine's key for a missing value.
 */
#include "ui/util/CRegistry.h"

#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/SharedConstants.h"

#include <cstring>

namespace {

bool isMachineKey(HKEY root) { return root == HKEY_LOCAL_MACHINE; }

// Access that asks for more than reading.
bool wantsWrite(DWORD access) { return (access & ~KEY_READ) != 0; }

}  // namespace

CRegistry::CRegistry() = default;

// A constructor cannot hand back Open's FALSE, so a caller learns of a failure from GetLastError.
// Virtual calls made here reach this class's own Open and Close, not those of a derived class.
CRegistry::CRegistry(HKEY root, LPCSTR subkey, DWORD options, DWORD access) { Open(root, subkey, options, access); }

// A copy keeps the selection but not the open key, so that no key is
// closed twice.
CRegistry::CRegistry(const CRegistry& other)
    : m_lLastResult(other.m_lLastResult),
      m_strSettingsRoot(other.m_strSettingsRoot),
      m_strFriendlyName(other.m_strFriendlyName),
      m_strSubkey(other.m_strSubkey),
      m_hRootKey(other.m_hRootKey),
      m_dwMode(other.m_dwMode) {}

CRegistry& CRegistry::operator=(const CRegistry& other) {
  // Without this test an object assigned to itself would close its own key.
  if (this == &other) return *this;
  // Close has to come first: it overwrites m_lLastResult, which the next line takes from the other
  // object. It also clears m_bUserCopy, which belongs to the open key and is not copied.
  Close();
  m_lLastResult = other.m_lLastResult;
  m_strSettingsRoot = other.m_strSettingsRoot;
  m_strFriendlyName = other.m_strFriendlyName;
  m_strSubkey = other.m_strSubkey;
  m_hRootKey = other.m_hRootKey;
  m_dwMode = other.m_dwMode;
  return *this;
}

CRegistry::~CRegistry() { Close(); }

CString CRegistry::PrinterKeyName(const CString& printerName) {
  CString name = printerName;
  // A name without backslashes comes back unchanged, so mapping a name twice does no harm.
  name.Replace('\\', ',');
  return name;
}

CRegistry::OSVersion CRegistry::GetOSVer() {
  OSVERSIONINFOA info{};
  // GetVersionExA fails unless the structure's size is filled in beforehand.
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return OS_UNKNOWN;
  switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      return OS_WIN32S;
    case VER_PLATFORM_WIN32_WINDOWS:
      if (info.dwMinorVersion == 0) return OS_WIN95;
      if (info.dwMinorVersion == 10) return OS_WIN98;
      return OS_WINME;
    case VER_PLATFORM_WIN32_NT:
      // Version 5.0 is Windows 2000; everything above it, such as 5.1 or 6.0, is told as OS_WINXP,
      // so that value means XP or newer.
      if (info.dwMajorVersion <= 4) return OS_NT4;
      if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) return OS_WIN2000;
      return OS_WINXP;
    default:
      return OS_WINXP;
  }
}

CRegistry::OSVersion CRegistry::GetOSPlatform() {
  switch (GetOSVer()) {
    case OS_WIN32S:
    case OS_WIN95:
    case OS_WIN98:
    case OS_WINME:
      return OS_PLATFORM_9X;
    // OS_UNKNOWN ends here too: when the version cannot be read, the system is treated as NT.
    default:
      return OS_PLATFORM_NT;
  }
}

// A given root ends the choice at once, with the subkey taken as the full path. With a null root
// the machine's root is set before the helpers run, because SetWinNTKey may replace it with the
// user's.
void CRegistry::SelectKey(HKEY root, LPCSTR subkey) {
  m_strSubkey = subkey ? subkey : "";
  m_hRootKey = root;
  if (root) return;
  m_hRootKey = HKEY_LOCAL_MACHINE;
  if (m_dwMode == MODE_PRODUCT) {
    GetAIOKey(subkey);
  } else if (m_dwMode == MODE_PRINTER) {
    GetOSKey(subkey);
  }
  // Other modes make no selection: the subkey below the machine's root.
}

void CRegistry::GetAIOKey(LPCSTR subkey) {
  QzvProduct product;
  CString ident;
  CString model;
  product.GetSetting("IDO_OEM_INKJET_IDENT", ident);
  product.GetSetting("IDO_MODEL", model);
  // With the identity "SOFTWARE\Nuvela", the model "K470" and the subkey "AIO" this gives
  // "SOFTWARE\Nuvela\K470\AIO".
  m_strSubkey = ident + "\\" + model + "\\" + (subkey ? subkey : "");
}

void CRegistry::GetOSKey(LPCSTR subkey) {
  if (GetOSPlatform() == OS_PLATFORM_9X) {
    SetWin9xKey(subkey);
  } else {
    SetWinNTKey(subkey);
  }
}

void CRegistry::SetWin9xKey(LPCSTR subkey) {
  const CString name = subkey ? subkey : "";
  // The driver's own data sits beside the GUI level, not below it.
  if (name == "PrinterDriverData") {
    m_strSubkey = g_strPrintersKey9x + m_strFriendlyName + "\\" + name;
  } else {
    m_strSubkey = g_strPrintersKey9x + m_strFriendlyName + g_strGuiSubkey + name;
  }
}

void CRegistry::SetWinNTKey(LPCSTR subkey) {
  const CString name = subkey ? subkey : "";
  // The edition's settings root does not change while the object lives;
  // looking it up may load the configuration library, so it is done once.
  if (m_strSettingsRoot.IsEmpty()) {
    QzvProduct product;
    CString ident;
    product.GetSetting("IDO_OEM_INKJET_IDENT", ident);
    m_strSettingsRoot = ident + "\\IJPrtSettings\\";
  }
  // Create and Open have already closed the key before they select, so here this only sets
  // m_lLastResult.
  Close();
  // The spooler keeps the name the printer was installed under; its
  // settings stay under that name when the printer is renamed.
  CString original;
  HKEY printer = nullptr;
  const CString printerKey = g_strPrintersKey + m_strFriendlyName + g_strPrinterDriverData;
  bool found = RegOpenKeyExA(HKEY_LOCAL_MACHINE, printerKey, 0, KEY_READ, &printer) == ERROR_SUCCESS;
  if (found) {
    // The buffer is one byte longer than the size offered to the query, so the text ends in a zero
    // even when the stored value has none.
    char text[257] = {};
    DWORD size = 256;
    found = RegQueryValueExA(printer, "OriginalFriendlyName", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ==
            ERROR_SUCCESS;
    RegCloseKey(printer);
    // The original name may be a connection such as "\\host\Desk", so it is mapped just as
    // SetFriendlyName maps the current one.
    if (found) original = PrinterKeyName(CString(text, static_cast<int>(strnlen(text, size))));
  }
  // Both the spooler's key and its OriginalFriendlyName value are needed for the machine's path.
  // When either is absent the user's root is taken, and there "PrinterDriverData" sits below the
  // GUI level like any other name.
  if (found) {
    m_hRootKey = HKEY_LOCAL_MACHINE;
    m_strSubkey = name == "PrinterDriverData" ? m_strSettingsRoot + original + "\\" + name
                                              : m_strSettingsRoot + original + g_strGuiSubkey + name;
  } else {
    m_hRootKey = HKEY_CURRENT_USER;
    m_strSubkey = g_strUserPrintersKey + m_strFriendlyName + g_strGuiSubkey + name;
  }
}

// Leaves a key open or throws. The handle is stored only after Check has let the result pass, so a
// failed Create leaves the object closed, with the root and path naming the last key tried. The
// attributes argument is not used.
void CRegistry::Create(DWORD& disposition, HKEY root, LPCSTR subkey, DWORD options, DWORD access,
                       LPSECURITY_ATTRIBUTES) {
  Close();
  SelectKey(root, subkey);
  HKEY key = nullptr;
  LONG result = RegCreateKeyExA(m_hRootKey, m_strSubkey, 0, nullptr, options, access, nullptr, &key, &disposition);
  if (result == static_cast<LONG>(ERROR_ACCESS_DENIED) && isMachineKey(m_hRootKey)) {
    // The machine's key is not the user's to write: keep the user's own.
    m_hRootKey = HKEY_CURRENT_USER;
    result = RegCreateKeyExA(m_hRootKey, m_strSubkey, 0, nullptr, options, access, nullptr, &key, &disposition);
    m_bUserCopy = result == ERROR_SUCCESS;
  }
  Check(result);
  m_hKey = key;
  m_bOpen = TRUE;
}

// TRUE does not promise the access asked for: when writing is denied and the user has no copy, the
// key is open for reading only and a later Write throws.
BOOL CRegistry::Open(HKEY root, LPCSTR subkey, DWORD options, DWORD access) {
  Close();
  SelectKey(root, subkey);
  HKEY key = nullptr;
  // The cheap tests stand first, so the extra probe of the machine's key is made only when that
  // key is to be read. A caller who names HKEY_LOCAL_MACHINE himself takes this way too.
  if (isMachineKey(m_hRootKey) && !wantsWrite(access) && !MachineKeyWritable(options) &&
      RegOpenKeyExA(HKEY_CURRENT_USER, m_strSubkey, options, access, &key) == ERROR_SUCCESS) {
    // What a user who may not write the machine's key stored went to his
    // own copy; what he has not set is read from the machine's.
    m_hRootKey = HKEY_CURRENT_USER;
    m_bUserCopy = true;
    m_lLastResult = ERROR_SUCCESS;
    m_hKey = key;
    m_bOpen = TRUE;
    return TRUE;
  }
  LONG result = RegOpenKeyExA(m_hRootKey, m_strSubkey, options, access, &key);
  if (result == static_cast<LONG>(ERROR_ACCESS_DENIED) && isMachineKey(m_hRootKey) && wantsWrite(access)) {
    // The user's own copy when there is one, else the machine's for reading.
    result = RegOpenKeyExA(HKEY_CURRENT_USER, m_strSubkey, options, access, &key);
    if (result == ERROR_SUCCESS) {
      m_hRootKey = HKEY_CURRENT_USER;
      m_bUserCopy = true;
    } else {
      result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_strSubkey, options, KEY_READ, &key);
    }
  }
  m_lLastResult = result;
  if (result != ERROR_SUCCESS) return FALSE;
  m_hKey = key;
  m_bOpen = TRUE;
  return TRUE;
}

bool CRegistry::MachineKeyWritable(DWORD options) const {
  HKEY key = nullptr;
  // A machine key that does not exist also answers false, so Open still finds a user's copy that
  // has no machine key behind it.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_strSubkey, options, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// May be called again and again. It replaces the last result, so an earlier error number must be
// fetched before closing; the root and path stay as they were.
void CRegistry::Close() {
  if (!m_bOpen) {
    m_lLastResult = ERROR_SUCCESS;
    return;
  }
  m_lLastResult = RegCloseKey(m_hKey);
  m_hKey = nullptr;
  m_bOpen = FALSE;
  m_bUserCopy = false;
}

void CRegistry::Check(LONG result) {
  // Recorded before the throw, so GetLastError and the exception's m_lError give the same number.
  m_lLastResult = result;
  if (result != ERROR_SUCCESS) throw new CRegistryException(result);
}

BOOL CRegistry::CheckEnumeration(LONG result) {
  if (result == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) {
    m_lLastResult = result;
    return FALSE;
  }
  Check(result);
  return TRUE;
}

void CRegistry::RequireOpen() {
  if (!m_bOpen) Check(static_cast<LONG>(ERROR_INVALID_HANDLE));
}

void CRegistry::Remove(LPCSTR subkey) {
  RequireOpen();
  Check(RegDeleteKeyA(m_hKey, subkey));
}

void CRegistry::DeleteValue(LPCSTR name) {
  RequireOpen();
  Check(RegDeleteValueA(m_hKey, name));
}

void CRegistry::Write(LPCSTR name, const BYTE* data, DWORD size, DWORD type) {
  RequireOpen();
  Check(RegSetValueExA(m_hKey, name, 0, type, data, size));
}

void CRegistry::Read(BYTE* data, DWORD* size, DWORD* type, LPCSTR name) {
  RequireOpen();
  // The size is both input and output, so the caller's room is kept and given back to the second
  // query whatever the first one left there.
  const DWORD room = size ? *size : 0;
  LONG result = RegQueryValueExA(m_hKey, name, nullptr, type, data, size);
  if (result == static_cast<LONG>(ERROR_FILE_NOT_FOUND) && m_bUserCopy) {
    // What the user has not set himself is the machine's.
    HKEY machine = nullptr;
    // If the machine's key cannot be opened, the result stays the ERROR_FILE_NOT_FOUND of the
    // first query.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, m_strSubkey, 0, KEY_READ, &machine) == ERROR_SUCCESS) {
      if (size) *size = room;
      result = RegQueryValueExA(machine, name, nullptr, type, data, size);
      RegCloseKey(machine);
    }
  }
  Check(result);
}

BOOL CRegistry::EnumValue(DWORD index, LPSTR name, DWORD* nameSize, DWORD* type, BYTE* data, DWORD* dataSize) {
  RequireOpen();
  return CheckEnumeration(RegEnumValueA(m_hKey, index, name, nameSize, nullptr, type, data, dataSize));
}

BOOL CRegistry::EnumKey(DWORD index, LPSTR name, DWORD* nameSize, FILETIME* lastWrite, LPSTR className,
                        DWORD* classSize) {
  RequireOpen();
  return CheckEnumeration(RegEnumKeyExA(m_hKey, index, name, nameSize, nullptr, className, classSize, lastWrite));
}

void CRegistry::SaveKey(LPCSTR file, LPSECURITY_ATTRIBUTES attributes) {
  RequireOpen();
  Check(RegSaveKeyA(m_hKey, file, attributes));
}

void CRegistry::RestoreKey(LPCSTR file, DWORD flags) {
  RequireOpen();
  Check(RegRestoreKeyA(m_hKey, file, flags));
}

DWORD CRegistry::ReadOrStoreDword(LPCSTR subkey, LPCSTR name, DWORD fallback) {
  DWORD value = 0;
  bool found = false;
  if (Open(nullptr, subkey, 0, KEY_READ)) {
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    try {
      Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
      // A REG_SZ "7" is read without error but is two bytes of another type, so it counts as not
      // found and the fallback is stored.
      found = type == REG_DWORD && size == sizeof value;
    } catch (CRegistryException* error) {
      // Whatever made the read fail, including a value longer than four bytes, leads to the store
      // below; only a failure there reaches the caller.
      error->Delete();
    }
  }
  Close();
  if (found) return value;
  try {
    DWORD disposition = 0;
    Create(disposition, nullptr, subkey, 0, KEY_ALL_ACCESS);
    Write(name, reinterpret_cast<const BYTE*>(&fallback), sizeof fallback, REG_DWORD);
  } catch (CRegistryException*) {
    // Create may have succeeded before Write failed, so the key is closed here. The error number
    // survives in the exception, not in GetLastError.
    Close();
    throw;
  }
  Close();
  return fallback;
}

void CRegistry::LoadKey(LPCSTR subkey, LPCSTR file) {
  RequireOpen();
  Check(RegLoadKeyA(m_hKey, subkey, file));
}

void CRegistry::UnloadKey(LPCSTR subkey) {
  RequireOpen();
  Check(RegUnLoadKeyA(m_hKey, subkey));
}
