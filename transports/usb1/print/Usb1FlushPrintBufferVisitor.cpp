#include "transports/usb1/print/Usb1FlushPrintBufferVisitor.h"

#include "protocols/TransportNames.h"

Usb1FlushPrintBufferVisitor::Usb1FlushPrintBufferVisitor(Registration registration)
    : Usb1SettingsPrintProtocolVisitor(VisitorName::flushPrintBuffer, registration),
      settings(std::string("<flushPrintData>true</flushPrintData>")) {
  Visitor::setData(&settings);
}

void Usb1FlushPrintBufferVisitor::setData(Data* data) { Visitor::setData(data ? data : &settings); }

Usb1Visitor* Usb1FlushPrintBufferVisitor::clone() const { return new Usb1FlushPrintBufferVisitor(Registration::None); }
