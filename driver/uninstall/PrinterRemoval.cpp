#include "driver/uninstall/PrinterRemoval.h"

#include "driver/uninstall/Model.h"
#include "driver/uninstall/UnstLog.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/spooler.h"

#include <cstring>

namespace uninstall {
namespace {

constexpr const char* kSettingsKey = "SOFTWARE\\NuvelaInkjet\\IJPrtSettings";
constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr const char* kDebugLoggerKey = "SOFTWARE\\NuvelaInkjet\\VUDDbgLogger";

// An open key that closes itself.
class Key {
 public:
  Key() = default;
  Key(HKEY root, const std::string& path, REGSAM access = KEY_ALL_ACCESS) {
    if (RegOpenKeyExA(root, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

  bool readString(const char* name, std::string& text, DWORD limit) const {
    std::vector<char> buffer(limit + 1, '\0');
    DWORD size = limit;
    DWORD type = 0;
    if (RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
      return false;
    text = buffer.data();
    return true;
  }
  DWORD subKeyCount() const {
    DWORD count = 0;
    RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    return count;
  }
  DWORD valueCount() const {
    DWORD count = 0;
    RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                     nullptr);
    return count;
  }

 private:
  HKEY key_ = nullptr;
};

std::vector<BYTE> sid(BYTE authority, std::initializer_list<DWORD> rids) {
  std::vector<BYTE> bytes(8 + 4 * rids.size());
  bytes[0] = SID_REVISION;
  bytes[1] = static_cast<BYTE>(rids.size());
  bytes[7] = authority;
  std::memcpy(bytes.data() + 8, std::data(rids), 4 * rids.size());
  return bytes;
}

}  // namespace

void DeletePrinterSettings(const UninstallState& state) {
  for (const PrinterRecord& printer : state.printers) {
    Key data(HKEY_LOCAL_MACHINE,
             "SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer.name + "\\PrinterDriverData");
    std::string friendlyName;
    if (!data || !data.readString("OriginalFriendlyName", friendlyName, 256) || friendlyName.empty()) continue;
    // A name with a separator would reach another product's key.
    if (friendlyName.find('\\') != std::string::npos) continue;
    const std::string settings = std::string(kSettingsKey) + "\\" + friendlyName;
    if (RegDeleteKeyA(HKEY_LOCAL_MACHINE, settings.c_str()) != ERROR_SUCCESS)
      DeleteKeyTree(HKEY_LOCAL_MACHINE, settings);
    bool empty = false;
    {
      Key parent(HKEY_LOCAL_MACHINE, kSettingsKey);
      empty = parent && parent.subKeyCount() == 0;
    }
    if (empty && RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSettingsKey) != ERROR_SUCCESS)
      DeleteKeyTree(HKEY_LOCAL_MACHINE, kSettingsKey);
  }
}

void DeletePrinterObjects(const UninstallState& state) {
  UnstLog("Delete Printer objects:\n");
  for (const PrinterRecord& printer : state.printers) {
    std::string name = printer.name;
    std::string datatype = printer.datatype;
    PRINTER_DEFAULTSA defaults{datatype.empty() ? nullptr : datatype.data(), nullptr, PRINTER_ALL_ACCESS};
    HANDLE handle = nullptr;
    if (!OpenPrinterA(name.data(), &handle, &defaults)) {
      ShowError(GetLastError());
      continue;
    }
    UnstLog("                       Printer %s:\n", name.c_str());
    if (!DeletePrinter(handle)) ShowError(GetLastError());
    ClosePrinter(handle);
  }
}

void SetUninstallRanMarker() {
  Key runOnce(HKEY_LOCAL_MACHINE, kRunOnceKey);
  if (!runOnce) return;
  RegSetValueExA(runOnce.get(), "NuvelaUninstallRan", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
}

void DeleteDriver() {
  UnstLog("DeleteDriver function start to delete <%s>\n", kModelName);
  std::string model = kModelName;
  if (DeletePrinterDriverA(nullptr, nullptr, model.data()))
    UnstLog("Printer driver <%s> was removed from system\n", kModelName);
  else ShowError(GetLastError());
}

void DeleteRegistryEntries(const UninstallState& state) {
  UnstLog("Delete Registry Entries: Start\n");
  {
    Key menuOrder(HKEY_CURRENT_USER,
                  "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\Start Menu\\Programs");
    if (menuOrder) RegDeleteKeyA(menuOrder.get(), kModelName);
  }
  {
    Key runOnce(HKEY_LOCAL_MACHINE, kRunOnceKey);
    std::string install;
    if (!runOnce) ShowError(GetLastError());
    else if (runOnce.readString("YvqInstall", install, 516) && install.find(kModelName) != std::string::npos)
      RegDeleteValueA(runOnce.get(), "YvqInstall");
  }
  const struct {
    const char* parent;
    const char* key;
  } leftovers[] = {
      {"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", kModelName},
      {"System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3", kModelName},
      {"System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors",
       kPrintProcessorName},
  };
  for (const auto& leftover : leftovers) {
    Key parent(HKEY_LOCAL_MACHINE, leftover.parent);
    if (parent) RegDeleteKeyA(parent.get(), leftover.key);
  }
  {
    bool empty = false;
    {
      Key custom(HKEY_LOCAL_MACHINE, "Software\\NuvelaInkjet\\CustomInstall");
      if (custom) {
        for (const PrinterRecord& printer : state.printers) RegDeleteValueA(custom.get(), printer.name.c_str());
        empty = custom.valueCount() == 0;
      }
    }
    if (empty) RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\NuvelaInkjet\\CustomInstall");
  }
  if (RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\pnqt") != ERROR_SUCCESS)
    DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\pnqt");
  DeleteDbgLoggerKeys(state);
  Key run(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
  if (run && RegDeleteValueA(run.get(), "pnqtCATS") == ERROR_SUCCESS)
    UnstLog("Successfully deleted Corvexa DIZO run key\n");
  else UnstLog("Failed to  delet Corvexa DIZO run key\n");
}

void DeleteDbgLoggerKeys(const UninstallState& state) {
  if (state.allPrinterCount == state.printers.size()) {
    const DWORD result = DeleteKeyTree(HKEY_LOCAL_MACHINE, kDebugLoggerKey);
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) UnstLog("VUDDbgLogger registry key delete error\n");
    return;
  }
  DWORD products = 0;
  {
    HKEY logger = nullptr;
    LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDebugLoggerKey, 0, KEY_ALL_ACCESS, &logger);
    if (result != ERROR_SUCCESS) {
      UnstLog("VUDDbgLogger registry key open error\n");
      ShowError(static_cast<DWORD>(result));
      return;
    }
    DWORD count = 0;
    DWORD longest = 0;
    result = RegQueryInfoKeyA(logger, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
      UnstLog("VUDDbgLogger registry key Query Info  error\n");
      ShowError(static_cast<DWORD>(result));
      RegCloseKey(logger);
      return;
    }
    std::vector<char> name(longest + 6);
    for (DWORD index = 0;; ++index) {
      DWORD length = static_cast<DWORD>(name.size());
      result = RegEnumKeyExA(logger, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result != ERROR_SUCCESS) {
        UnstLog("VUDDbgLogger registry key open error\n");
        ShowError(static_cast<DWORD>(result));
        RegCloseKey(logger);
        return;
      }
      if (!platform::equalsIgnoreCase(name.data(), "SystemCategories") &&
          !platform::equalsIgnoreCase(name.data(), "Logger"))
        ++products;
    }
    result = RegCloseKey(logger);
    if (result != ERROR_SUCCESS) {
      UnstLog("VUDDbgLogger registry key close error\n");
      ShowError(static_cast<DWORD>(result));
      return;
    }
  }
  const std::string target = products < 2 ? std::string(kDebugLoggerKey) : std::string(kDebugLoggerKey) + "\\pnqt";
  if (DeleteKeyTree(HKEY_LOCAL_MACHINE, target) != ERROR_SUCCESS) UnstLog("VUDDbgLogger registry key delete error\n");
}

DWORD DeleteKeyTree(HKEY root, const std::string& path) {
  if (path.empty()) return ERROR_BADKEY;
  HKEY key = nullptr;
  LONG result = RegOpenKeyExA(root, path.c_str(), 0, DELETE | KEY_ENUMERATE_SUB_KEYS, &key);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  DWORD last = ERROR_SUCCESS;
  while (last == ERROR_SUCCESS) {
    char name[261] = {};
    DWORD length = sizeof name;
    result = RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_SUCCESS) {
      last = DeleteKeyTree(key, name);
      if (last == ERROR_ACCESS_DENIED && UnlockRegistryKey(key, name)) last = DeleteKeyTree(key, name);
    } else if (result == ERROR_NO_MORE_ITEMS) {
      RegCloseKey(key);
      key = nullptr;
      last = static_cast<DWORD>(RegDeleteKeyA(root, path.c_str()));
      if (last == ERROR_ACCESS_DENIED && UnlockRegistryKey(root, path))
        last = static_cast<DWORD>(RegDeleteKeyA(root, path.c_str()));
      break;
    } else {
      last = static_cast<DWORD>(result);
    }
  }
  if (key) RegCloseKey(key);
  return last;
}

std::vector<BYTE> DefaultKeyAccessList() {
  const std::vector<BYTE> system = sid(5, {SECURITY_LOCAL_SYSTEM_RID});
  const std::vector<BYTE> administrators = sid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS});
  const std::vector<BYTE> users = sid(5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS});
  const DWORD size = static_cast<DWORD>(sizeof(ACL) + 3 * (sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) + system.size() +
                                        administrators.size() + users.size());
  std::vector<BYTE> list(size);
  auto* acl = reinterpret_cast<PACL>(list.data());
  InitializeAcl(acl, size, ACL_REVISION);
  AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, const_cast<BYTE*>(system.data()));
  AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, const_cast<BYTE*>(administrators.data()));
  AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, const_cast<BYTE*>(users.data()));
  return list;
}

bool UnlockRegistryKey(HKEY root, const std::string& subKey) {
  std::vector<BYTE> list = DefaultKeyAccessList();
  SECURITY_DESCRIPTOR descriptor{};
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(list.data()), FALSE))
    return false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, subKey.c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS) return false;
  const LONG result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace uninstall
