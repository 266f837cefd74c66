// The edition configuration library of the director's test programs
// ("scan" + "cfg"), in the program folder: a model name and registry root
// of its own, and an item that claims far more bytes than any item holds.
#include "config/GetConfigData.h"

#include <cstring>

namespace {

LONG text(const char* value, LPVOID buffer, LPDWORD size) {
  const DWORD needed = static_cast<DWORD>(std::strlen(value) + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
  }
  std::memcpy(buffer, value, needed);
  return ERROR_CONFIG_SUCCESS;
}

}  // namespace

extern "C" LONG GetConfigData(DWORD, DWORD item, DWORD, LPVOID buffer, LPDWORD size) {
  if (!size) return ERROR_CONFIG_OUT_OF_RANGE;
  switch (item) {
    case CONFIG_MODEL_NAME:
      return text("Program Folder Model", buffer, size);
    case CONFIG_REGISTRY_ROOT:
      return text("Software\\ScanTest", buffer, size);
    case CONFIG_SHORT_PREFIX:
      *size = 0x40000000;
      return ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE;
    default:
      return ERROR_CONFIG_UNDEFINED_ITEM;
  }
}
