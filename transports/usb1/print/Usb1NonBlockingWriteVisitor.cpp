#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/Usb1Settings.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

Usb1NonBlockingWriteVisitor::Usb1NonBlockingWriteVisitor(Registration registration)
    : Usb1Visitor(VisitorName::nonBlockingWrite, registration),
      writeTimeout(Usb1Settings::getLong(Usb1Settings::kNpaWriteTimeout, Usb1Settings::kDefaultNpaWriteTimeout)) {}

void Usb1NonBlockingWriteVisitor::doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1NonBlockingWriteVisitor::doAtUsb1Adapter: "; });
  if (Data* data = getData()) static_cast<Usb1PrintAdapter&>(component).write(*data, writeTimeout);
}

Usb1Visitor* Usb1NonBlockingWriteVisitor::clone() const { return new Usb1NonBlockingWriteVisitor(Registration::None); }
