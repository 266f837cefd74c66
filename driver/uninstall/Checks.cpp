#include "driver/uninstall/Checks.h"

#include "driver/uninstall/Model.h"
#include "driver/uninstall/UnstLog.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"
#include "platform/spooler/spooler.h"

#include <vector>

namespace uninstall {
namespace {

std::vector<BYTE> enumeratePrinters(DWORD flags, DWORD& returned) {
  DWORD needed = 0;
  returned = 0;
  EnumPrintersA(flags, nullptr, 2, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed);
  if (needed < sizeof(PRINTER_INFO_2A) ||
      !EnumPrintersA(flags, nullptr, 2, buffer.data(), needed, &needed, &returned)) {
    returned = 0;
    buffer.clear();
  }
  return buffer;
}

std::string trimmedUpper(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  const auto end = text.find_last_not_of(" \t");
  return platform::toUpperAscii(text.substr(begin, end - begin + 1));
}

}  // namespace

bool IsUserAdmin() {
  bool administrator = false;
  if (!ImpersonateSelf(SecurityImpersonation)) return false;
  HANDLE token = nullptr;
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token)) {
    if (GetLastError() != ERROR_NO_TOKEN || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      RevertToSelf();
      return false;
    }
  }
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                               &administrators)) {
    const DWORD size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(administrators) - sizeof(DWORD);
    std::vector<BYTE> list(size);
    auto* acl = reinterpret_cast<PACL>(list.data());
    SECURITY_DESCRIPTOR descriptor{};
    if (InitializeAcl(acl, size, ACL_REVISION) && AddAccessAllowedAce(acl, ACL_REVISION, 3, administrators) &&
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) &&
        SetSecurityDescriptorOwner(&descriptor, administrators, FALSE) &&
        SetSecurityDescriptorGroup(&descriptor, administrators, FALSE)) {
      GENERIC_MAPPING mapping{1, 2, 0, 3};
      PRIVILEGE_SET privileges{};
      DWORD privilegesSize = sizeof privileges;
      DWORD granted = 0;
      BOOL status = FALSE;
      administrator =
          AccessCheck(&descriptor, token, 1, &mapping, &privileges, &privilegesSize, &granted, &status) && status;
    }
    FreeSid(administrators);
  }
  CloseHandle(token);
  RevertToSelf();
  return administrator;
}

bool HasPendingJobs() {
  DWORD count = 0;
  std::vector<BYTE> buffer = enumeratePrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, count);
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    if (!printers[i].pDriverName || std::string(printers[i].pDriverName) != kModelName) continue;
    HANDLE printer = nullptr;
    if (!OpenPrinterA(printers[i].pPrinterName, &printer, nullptr)) continue;
    // This spooler also lists the jobs that have ended; only the others wait.
    DWORD needed = 0;
    DWORD returned = 0;
    EnumJobsA(printer, 0, 0xFFFF, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> jobs(needed);
    const bool listed = needed > 0 && EnumJobsA(printer, 0, 0xFFFF, 1, jobs.data(), needed, &needed, &returned);
    ClosePrinter(printer);
    const auto* job = reinterpret_cast<const JOB_INFO_1A*>(jobs.data());
    for (DWORD j = 0; listed && j < returned; ++j)
      if (!(job[j].Status & (JOB_STATUS_PRINTED | JOB_STATUS_DELETED))) return true;
  }
  return false;
}

void FindModelPrinters(UninstallState& state) {
  DWORD count = 0;
  std::vector<BYTE> buffer = enumeratePrinters(PRINTER_ENUM_LOCAL, count);
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  state.printers.clear();
  state.allPrinterCount = count;
  if (count > 0) UnstLog("Total <%lu> printers installed\n", static_cast<unsigned long>(count));
  for (DWORD i = 0; i < count; ++i) {
    if (!printers[i].pDriverName || std::string(printers[i].pDriverName) != kModelName) continue;
    state.printers.push_back({printers[i].pPrinterName ? printers[i].pPrinterName : "", printers[i].pDriverName,
                              printers[i].pDatatype ? printers[i].pDatatype : ""});
  }
  state.modelPrinterCount = static_cast<DWORD>(state.printers.size());
  UnstLog("Found %lu installed <%s> printer(s)\n", static_cast<unsigned long>(state.modelPrinterCount), kModelName);
}

std::vector<std::string> ReadInfList() {
  std::vector<std::string> names;
  DWORD needed = 0;
  if (!SetupGetInfFileListA(nullptr, INF_STYLE_WIN4, nullptr, 0, &needed) || needed == 0) return names;
  std::vector<char> buffer(needed + 1, '\0');
  if (!SetupGetInfFileListA(nullptr, INF_STYLE_WIN4, buffer.data(), needed, nullptr)) return names;
  for (const char* name = buffer.data(); *name; name += names.back().size() + 1) names.emplace_back(name);
  return names;
}

std::string FindPrinterINF(const UninstallState& state) {
  UnstLog("FindPrinterINF: Start \n");
  // Only the INF recorded by the installation may speak for the model:
  // its lines start programs with the administrator's rights.
  std::string recorded;
  HKEY driver = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                    (std::string("System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\"
                                 "Version-3\\") +
                     kModelName)
                        .c_str(),
                    0, KEY_READ, &driver) == ERROR_SUCCESS) {
    char value[MAX_PATH] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (RegQueryValueExA(driver, "InfPath", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ)
      recorded = value;
    RegCloseKey(driver);
  }
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, sizeof windows);
  std::string found;
  for (const std::string& name : state.infList) {
    if (recorded.empty() || !platform::equalsIgnoreCase(name, recorded)) continue;
    const std::string path = std::string(windows) + "\\inf\\" + name;
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA("Version", "Class", "FAIL", value, sizeof value, path.c_str());
    if (!platform::equalsIgnoreCase(value, "Printer")) continue;
    UnstLog("Searching for PRINTER inf: <%s>\n", name.c_str());
    GetPrivateProfileStringA("Strings", "Printer", "FAIL", value, sizeof value, path.c_str());
    if (platform::equalsIgnoreCase(value, kModelName)) {
      UnstLog("FindPrinterINF: INF file found - <%s>\n", path.c_str());
      found = path;
      break;
    }
  }
  UnstLog("FindPrinterINF: End\n");
  return found;
}

bool IsNameInList(const std::string& list, const std::string& name, const std::string& separators) {
  const std::string wanted = trimmedUpper(name);
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(separators, start);
    if (end == std::string::npos) end = list.size();
    if (trimmedUpper(list.substr(start, end - start)) == wanted && !wanted.empty()) return true;
    start = end + 1;
  }
  return false;
}

bool IsProgramRunning(const std::string& programs) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool running = false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more && !running; more = Process32Next(snapshot, &entry)) {
    const std::string path = entry.szExeFile;
    const auto slash = path.rfind('\\');
    running = IsNameInList(programs, slash == std::string::npos ? path : path.substr(slash + 1), ",");
  }
  CloseHandle(snapshot);
  return running;
}

}  // namespace uninstall
