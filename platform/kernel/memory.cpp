// The machine's memory figures.
#include "platform/kernel/kernel.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

void GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (!buffer) return;
  const SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
  const SIZE_T total = static_cast<SIZE_T>(sysconf(_SC_PHYS_PAGES)) * page;
  SIZE_T available = static_cast<SIZE_T>(sysconf(_SC_AVPHYS_PAGES)) * page;
  const std::string setting = platform::rootSetting("availablememory");
  if (!setting.empty()) available = static_cast<SIZE_T>(std::strtoull(setting.c_str(), nullptr, 10));
  *buffer = MEMORYSTATUS{};
  buffer->dwLength = sizeof(MEMORYSTATUS);
  buffer->dwTotalPhys = total;
  buffer->dwAvailPhys = available;
  buffer->dwMemoryLoad = total ? static_cast<DWORD>(100 - (available > total ? total : available) * 100 / total) : 0;
  buffer->dwTotalPageFile = total;
  buffer->dwAvailPageFile = available;
  buffer->dwTotalVirtual = static_cast<SIZE_T>(1) << 47;
  buffer->dwAvailVirtual = buffer->dwTotalVirtual;
}
