// Treats arbitrary bytes as what a device sends the legacy library: an alert
// of a CpdPrinter or a BpdPrinter, and a reply to a canned request. Every
// classification, the alert store and the reply's header removal must stay
// inside the bytes received.
#include "legacy/core/AlertRouter.h"
#include "legacy/core/BidiRequests.h"
#include "legacy/core/LegacyTrace.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static legacy::AlertStore store;
  static legacy::LegacyTrace trace([] { return std::string(); });
  const DWORD length = static_cast<DWORD>(size > 4096 ? 4096 : size);
  // An exactly sized copy: a read past it is caught.
  std::unique_ptr<unsigned char[]> packet(new unsigned char[length ? length : 1]);
  if (length) std::memcpy(packet.get(), bytes, length);

  for (const char* device : {"CpdPrinter", "BpdPrinter", "other"})
    (void)legacy::routeAlert(store, device, 0x2003, packet.get(), length, nullptr, trace);
  unsigned message = 0;
  (void)legacy::statusWindowAlert(packet.get(), length, &message);
  unsigned char body[64];
  WORD bodySize = sizeof body;
  (void)store.query(store.nextAlertId() - 1, body, &bodySize);

  const DWORD function = length ? packet[0] : 0;
  (void)legacy::buildBidiRequest(function, packet.get(), length);
  const std::size_t capacity = length / 2;
  (void)legacy::bidiReplyBody(function, packet.get(), capacity, length);
  return 0;
}
