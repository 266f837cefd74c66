// Treats arbitrary bytes as a printer's reply: every NPA predicate, every
// request's reply test and every reply parser must stay inside the bytes.
#include "protocols/NpaCommands.h"
#include "protocols/RegisterForAlertsCommands.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const int n = static_cast<int>(size > 65536 ? 65536 : size);
  const Data reply(bytes, n);

  const NpaCommand received(reply);
  (void)received.isValid();
  (void)received.isLengthConsistent();
  (void)received.isContinued();
  (void)received.isRejected();
  (void)received.isFinal();
  (void)received.isAlert();
  // A received packet used as a request must not read past itself either.
  (void)received.matchesReply(reply);

  const JobStartCommand start;
  long jobId = 0;
  if (start.getPrinterJobId(reply, jobId)) check(jobId >= 0 && jobId <= 0xFFFF);

  const DcSummaryCommand summary;
  long packetSize = 0;
  if (summary.getMaxPacketSize(reply, packetSize)) check(packetSize >= 0 && packetSize <= 0xFFFF);
  unsigned char levels[3];
  (void)summary.getNpaVersions(reply, levels);

  (void)CacheRequestCommand().matchesReply(reply);
  (void)JobEndCommand().matchesReply(reply);
  (void)SetLastDateCommand().matchesReply(reply);
  (void)NamePrintJobCommand().matchesReply(reply);
  (void)StartNpaModeCommand().matchesReply(reply);
  (void)RegisterForDeviceStatusAlertsCommand().matchesReply(reply);
  (void)RegisterForCorvexaExtensionAlertsCommand().matchesReply(reply);
  (void)RegisterForPanelAlertsCommand().matchesReply(reply);
  (void)RegisterForCorvexaExtendedAlertsCommand().matchesReply(reply);
  (void)RegisterForCorvexaExtendedAlertsWithLanguageIdCommand().matchesReply(reply);

  const Data payload = unwrapObjectStorePacket(reply);
  check(payload.size() <= reply.size());
  check(packetToText(reply).size() == static_cast<std::size_t>(n));
  return 0;
}
