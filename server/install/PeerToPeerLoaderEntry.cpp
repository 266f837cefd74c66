#include "server/install/PeerToPeerLoaderEntry.h"

#include "export/Common/Application.h"
#include "export/Common/BasicDll.h"
#include "export/Common/Exception.h"
#include "export/Common/Localize.h"
#include "platform/files/files.h"
#include "server/log/ServerLog.h"

#include <vector>

namespace {

// Room of the value as the system reads it.
constexpr DWORD kRunChars = 261;

std::vector<std::string> entries(const std::string& run) {
  std::vector<std::string> list;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = run.find(',', start);
    list.push_back(run.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return list;
    start = comma + 1;
  }
}

bool sameEntry(const std::string& entry, const std::string& program) {
  std::size_t first = entry.find_first_not_of(' ');
  std::size_t last = entry.find_last_not_of(' ');
  if (first == std::string::npos) return false;
  return platform::equalsIgnoreCase(entry.substr(first, last - first + 1), program);
}

std::string loaderProgram() { return Localize::getInstance()->getLocalId() + "ppls.exe"; }

std::string readRun() {
  char value[kRunChars] = {};
  GetProfileStringA("windows", "run", "", value, sizeof value);
  return value;
}

DWORD writeRun(const std::string& value, const char* failureText) {
  // An empty list goes with its value, so that removal leaves win.ini as
  // it was before the installation.
  if (WriteProfileStringA("windows", "run", value.empty() ? nullptr : value.c_str())) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  ServiceLog::write(failureText, error);
  return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

bool inSystemFolder(const std::string& program) {
  char folder[MAX_PATH + 1] = {};
  GetSystemDirectoryA(folder, sizeof folder);
  const std::string path = std::string(folder) + "\\" + program;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

DWORD codeOf(const Exception& e) { return e.getCode() != 0 ? e.getCode() : ERROR_GEN_FAILURE; }

struct NoHandler {
  void initialize(BasicDll<NoHandler>&) {}
  void uninitialize(BasicDll<NoHandler>&) {}
};

// Asks this computer's loader to stop through the loader's client library.
void stopLoader() {
  try {
    BasicDll<NoHandler> library((Localize::getInstance()->getLocalId() + "pplc.dll").c_str());
    using Initialize = DWORD (*)();
    using StopServer = DWORD (*)(const char* machine);
    const auto initialize =
        reinterpret_cast<Initialize>(reinterpret_cast<void (*)()>(library.getProcAddress("Initialize")));
    if (const DWORD result = initialize(); result != ERROR_SUCCESS)
      ServiceLog::write("PeerToPeerLoaderClient::Initialize() error=", result);
    const auto stop = reinterpret_cast<StopServer>(
        reinterpret_cast<void (*)()>(library.getProcAddress("StopPeerToPeerLoaderServer")));
    if (const DWORD result = stop(""); result != ERROR_SUCCESS)
      ServiceLog::write("PeerToPeerLoaderClient::StopServer() error=", result);
  } catch (const Exception& e) {
    ServiceLog::write("UninstallPeerToPeerLoader() exception error=", codeOf(e));
  }
}

}  // namespace

std::string addRunEntry(const std::string& run, const std::string& program) {
  if (run.empty()) return program;
  for (const std::string& entry : entries(run))
    if (sameEntry(entry, program)) return run;
  return run + "," + program;
}

std::string removeRunEntry(const std::string& run, const std::string& program) {
  std::vector<std::string> list = entries(run);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!sameEntry(list[i], program)) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    std::string value;
    for (std::size_t j = 0; j < list.size(); ++j) value += (j ? "," : "") + list[j];
    return value;
  }
  return run;
}

DWORD InstallPeerToPeerLoader() {
  try {
    const std::string program = loaderProgram();
    if (!inSystemFolder(program)) return ERROR_SUCCESS;
    DWORD first = writeRun(addRunEntry(readRun(), program), "InstallPeerToPeerLoader::WriteProfileString() error=");
    // Started now, as the next logon would; a loader that runs already
    // ends at once (one instance).
    Application(program).launch();
    return first;
  } catch (const Exception& e) {
    ServiceLog::write("InstallPeerToPeerLoader() exception error=", codeOf(e));
    return codeOf(e);
  }
}

DWORD UninstallPeerToPeerLoader() {
  try {
    const DWORD result =
        writeRun(removeRunEntry(readRun(), loaderProgram()), "UninstallPeerToPeerLoader::WriteProfileString() error=");
    stopLoader();
    return result;
  } catch (const Exception& e) {
    ServiceLog::write("UninstallPeerToPeerLoader() exception error=", codeOf(e));
    return codeOf(e);
  }
}
