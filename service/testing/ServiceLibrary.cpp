/*
 * Loads the service module and creates the localisation object for it, from which the section
 * paths and the log file's name are derived. enableLog writes the logger settings and creates the
 * file, and logText reads that file through its host path.
 */
#include "service/testing/ServiceLibrary.h"

#include "export/Common/Localize.h"
#include "export/Common/QmxSettings.h"
#include "export/Common/RegistryKey.h"
#include "platform/files/files.h"
#include "platform/testing/TempRoot.h"

#include <fstream>
#include <sstream>

ServiceLibrary::ServiceLibrary() {
  handle = LoadLibraryA("PNQTserv.dll");
  EXPECT_NE(handle, nullptr) << GetLastError();
  Localize::createInstance(handle);
}

ServiceLibrary::~ServiceLibrary() {
  // The localisation object was made with the module's handle, so it goes before the module is
  // freed.
  Localize::destroyInstance();
  if (handle) FreeLibrary(handle);
}

std::string ServiceLibrary::localSection() const { return Localize::getInstance()->getRegistryPath(0); }

std::string ServiceLibrary::sharedSection() const { return Localize::getInstance()->getRegistryPath(1); }

std::string ServiceLibrary::runtimeKey() const { return localSection() + "Runtime"; }

std::string ServiceLibrary::logFile() {
  // The log of a module lies in the root of the system's drive.
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, sizeof folder);
  // The first three characters are the drive's root: "C:\Windows" gives "C:\", and a local id
  // "Abc" would make "C:\Abc.log".
  return std::string(folder, 3) + Localize::getInstance()->getLocalId() + ".log";
}

void ServiceLibrary::enableLog() {
  QmxSettings settings;
  settings.install();
  settings.setLong("Logger", "startLog", 1, 0);
  settings.setLong("Logger", "Server", 0xFF, 0);
  settings.setLong("Logger", "COMServer", 0xFF, 0);
  // The log is written only while its file exists.
  const std::string path = logFile();
  // CREATE_ALWAYS empties a log left from before, so logText then finds nothing older than this
  // call.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
}

std::string ServiceLibrary::logText() const {
  std::string hostPath;
  platform::toHostPath(logFile(), hostPath);
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ServiceLibrary::hostFile() { return platform::testing::programFolder() + "/PNQTserv.so"; }
