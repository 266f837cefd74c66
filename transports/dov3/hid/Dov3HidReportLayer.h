// Where a device's HID reports enter its HID alert connection: it records
// itself with the report listener as the receiver of its device's reports
// for as long as it lives, and passes each report up (the NPA layer above
// splits it into packets). It writes nothing.
#pragma once

#include "service/model/frame/LinkedComponent.h"

#include <string>

class Dov3HidReportLayer : public LinkedComponent {
 public:
  explicit Dov3HidReportLayer(const std::string& propertyText);
  ~Dov3HidReportLayer() override;

  DWORD doOpen() override;
  DWORD doClose() override;
  void doAccept(Data& data) override;
  void doAccept(Visitor& visitor) override;
  using LinkedComponent::doAccept;

 private:
  std::string propertyText;
};
