#include "export/Common/testing/CommonTesting.h"

#include "export/Common/Application.h"
#include "export/Common/Event.h"
#include "export/Common/Localize.h"
#include "export/Common/RegistryKey.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"

namespace common_testing {

HINSTANCE loadModule(const char* name) { return LoadLibraryA(name); }

std::string readFile(const std::string& windowsPath) {
  HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string content;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) content.append(buffer, read);
  CloseHandle(file);
  return content;
}

bool fileExists(const std::string& windowsPath) { return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

DWORD runWithPeer(const std::string& tag, const std::string& arguments, void (*work)(void*), void* context) {
  Event ready(true, false, tag + "Ready", true);
  Event go(true, false, tag + "Go", true);
  Application peer("common_test_peer " + arguments + " " + tag + "Ready " + tag + "Go");
  peer.launch();
  if (!ready.wait(kBound)) return 9999;
  go.set();
  work(context);
  if (!peer.wait(kBound)) return 9999;
  DWORD code = 9999;
  peer.getExitCode(code);
  return code;
}

void setLoggerValue(const std::string& name, DWORD value) {
  RegistryKey key(Localize::getInstance()->getRegistryPath(0) + "Logger", true);
  key.setValue(name, value);
}

}  // namespace common_testing
