// The connection manager and the visitor manager that the transport hands
// to the device core.
//
// Connections are shared by name (Dov3ConnectionFactories gives the name of
// a device's kind of connection) and counted per holder; the last release
// takes the chain apart. Where no factory makes a connection the core gets
// the null device, which answers every operation with an invalid-handle
// error and is never counted.
#pragma once

#include "service/model/frame/Visitor.h"
#include "service/model/plugins/ConnectionManager.h"
#include "transports/dov3/core/Dov3ConnectionLookup.h"

#include <map>
#include <mutex>
#include <string>

class Dov3Visitor;

class Dov3ConnectionManager : public ConnectionManager, public Dov3ConnectionLookup {
 public:
  static Dov3ConnectionManager* getInstance();
  // Unmakes the connections still held and deletes the manager.
  static void destroyInstance();

  Dov3ConnectionManager();
  ~Dov3ConnectionManager() override;

  LinkedComponent* doGet(Device* device, const std::string& transportString,
                         const std::string& connectionName) override;
  DWORD doRelease(LinkedComponent* connection) override;

  // For the transport's own owners (not devices).
  LinkedComponent* get(LinkedComponent* owner, const std::string& transportString, const std::string& kind);

  LinkedComponent* findConnection(const std::string& transportString, const std::string& kind) override;
  bool hasConnection(const std::string& transportString, const std::string& kind) override;
  void releaseConnection(LinkedComponent* connection) override;

  size_t getConnectionCount();

 private:
  std::mutex lock;
  std::map<std::string, LinkedComponent*> connections;
};

class Dov3VisitorManager : public VisitorManager {
 public:
  static Dov3VisitorManager* getInstance();
  static void destroyInstance();

  // Makes the registered prototypes and enters them.
  Dov3VisitorManager();
  ~Dov3VisitorManager() override;

  // A clone of the prototype of that name; a plain visitor (result 1) for
  // a name without one.
  Visitor* doGet(const std::string& name) override;
  void doRelease(Visitor* visitor) override;

  // A later prototype of the same name replaces the earlier; the manager
  // owns it.
  void registerVisitor(Dov3Visitor* prototype);

 private:
  std::map<std::string, Dov3Visitor*> prototypes;
};
