// A configuration library that claims far more qualities than any record
// holds, to show that the driver bounds what it reads.
#include "config/GetConfigData.h"

extern "C" LONG GetConfigData(DWORD, DWORD item, DWORD index, LPVOID buffer, LPDWORD size) {
  if (!buffer || !size) return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
  auto* value = static_cast<DWORD*>(buffer);
  switch (item) {
    case CONFIG_RESOLUTION_COUNT: *value = 65535; return ERROR_CONFIG_SUCCESS;
    case CONFIG_RESOLUTION_FIRST: *value = 100 * index; return ERROR_CONFIG_SUCCESS;
    case CONFIG_RESOLUTION_SECOND: *value = 1000 + index; return ERROR_CONFIG_SUCCESS;
    default: return ERROR_CONFIG_UNDEFINED_ITEM;
  }
}
