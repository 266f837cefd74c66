// "flushPrintBufferVisitor": a protocol settings visitor that carries its
// own settings text (flushPrintData "true"), so that at the raw print
// protocol it stops a large write after the piece being written. The core
// gives it no data of its own (a null data keeps the visitor's).
#pragma once

#include "export/Common/Data.h"
#include "transports/usb1/print/Usb1SettingsPrintProtocolVisitor.h"

class Usb1FlushPrintBufferVisitor : public Usb1SettingsPrintProtocolVisitor {
 public:
  explicit Usb1FlushPrintBufferVisitor(Registration registration = Registration::Prototype);

  void setData(Data* data) override;
  Usb1Visitor* clone() const override;

 private:
  Data settings;
};
