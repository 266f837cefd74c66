// The top of a device's HID alert connection. Opening it registers this
// host with the device as a scan host (so that the device sends its panel
// reports here) and opens the HID TCP channel only while the device has a
// scanner connection: the scan session opens and closes that channel
// through the connection opener and closer visitors. Reports from below
// go up to the core's HID device; it writes nothing.
#pragma once

#include "platform/base/base.h"
#include "service/model/frame/LinkedComponent.h"

#include <string>

class Dov3HidSession : public LinkedComponent {
 public:
  explicit Dov3HidSession(const std::string& propertyText);
  ~Dov3HidSession() override;

  // The registration's result unless the lower chain was opened (then its
  // result); after the device's "try later" (122) it waits retryLaterWait.
  DWORD doOpen() override;
  DWORD doClose() override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

  // Reached by the opener and closer visitors: the lower chain's counted
  // open or close, its result in the visitor.
  using LinkedComponent::close;
  using LinkedComponent::open;
  void open(Visitor& visitor);
  void close(Visitor& visitor);
  DWORD registerHost();

  DWORD retryLaterWait = 4000;

 private:
  std::string propertyText;
};
