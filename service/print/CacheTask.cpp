#include "service/print/CacheTask.h"

#include "export/Common/Data.h"
#include "export/Common/FunctionTrace.h"
#include "platform/base/base.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/model/frame/Device.h"
#include "service/model/settings/ServiceLog.h"

namespace {

constexpr int kNpaHeaderSize = 8;

}  // namespace

CacheTask::CacheTask(Device* device, LinkedComponent* connection, Data* cache)
    : cache(cache), device(device), connection(connection) {}

CacheTask::~CacheTask() = default;

DWORD CacheTask::doExecute() {
  FunctionTrace trace(serviceLogger(), &logChannelServer,
                      "CacheTask::doExecute() handle=" + std::to_string(device->getHandle()), 2, true);
  {
    std::lock_guard<std::mutex> guard(lock);
    received = false;
  }
  attachTo(device);
  DWORD result = 1;
  try {
    result = runVisitor(device, connection, VisitorName::cache, nullptr);
  } catch (...) {
    detachFrom(device);
    throw;
  }
  // Detaching waits for a block being copied right now.
  detachFrom(device);
  bool got = false;
  {
    std::lock_guard<std::mutex> guard(lock);
    got = received;
  }
  if (result == 0 && !got) result = ERROR_TIMEOUT;
  trace.setResult(result);
  return result;
}

void CacheTask::doUpdate(Data& packet) {
  if (!CacheRequestCommand().matchesReply(packet)) return;
  std::lock_guard<std::mutex> guard(lock);
  if (received) return;
  if (!cache->putBytes(packet.getBuffer(), packet.size())) {
    serviceLog(logChannelServer, 8, "CacheTask::doUpdate() insufficient buffer space");
    return;
  }
  if (cache->size() > 0 && cache->getBuffer()[0] == 0xA5) cache->consume(kNpaHeaderSize, false);
  received = true;
}
