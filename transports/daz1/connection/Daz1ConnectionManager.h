// Hands out one connection per device address: the first request for an
// address has its factory build the stack, every later request for that
// address (whatever connection name it asks for) shares it, and the release
// that brings its usage count to 0 unmakes it. Without an address, or when
// no stack can be built, the answer is the null connection.
//
// The core calls it from several threads: the map is guarded by `lock`,
// which is not held while a stack is unmade (that joins its threads).
#pragma once

#include "platform/base/base.h"
#include "service/model/plugins/ConnectionManager.h"

#include <map>
#include <mutex>

class Daz1ConnectionManager : public ConnectionManager {
 public:
  static Daz1ConnectionManager* getInstance();
  static void destroyInstance();

  ~Daz1ConnectionManager() override;

  LinkedComponent* doGet(Device* device, const std::string& transportString, const std::string& name) override;
  DWORD doRelease(LinkedComponent* connection) override;

  // doGet for any requester (the device, or a test's stand-in).
  LinkedComponent* get(LinkedComponent* requester, const std::string& transportString, const std::string& name);
  std::size_t connectionCount();

 private:
  Daz1ConnectionManager() = default;

  std::mutex lock;
  std::map<ULONG, LinkedComponent*> connections;
};
