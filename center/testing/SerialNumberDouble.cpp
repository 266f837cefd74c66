// The serial-number library's double ("pnqtCOMx.so" in the printer driver's
// folder): it answers the root's setting "comxserial" (result "comxresult",
// 0 when unset) and appends the model it was asked about to "C:\comx.log".
#include "center/testing/CenterTesting.h"
#include "center/util/COMxInterface.h"
#include "platform/files/files.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

extern "C" DWORD GetPrinterSerialNumber(char* model, BYTE* buffer, DWORD* size) {
  HANDLE file = CreateFileA("C:\\comx.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    const std::string line = std::string(model ? model : "(null)") + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
  }
  const DWORD result = static_cast<DWORD>(std::strtoul(platform::rootSetting("comxresult", "0").c_str(), nullptr, 10));
  const std::string serial = platform::rootSetting(center::testing::kSerialSetting, "");
  if (!buffer || !size || serial.size() + 1 > *size) return result ? result : ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, serial.c_str(), serial.size() + 1);
  return result;
}

static_assert(std::is_same_v<decltype(&GetPrinterSerialNumber), GetPrinterSerialNumberFunction>);
