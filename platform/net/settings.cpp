// The port settings of the root.
#include "platform/net/net.h"

#include <string>

namespace platform::net {

WORD portSetting(const std::string& name, WORD defaultPort) {
  const std::string text = rootSetting(name);
  // Five digits give at most 99999, so the sum below cannot overflow before the range check;
  // "65536" gets that far and is refused there.
  if (text.empty() || text.size() > 5) return defaultPort;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return defaultPort;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 0xFFFF ? static_cast<WORD>(value) : defaultPort;
}

// For 9100 this reads "Port9100" and falls back to 9100.
WORD fixedPort(WORD defaultPort) { return portSetting("Port" + std::to_string(defaultPort), defaultPort); }

}  // namespace platform::net
