// One connection of the fake transport: a channel ("bidi", "print" ...) of
// one device handle. Its peer 0 is the device; fake visitors are run by the
// plug-in's script, other visitors pass through; data written is recorded.
#pragma once

#include "service/model/frame/LinkedComponent.h"

#include <string>

class Device;

class FakeConnection : public LinkedComponent {
 public:
  FakeConnection(DWORD handle, const std::string& connectionName);
  ~FakeConnection() override;

  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  DWORD doClose() override;

  DWORD getHandle() const { return handle; }
  // The device the manager last handed the connection to.
  void setDevice(Device* holder) { device = holder; }

 private:
  DWORD handle;
  Device* device = nullptr;
};
