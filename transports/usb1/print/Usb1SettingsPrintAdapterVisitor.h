// "usb1AdapterParmsVisitor": at the print adapter it sets the adapter's
// always-terminate flag (true), so that closing stops the reader's pending
// read at once instead of waiting for the read-break echo.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1SettingsPrintAdapterVisitor : public Usb1Visitor {
 public:
  explicit Usb1SettingsPrintAdapterVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;

 private:
  bool alwaysTerminate = true;
};
