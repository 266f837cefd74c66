#include "client/api/ClientForward.h"
#include "export/Common/RegistryLogger.h"

namespace client {

void Call::open(std::string name) {
  if (BasicLogger* logger = BasicLogger::getRegistryLogger())
    trace.emplace(logger, &logChannelComClient, std::move(name), 2, true);
}

std::string Call::exceptionText(const Exception& exception, DWORD code) const {
  if (names.messageInException) return exception.getMessage();
  return " exception=" + std::to_string(code);
}

void reportHandles(const std::vector<char>& list, DWORD clientId, DeviceEnumCallback callback, const char* entryLine) {
  const std::string text(list.data(), strnlen(list.data(), list.size()));
  std::size_t at = 0;
  for (std::size_t colon; (colon = text.find(':', at)) != std::string::npos; at = colon + 1) {
    const DWORD handle = static_cast<DWORD>(std::atol(text.substr(at, colon - at).c_str()));
    if (clientLogEnabled(8))
      clientLog(8, std::string(entryLine) + " client callback()" + " clientId=" + std::to_string(clientId) +
                       " handle=" + std::to_string(handle));
    callback(clientId, handle);
  }
}

void reportNamePairs(const std::vector<unsigned char>& list, DWORD clientId, WindowsEnumCallback callback,
                     const char* entryLine) {
  std::size_t at = 0;
  while (at < list.size() && list[at] != 0) {
    const std::size_t nameLength = list[at];
    if (at + 1 + nameLength >= list.size()) return;
    const std::string name(reinterpret_cast<const char*>(&list[at + 1]), nameLength);
    at += 1 + nameLength;
    const std::size_t portLength = list[at];
    if (at + 1 + portLength > list.size()) return;
    const std::string port(reinterpret_cast<const char*>(&list[at + 1]), portLength);
    at += 1 + portLength;
    if (clientLogEnabled(8))
      clientLog(8, std::string(entryLine) + " client callback()" + " printobjectName=" + name + " portName=" + port);
    callback(clientId, name.c_str(), port.c_str());
  }
}

}  // namespace client
