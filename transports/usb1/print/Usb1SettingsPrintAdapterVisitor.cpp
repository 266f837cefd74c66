/*
 * Carries one fixed flag to the print adapter under the name usb1AdapterParms; the adapter's
 * stopReading looks at it later, when it joins the reader thread.
 */
#include "transports/usb1/print/Usb1SettingsPrintAdapterVisitor.h"

#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/endpoints/Usb1PrintAdapter.h"

Usb1SettingsPrintAdapterVisitor::Usb1SettingsPrintAdapterVisitor(Registration registration)
    : Usb1Visitor(VisitorName::usb1AdapterParms, registration) {}

void Usb1SettingsPrintAdapterVisitor::doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1SettingsPrintAdapterVisitor::doAtUsb1Adapter: "; });
  static_cast<Usb1PrintAdapter&>(component).setAlwaysTerminate(alwaysTerminate);
  trace.log(std::string("Set adapter's alwaysTerminate_=") + (alwaysTerminate ? "true." : "false."));
}

// The copy is made with Registration::None, so only the prototype stands under the name.
Usb1Visitor* Usb1SettingsPrintAdapterVisitor::clone() const {
  return new Usb1SettingsPrintAdapterVisitor(Registration::None);
}
