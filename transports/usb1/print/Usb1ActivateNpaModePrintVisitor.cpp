#include "transports/usb1/print/Usb1ActivateNpaModePrintVisitor.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

Usb1ActivateNpaModePrintVisitor::Usb1ActivateNpaModePrintVisitor(Registration registration)
    : Usb1Visitor(VisitorName::startNpaMode, registration) {}

void Usb1ActivateNpaModePrintVisitor::doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1ActivateNpaModePrintVisitor::doAtUsb1Adapter: "; });
  Data* data = getData();
  if (!data) return;
  static_cast<Usb1PrintAdapter&>(component).doWrite(*data);
  // The caller reads the visitor's result as well as the data's.
  setErrorCode(data->getErrorCode());
}

Usb1Visitor* Usb1ActivateNpaModePrintVisitor::clone() const {
  return new Usb1ActivateNpaModePrintVisitor(Registration::None);
}
