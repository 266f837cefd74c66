// Fetches a printer's status block through the transport's "cacheVisitor"
// on the printer's "cache" connection and copies it into the caller's
// buffer, which the caller has sized to the largest block it accepts; an
// NPA block is seen from its payload on. Run by CpdPrinter::doGetCache.
#pragma once

#include "service/model/events/Observer.h"
#include "service/model/tasks/Task.h"

#include <mutex>

class CacheTask : public Task, public Observer {
 public:
  CacheTask(Device* device, LinkedComponent* connection, Data* cache);
  ~CacheTask() override;

  // 0, the visitor's error, or 1460 when no block that fits arrived.
  DWORD doExecute() override;
  using Observer::doUpdate;
  // On the transport's reader thread; the first block that answers the
  // cache request is taken.
  void doUpdate(Data& packet) override;

 private:
  std::mutex lock;
  bool received = false;
  Data* cache;
  Device* device;
  LinkedComponent* connection;
};
