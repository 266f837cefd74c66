#include "server/events/ComException.h"

#include "export/Common/Win32Exception.h"

#include <array>

ComException::ComException(std::string message, HRESULT code, std::string sourceFile, int line)
    : Exception(std::move(message), static_cast<DWORD>(code), std::move(sourceFile), line) {}

std::string ComException::getDetail() const {
  return "COM(" + std::to_string(static_cast<unsigned>(code)) + ") " + facilityName(code) + " " +
         Win32Exception::formatMessage(code);
}

const char* ComException::facilityName(HRESULT code) {
  static constexpr std::array<const char*, 16> kNames = {
      "FACILITY_NULL",     "FACILITY_RPC",      "FACILITY_DISPATCH", "FACILITY_STORAGE",
      "FACILITY_ITF",      nullptr,             nullptr,             "FACILITY_WIN32",
      "FACILITY_WINDOWS",  "FACILITY_SSPI",     "FACILITY_CONTROL",  "FACILITY_CERT",
      "FACILITY_INTERNET", "FACILITY_MEDIASERVER", "FACILITY_MSMQ",  "FACILITY_SETUPAPI"};
  const unsigned facility = (static_cast<unsigned>(code) >> 16) & 0x1FFF;
  const char* name = facility < kNames.size() ? kNames[facility] : nullptr;
  return name ? name : "FACILITY_UNKNOWN";
}
