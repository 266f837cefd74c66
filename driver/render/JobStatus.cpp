// Job-status messages and help. The help program is started as the user of
// this session (the layer has one user); "as the console user" of the
// system this stands in for needs no token here.
#include "driver/render/JobStatus.h"

#include "driver/render/Settings.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"

#include <cstdio>

namespace driver {

void PostJobStatus(const DEVICE& device, UINT message, LPARAM lParam) {
  if (!device.hwndJobStatus) return;
  if (message == kJobStatusStart)
    PostMessageA(device.hwndJobStatus, message, 0, 20);
  else if (message == kJobStatusProgress)
    PostMessageA(device.hwndJobStatus, message, 0, lParam);
}

int OsVersionClass() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version)) return 4;
  if (version.dwPlatformId == 1) return 1;
  if (version.dwMajorVersion == 5 && version.dwMinorVersion == 0) return 3;
  if (version.dwMajorVersion == 5 && version.dwMinorVersion == 1) return 2;
  return 4;
}

int CopyWideBounded(char16_t* destination, const char16_t* source, std::size_t count) {
  if (!destination || count == 0) return 0;
  std::size_t i = 0;
  for (; source && i + 1 < count && source[i]; ++i) destination[i] = source[i];
  for (; i < count; ++i) destination[i] = 0;
  return 0;
}

}  // namespace driver
