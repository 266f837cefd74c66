// The registry class of the older user-interface group: one open key, and
// the choice of where a library's settings live. A caller names a short
// subkey ("PSW", "PrinterDriverData") with a null root; the class turns it
// into the printer's settings key (mode 1, from the friendly name and the
// Windows family) or the product key (mode 2, from the edition's options).
// Failures of the value operations are thrown as CRegistryException
// pointers; Open answers FALSE and Close never throws. The class also tells
// the Windows version, which the whole group uses to choose 9x or NT ways.
//
// Keys are made with default access (they inherit their parent's), never
// opened to every account. A user without the right to write the machine's
// keys keeps per-user settings: when a machine key cannot be made or opened
// for writing (ERROR_ACCESS_DENIED), the same path under HKEY_CURRENT_USER
// is used, and Open falls back to reading the machine key. Open for reading
// takes that copy too when there is one and the machine key is not the
// user's to write, so reads need no Create: they make no key. A value that
// the user's copy lacks is read from the machine's key, so such a user
// still sees the machine-wide settings.
//
// Printer names enter key paths with their separators mapped ("\\server\p"
// is ",,server,p"), as the system names printer connections: a separator
// would walk into other keys.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/files/files.h"
#include "platform/registry/registry.h"

class CRegistry {
 public:
  enum OSVersion {
    OS_UNKNOWN = 0,
    OS_PLATFORM_9X = 1,
    OS_PLATFORM_NT = 2,
    OS_WIN32S = 3,
    OS_WIN95 = 4,
    OS_WIN98 = 5,
    OS_WINME = 6,
    OS_NT4 = 7,
    OS_WIN2000 = 8,
    OS_WINXP = 9
  };
  enum Mode : DWORD { MODE_PRINTER = 1, MODE_PRODUCT = 2 };

  CRegistry();
  // Selects the key of `subkey` as mode 1 does and opens it with `access`.
  CRegistry(HKEY root, LPCSTR subkey, DWORD options, DWORD access);
  CRegistry(const CRegistry& other);
  CRegistry& operator=(const CRegistry& other);
  virtual ~CRegistry();

  void InitMode(DWORD mode) { m_dwMode = mode; }
  void SetFriendlyName(CString name) { m_strFriendlyName = PrinterKeyName(name); }
  // The printer's name as it stands in a registry path.
  static CString PrinterKeyName(const CString& printerName);
  static OSVersion GetOSVer();
  static OSVersion GetOSPlatform();
  // Keys inherit their parent's access: there is no descriptor to build.
  void* CreateSecurityDescriptor() { return nullptr; }

  virtual void Create(DWORD& disposition, HKEY root, LPCSTR subkey, DWORD options, DWORD access,
                      LPSECURITY_ATTRIBUTES attributes = nullptr);
  virtual BOOL Open(HKEY root, LPCSTR subkey, DWORD options, DWORD access);
  virtual void Close();
  virtual void Remove(LPCSTR subkey);
  virtual void DeleteValue(LPCSTR name);
  virtual void Write(LPCSTR name, const BYTE* data, DWORD size, DWORD type);
  virtual void Read(BYTE* data, DWORD* size, DWORD* type, LPCSTR name);
  virtual LONG GetLastError() const { return m_lLastResult; }
  virtual BOOL EnumValue(DWORD index, LPSTR name, DWORD* nameSize, DWORD* type, BYTE* data, DWORD* dataSize);
  virtual BOOL EnumKey(DWORD index, LPSTR name, DWORD* nameSize, FILETIME* lastWrite, LPSTR className,
                       DWORD* classSize);
  virtual void SaveKey(LPCSTR file, LPSECURITY_ATTRIBUTES attributes);
  virtual void RestoreKey(LPCSTR file, DWORD flags);
  virtual void LoadKey(LPCSTR subkey, LPCSTR file);
  virtual void UnloadKey(LPCSTR subkey);

  // A DWORD setting of `subkey` (selected as Open selects it), read with
  // read access: reading makes no key, and a user who may not write the
  // machine's key reads its value. A value that is missing or no DWORD is
  // stored as `fallback` (the key made when missing), which is then the
  // answer; a store that fails is thrown. The key is closed after either.
  DWORD ReadOrStoreDword(LPCSTR subkey, LPCSTR name, DWORD fallback);

  // Where the last Create or Open went (the root and the path below it).
  HKEY GetRootKey() const { return m_hRootKey; }
  const CString& GetSubkeyPath() const { return m_strSubkey; }

 private:
  // Chooses m_hRootKey and m_strSubkey for a Create or Open.
  void SelectKey(HKEY root, LPCSTR subkey);
  void GetOSKey(LPCSTR subkey);
  void SetWin9xKey(LPCSTR subkey);
  void SetWinNTKey(LPCSTR subkey);
  void GetAIOKey(LPCSTR subkey);
  // Stores the result; throws it when it is a failure.
  void Check(LONG result);
  // FALSE at the end of an enumeration; other failures thrown.
  BOOL CheckEnumeration(LONG result);
  // Fails with ERROR_INVALID_HANDLE (thrown) when no key is open.
  void RequireOpen();
  // The selected machine key exists and this user may write it.
  bool MachineKeyWritable(DWORD options) const;

  BOOL m_bOpen = FALSE;
  // The open key is the user's copy of a machine key he may not write.
  bool m_bUserCopy = false;
  HKEY m_hKey = nullptr;
  LONG m_lLastResult = ERROR_SUCCESS;
  CString m_strSettingsRoot;
  CString m_strFriendlyName;
  CString m_strSubkey;
  HKEY m_hRootKey = nullptr;
  DWORD m_dwMode = MODE_PRINTER;
};
