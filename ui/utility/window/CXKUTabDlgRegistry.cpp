// The window's registry and settings helpers: the supplies key per model,
// any machine value, the printer key of the installation, the preload file
// and the installation date. Registry failures give the empty text or 2,
// never an exception, except where a caller asks to hear of a write.
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvIniFile.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>

namespace {

constexpr const char* kSuppliesKey = "SOFTWARE\\ORNA\\SUPPLIES";
constexpr const char* kPrintersKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";

// Reads a text value of the open key: empty when it cannot be read.
CString ReadText(CRegistry& key, const CString& name) {
  char buffer[260] = {};
  DWORD size = sizeof buffer - 1;
  DWORD type = REG_SZ;
  try {
    key.Read(reinterpret_cast<BYTE*>(buffer), &size, &type, name);
  } catch (CRegistryException* error) {
    error->Delete();
    return CString();
  }
  return CString(buffer, static_cast<int>(strnlen(buffer, size)));
}

CString ReadMachineText(CRegistry& key, const CString& path, const CString& name) {
  // Reads open for reading only: a user who may not write the machine's
  // keys still reads them.
  if (!key.Open(HKEY_LOCAL_MACHINE, path, 0, KEY_READ)) return CString();
  const CString text = ReadText(key, name);
  key.Close();
  return text;
}

CString SuppliesModelKey() {
  CString model;
  g_XkuProduct.GetSetting("IDO_PRINTER_MODEL", model);
  return CString(kSuppliesKey) + "\\" + model;
}

}  // namespace

void CXKUTabDlg::WriteRegValueToModel(CString name, CString value) {
  const CString path = SuppliesModelKey();
  g_XkuSpy.OutputData(CString("CXKUTabDlg::WriteRegValueToModel"));
  g_XkuSpy.OutputData(name);
  g_XkuSpy.OutputData(value);
  g_XkuSpy.OutputData(path);
  char buffer[260] = {};
  std::strncpy(buffer, value, sizeof buffer - 1);
  try {
    DWORD disposition = 0;
    m_PrinterRegistry.Create(disposition, HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, nullptr);
    m_PrinterRegistry.Write(name, reinterpret_cast<const BYTE*>(buffer), static_cast<DWORD>(std::strlen(buffer) + 1),
                            REG_SZ);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  m_PrinterRegistry.Close();
}

CString CXKUTabDlg::GetRegValueFromModel(CString name) {
  const CString path = SuppliesModelKey();
  g_XkuSpy.OutputData(CString("CXKUTabDlg::GetRegValueFromModel"));
  g_XkuSpy.OutputData(name);
  g_XkuSpy.OutputData(path);
  const CString value = ReadMachineText(m_PrinterRegistry, path, name);
  return value;
}

CString CXKUTabDlg::CheckOrderInkApp() {
  g_XkuSpy.OutputData(CString("CXKUTabDlg::CheckOrderInkApp"));
  g_XkuSpy.OutputData(CString(kSuppliesKey));
  const CString value = ReadMachineText(m_PrinterRegistry, kSuppliesKey, "OrderAppName");
  g_XkuSpy.OutputData(CString("CXKUTabDlg::sReturn =="));
  g_XkuSpy.OutputData(value);
  return value;
}

CString CXKUTabDlg::GetAnyRegKeyValue(CString keyPath, CString name) {
  g_XkuSpy.OutputData(CString("CXKUTabDlg::GetAnyRegKeyValue()"));
  g_XkuSpy.OutputData(name);
  g_XkuSpy.OutputData(keyPath);
  const CString value = ReadMachineText(m_PrinterRegistry, keyPath, name);
  g_XkuSpy.OutputData(CString("sReturn:"));
  g_XkuSpy.OutputData(value);
  return value;
}

void CXKUTabDlg::DeleteAnyRegKey(CString keyPath, CString name) {
  g_XkuSpy.OutputData(CString("CXKUTabDlg::DeleteAnyRegKey()"));
  g_XkuSpy.OutputData(name);
  g_XkuSpy.OutputData(keyPath);
  if (m_PrinterRegistry.Open(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_ALL_ACCESS)) {
    try {
      m_PrinterRegistry.DeleteValue(name);
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  m_PrinterRegistry.Close();
}

CString CXKUTabDlg::GetPreloadCustomValue(CString keyName, CString sectionName) {
  CString fileName;
  g_XkuProduct.GetSetting("IDO_PLC_FILENAME", fileName);
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  const CString path = CString(folder) + "\\" + fileName;
  g_XkuSpy.OutputData(CString("fileNameWithPath...keyName...sectionName"));
  g_XkuSpy.OutputData(path + "..." + keyName + "..." + sectionName);
  QzvIniFile ini;
  const CString value = ini.ReadINI(path, keyName, sectionName);
  g_XkuSpy.OutputData(CString("CXKUTabDlg::GetPreloadCustomValue()...retString"));
  g_XkuSpy.OutputData(value);
  return value;
}

CString CXKUTabDlg::GetPrinterTitleText() {
  UINT id = 0;
  switch (m_PortInfo.iPortType) {
    case 1:
    case 2:
      id = 7035;
      break;
    case 3:
      id = 7039;
      break;
    case 4:
      id = 7036;
      break;
    case 5:
    case 6:
    case 7:
      id = 7037;
      break;
    case 9:
      id = 7038;
      break;
    default:
      break;
  }
  CString kind;
  if (id) kind.LoadString(id);
  return m_sPrinterName + " " + kind;
}

BOOL CXKUTabDlg::GetPrinterRegKeyPath(CString& path, CString printerName) {
  const CString driverData = CString(kPrintersKey) + PrinterKeyName(printerName) + "\\PrinterDriverData";
  if (!m_PrinterKeyRegistry.Open(HKEY_LOCAL_MACHINE, driverData, 0, KEY_READ)) return FALSE;
  char original[256] = {};
  DWORD size = sizeof original - 1;
  DWORD type = REG_SZ;
  try {
    m_PrinterKeyRegistry.Read(reinterpret_cast<BYTE*>(original), &size, &type, "OriginalFriendlyName");
  } catch (CRegistryException* error) {
    error->Delete();
    m_PrinterKeyRegistry.Close();
    return FALSE;
  }
  CString subkey;
  g_XkuProduct.GetSetting("IDO_WINNT_SUBKEY", subkey);
  // The original name is a part of a key path too.
  path = subkey + PrinterKeyName(CString(original, static_cast<int>(strnlen(original, size))));
  m_PrinterKeyRegistry.Close();
  return TRUE;
}

DWORD CXKUTabDlg::GetPrinterRegValue(CString name, CString printerName) {
  CString path;
  if (!GetPrinterRegKeyPath(path, printerName)) return 2;
  char valueName[52] = {};
  std::strncpy(valueName, name, sizeof valueName - 1);
  if (!m_PrinterKeyRegistry.Open(HKEY_LOCAL_MACHINE, path, 0, KEY_READ)) return 2;
  DWORD value = 2;
  DWORD size = sizeof value;
  DWORD type = REG_DWORD;
  try {
    m_PrinterKeyRegistry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, valueName);
  } catch (CRegistryException* error) {
    error->Delete();
    value = 2;
  }
  m_PrinterKeyRegistry.Close();
  return value <= 1 ? value : 2;
}

void CXKUTabDlg::SetPrinterRegValue(CString name, DWORD value, CString printerName) {
  CString path;
  if (!GetPrinterRegKeyPath(path, printerName)) return;
  char valueName[52] = {};
  std::strncpy(valueName, name, sizeof valueName - 1);
  const BOOL opened = m_PrinterKeyRegistry.Open(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS);
  if (opened) {
    try {
      m_PrinterKeyRegistry.Write(valueName, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
    } catch (CRegistryException*) {
      // The caller hears of a write that failed.
      m_PrinterKeyRegistry.Close();
      throw;
    }
  }
  m_PrinterKeyRegistry.Close();
}

void CXKUTabDlg::DeletePrinterRegFlag(CString name, CString printerName) {
  if (GetPrinterRegValue(name, printerName) > 1) return;
  DeletePrinterRegValue(name, printerName);
}

void CXKUTabDlg::DeletePrinterRegValue(CString name, CString printerName) {
  CString path;
  if (!GetPrinterRegKeyPath(path, printerName)) return;
  char valueName[52] = {};
  std::strncpy(valueName, name, sizeof valueName - 1);
  if (m_PrinterKeyRegistry.Open(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS)) {
    try {
      m_PrinterKeyRegistry.DeleteValue(valueName);
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  m_PrinterKeyRegistry.Close();
}

CString CXKUTabDlg::GetSystemDateText() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  CString text;
  text.Format("%02u%02u%u", static_cast<unsigned>(now.wMonth), static_cast<unsigned>(now.wDay),
              static_cast<unsigned>(now.wYear));
  g_XkuSpy.OutputData(CString("System Date for Installtime Entry - before creating in the registry:"));
  g_XkuSpy.OutputData(text);
  return text;
}

void CXKUTabDlg::SetSystemDateValue(CString name, CString printerName) {
  CString path;
  if (!GetPrinterRegKeyPath(path, printerName)) return;
  char date[12] = {};
  std::strncpy(date, GetSystemDateText(), sizeof date - 1);
  char valueName[52] = {};
  std::strncpy(valueName, name, sizeof valueName - 1);
  if (m_PrinterKeyRegistry.Open(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS)) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        m_PrinterKeyRegistry.Write(valueName, reinterpret_cast<const BYTE*>(date), 10, REG_SZ);
        break;
      } catch (CRegistryException* error) {
        error->Delete();
      }
    }
    DWORD size = 10;
    DWORD type = REG_SZ;
    try {
      m_PrinterKeyRegistry.Read(reinterpret_cast<BYTE*>(date), &size, &type, valueName);
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  m_PrinterKeyRegistry.Close();
  g_XkuSpy.OutputData(CString("SetSystemDateValue...System Date reading from the registry...just after creating:"));
  g_XkuSpy.OutputData(CString(date, static_cast<int>(strnlen(date, 10))));
}
