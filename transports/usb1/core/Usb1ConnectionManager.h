// The connection manager of the USB transport (TransportGetConnectionManager
// hands it to the core): one connection chain per device handle, whatever
// the connection name asked for, counted per holder. A missing chain is made
// by the connection factory manager; the last holder's release has it
// unmade. The transport's own serial-number readers get their chains here
// too (forceGet). A failed request answers the null connection, which is
// never registered.
//
// A chain made for a transport string without a Handle is handed out but
// not shared; its holder's release unmakes it (it would otherwise be lost,
// with its reader thread, for good).
#pragma once

#include <map>
#include <set>
#include <string>

#include "export/Common/CriticalSection.h"
#include "service/model/plugins/ConnectionManager.h"

class LinkedComponent;

class Usb1ConnectionManager : public ConnectionManager {
 public:
  static Usb1ConnectionManager* getInstance();
  // Closes and unmakes every registered connection, however many holders
  // it still has, and deletes the manager (transport stop).
  static void destroy();

  Usb1ConnectionManager();
  ~Usb1ConnectionManager() override;

  LinkedComponent* doGet(Device* device, const std::string& transportString,
                         const std::string& connectionName) override;
  DWORD doRelease(LinkedComponent* connection) override;
  LinkedComponent* doForceGet(Device* device, const std::string& transportString,
                              const std::string& connectionName) override;
  // The transport's own entries, for upper peers that are not devices.
  LinkedComponent* get(LinkedComponent* upperPeer, const std::string& transportString,
                       const std::string& connectionName);
  LinkedComponent* forceGet(LinkedComponent* upperPeer, const std::string& transportString,
                            const std::string& connectionName);

  // The registered connection of a handle and its use count (tests, logs);
  // null and 0 when none.
  LinkedComponent* findConnection(long handle);
  int getConnectionCount();

 private:
  LinkedComponent* obtain(LinkedComponent* upperPeer, const std::string& transportString,
                          const std::string& connectionName, bool force);
  // With the lock held.
  LinkedComponent* getConnection(const std::string& transportString, const std::string& connectionName);
  bool addConnection(LinkedComponent* connection, const std::string& transportString);
  bool removeConnection(LinkedComponent* connection);
  static void deleteConnection(const std::string& key, LinkedComponent* connection);

  CriticalSection lock;
  std::map<std::string, LinkedComponent*> registry;
  // Chains made for transport strings without a handle: they cannot be
  // shared, but their one holder's release still unmakes them.
  std::set<LinkedComponent*> unregistered;
};
