// "usb1ProtocolParmsVisitor": at the raw print protocol it applies the
// settings its data carries as a tag text: "readLoopbackRspTrap" (the echo
// filter of the read-break packet, on unless "false") and "flushPrintData"
// (stop a large write after the piece being written, when "true"). Without
// data it changes nothing.
#pragma once

#include "transports/usb1/core/Usb1Visitor.h"

class Usb1SettingsPrintProtocolVisitor : public Usb1Visitor {
 public:
  explicit Usb1SettingsPrintProtocolVisitor(Registration registration = Registration::Prototype);

  void doAtUsb1PrintProtocol(LinkedComponent& component, LinkedComponent* from) override;
  Usb1Visitor* clone() const override;

  // Reads the settings of a tag text into the visitor's fields.
  void extractParms(const Data& data);
  bool getReadLoopbackRspTrap() const { return readLoopbackRspTrap_; }
  bool getFlushPrintData() const { return flushPrintData_; }

 protected:
  Usb1SettingsPrintProtocolVisitor(const std::string& visitorName, Registration registration);

 private:
  bool readLoopbackRspTrap_ = true;
  bool flushPrintData_ = false;
};
