// Every printer, scanner and operator-panel object of the service library:
// a linked component whose whole description is one property text (its
// transport string), observable by the tasks that wait for its packets. It
// answers its handle (read from the text and cached), refuses writes to
// properties whose descriptor is not "Writeable", and persists itself
// through the kind bases (Printer, Scanner, Hid). Owned by the device
// interface that made it.
#pragma once

#include "platform/base/base.h"
#include "service/model/events/Subject.h"
#include "service/model/frame/LinkedComponent.h"

#include <atomic>
#include <string>

class Data;

class Device : public LinkedComponent, public Subject {
 public:
  Device();
  ~Device() override;

  using LinkedComponent::doAccept;
  // The visitor's device visit, with this device and its peer 0.
  void doAccept(Visitor& visitor) override;

  // The Handle property of the transport string, cached once read; 0 when
  // the text holds none (read again at the next call). Never throws.
  [[nodiscard]] virtual DWORD getHandle();
  virtual std::string getTransportString();
  // Property writes of the device kinds that take them; 1359 here.
  [[nodiscard]] virtual DWORD doSetByteArray(const char* key, const Data& value);
  [[nodiscard]] virtual DWORD doSetLong(const char* key, LONG value);
  [[nodiscard]] virtual DWORD doSetString(const char* key, const char* value);
  // Replaces the text and forgets the cached handle.
  virtual void setTransportString(std::string text);
  // Store the device's record (the kind bases); only logged here.
  virtual void doPersist();
  virtual void doUpdate();
  // The device's reaction to a broken connection: 1 here.
  virtual DWORD onConnectionLost();

  // 87 (and a log line) unless the descriptor's access is "Writeable";
  // otherwise the device's own write.
  [[nodiscard]] DWORD setByteArray(const char* key, const Data& value);
  [[nodiscard]] DWORD setLong(const char* key, LONG value);
  [[nodiscard]] DWORD setString(const char* key, const char* value);
  void getTransportString(std::string& out) { out = getTransportString(); }
  bool isBidiAllowed() const { return bidiAllowed; }
  void setBidiAllowedFlag(bool allowed) { bidiAllowed = allowed; }

 protected:
  // The transport connection of this device and channel name, from the
  // connection manager of the device's transport (never null), and its
  // return to that manager.
  LinkedComponent* getTransportConnection(const std::string& connectionName);
  DWORD releaseTransportConnection(LinkedComponent* connection);

 private:
  bool bidiAllowed = false;
  // Read by the print writer's thread and by callers at once.
  std::atomic<DWORD> cachedHandle{0};
  std::string transportString;
};
