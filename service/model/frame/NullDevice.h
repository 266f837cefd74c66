// The component that stands in where no transport supplies a connection: it
// is named "null" and answers 6 (invalid handle) to opens, closes, data and
// visitors, so that every operation on a device without a transport fails
// cleanly.
#pragma once

#include "service/model/frame/LinkedComponent.h"

class NullDevice : public LinkedComponent {
 public:
  // The process-wide null device.
  static NullDevice& getInstance();

  NullDevice();
  ~NullDevice() override;

  using LinkedComponent::doAccept;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  void doWrite(Data& data) override;
  [[nodiscard]] DWORD doOpen() override;
  [[nodiscard]] DWORD doClose() override;
};
