// Treats arbitrary bytes as what a printer's bulk-in pipe delivers to the
// NPA layer of its print chain: replies and alerts, whole, continued over
// several packets, cut short or no packets at all. The first byte gives
// how many size bytes follow; they cut the rest into deliveries (cycling),
// so that a delivery holds several packets, parts of them or both. Nothing
// may be read beyond a delivery, and what comes up is never empty and
// never more than arrived: continued packets are given up as one message,
// without the headers of all but the first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/esc/NpaProtocol.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Counts what is handed up.
class Recorder : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Data& data) override {
    check(data.size() > 0);
    bytes += static_cast<std::size_t>(data.size());
  }
  std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t sizeCount = 1 + (bytes[0] & 0x07);
  std::size_t at = 1;
  std::vector<std::size_t> schedule;
  for (std::size_t i = 0; i < sizeCount && at < size; ++i, ++at) schedule.push_back(1 + bytes[at]);
  if (schedule.empty()) schedule.push_back(size);

  Recorder upper;
  NpaProtocol protocol;
  protocol.setPeer(0, &upper);
  std::size_t delivered = 0;
  for (std::size_t i = 0; at < size; ++i) {
    const std::size_t take = std::min(schedule[i % schedule.size()], size - at);
    // A buffer of its own, so that a read beyond the delivery is one
    // beyond the allocation.
    std::vector<std::uint8_t> piece(bytes + at, bytes + at + take);
    Data data(piece.data(), static_cast<int>(piece.size()));
    protocol.doAccept(data);
    delivered += take;
    at += take;
  }
  protocol.setPeer(0, nullptr);
  check(upper.bytes <= delivered);
  return 0;
}
