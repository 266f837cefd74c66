// libFuzzer target over the readers of host-configuration datagrams from
// the network: a device's answer to the query (names, counts, TXT data and
// its "KEY value" strings) into a record, the set-address reply check
// against a pending request, and the set-address datagram built back from
// whatever record an answer gave. Nothing may read past the datagram,
// and every record stays within its bounds.
#include "transports/dov3/hostconfig/HcpMessages.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Dotted text without Winsock, as the fuzzer runs without the module.
ULONG dottedAddress(const std::string& text) {
  in_addr a{};
  return ::inet_pton(AF_INET, text.c_str(), &a) == 1 ? ntohl(a.s_addr) : 0xFFFFFFFF;
}

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HcpDeviceRecord record;
  if (hcp::readAnswer(data, size, record, dottedAddress)) {
    check(record.getDeviceIds().size() <= HcpDeviceRecord::kMaxListEntries);
    check(record.getAttached().size() <= HcpDeviceRecord::kMaxListEntries);
    check(record.getHostName().size() <= hcp::kMaxText);
    check(record.getMacAddress().empty() || record.getMacAddress().size() == 12);
    record.setNewAddress(record.getAddress());
    if (auto datagram = hcp::makeSetAddress(record)) check(datagram->size() >= 34 + 15);
  }
  HcpDeviceRecord pending;
  pending.setMacAddress("0000AA11BB22");
  DWORD result = 0;
  if (hcp::checkSetAddressReply(data, size, pending, result)) check(result == 0 || result == 1325 || result == 1117);
  return 0;
}
