#include "platform/spooler/LocalPortMonitor.h"

#include "platform/spooler/SpoolerState.h"

#include <cstring>
#include <string>

namespace platform::spooler {

namespace {

// The longest port name the monitor takes, in characters (MAX_PATH).
constexpr std::size_t kMaxPortName = 260;

// The channel handle carries the access the spooler granted.
struct Channel {
  DWORD access = 0;
};

BOOL xcvOpenPort(HANDLE, LPCWSTR, DWORD grantedAccess, PHANDLE xcv) {
  if (!xcv) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *xcv = new Channel{grantedAccess};
  return TRUE;
}

BOOL xcvClosePort(HANDLE xcv) {
  delete static_cast<Channel*>(xcv);
  return TRUE;
}

// The port name of the input: a UTF-16 text that ends with its NUL inside
// the input, of printable characters, no longer than kMaxPortName. Empty
// when the input is none of that.
std::string portName(const BYTE* input, DWORD size) {
  if (!input || size < 2 || size % 2 != 0) return {};
  std::string name;
  for (DWORD at = 0; at + 1 < size; at += 2) {
    char16_t c = 0;
    std::memcpy(&c, input + at, sizeof c);
    if (c == 0) return name;
    // Registry value names of the stand-in are ANSI: other characters are refused.
    if (c < 0x20 || c > 0xFF || name.size() == kMaxPortName) return {};
    name.push_back(static_cast<char>(c));
  }
  return {};
}

DWORD xcvDataPort(HANDLE xcv, LPCWSTR dataName, PBYTE input, DWORD inputSize, PBYTE output, DWORD outputSize,
                  PDWORD needed) {
  if (!xcv || !dataName || !needed) return ERROR_INVALID_PARAMETER;
  const auto* channel = static_cast<const Channel*>(xcv);
  std::u16string command(dataName);
  *needed = 0;
  if (command == u"AddPort" || command == u"DeletePort") {
    if (!(channel->access & SERVER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
    const std::string name = portName(input, inputSize);
    if (name.empty()) return ERROR_INVALID_PARAMETER;
    return command == u"AddPort" ? addLocalPort(name) : deleteLocalPort(name);
  }
  if (command == u"PortExists") {
    const std::string name = portName(input, inputSize);
    if (name.empty()) return ERROR_INVALID_PARAMETER;
    *needed = sizeof(BOOL);
    if (!output || outputSize < sizeof(BOOL)) return ERROR_INSUFFICIENT_BUFFER;
    PortRecord port;
    const BOOL exists = findPort(name, port) ? TRUE : FALSE;
    std::memcpy(output, &exists, sizeof exists);
    return ERROR_SUCCESS;
  }
  return ERROR_INVALID_PARAMETER;
}

MONITOR2 makeTable() {
  MONITOR2 table{};
  table.cbSize = sizeof(MONITOR2);
  table.pfnXcvOpenPort = &xcvOpenPort;
  table.pfnXcvDataPort = &xcvDataPort;
  table.pfnXcvClosePort = &xcvClosePort;
  return table;
}

}  // namespace

const MONITOR2& localPortMonitorTable() {
  static const MONITOR2 table = makeTable();
  return table;
}

}  // namespace platform::spooler
