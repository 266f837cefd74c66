/*
 * The visits overridden here ignore their components and funnel into fail, which traces the
 * operation's name and leaves ERROR_INVALID_FUNCTION in the visitor; the visits return void, so
 * that error code is how the failure is reported. The Esc visits are not overridden: their
 * Usb1Visitor defaults call doAtPrintProtocol virtually, so they fail here too, traced under that
 * name.
 */
#include "transports/usb1/core/Usb1NullVisitor.h"

#include "platform/base/base.h"
#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1NullVisitor::Usb1NullVisitor(Registration registration) : Usb1Visitor(kName, registration) {}

void Usb1NullVisitor::fail(const char* operation) {
  auto trace = usb1Trace(2, [&] { return std::string("Usb1NullVisitor::") + operation + ": "; });
  // The trace only records the result; setErrorCode below is what makes the visit count as failed.
  trace.setResult(platform::errorName(ERROR_INVALID_FUNCTION));
  setErrorCode(ERROR_INVALID_FUNCTION);
}

void Usb1NullVisitor::doAtPrintProtocol(LinkedComponent&, LinkedComponent*) { fail("doAtPrintProtocol"); }

void Usb1NullVisitor::doAtPrintAdapter(LinkedComponent&, LinkedComponent*) { fail("doAtPrintAdapter"); }

void Usb1NullVisitor::doAtMux(LinkedComponent&, LinkedComponent*) { fail("doAtMux"); }

void Usb1NullVisitor::doAtUsb1NpaProtocol(LinkedComponent&, LinkedComponent*) { fail("doAtUsb1NpaProtocol"); }

void Usb1NullVisitor::doAtUsb1PrintProtocol(LinkedComponent&, LinkedComponent*) { fail("doAtUsb1PrintProtocol"); }

void Usb1NullVisitor::doAtUsb1PrintAdapter(LinkedComponent&, LinkedComponent*) { fail("doAtUsb1PrintAdapter"); }

void Usb1NullVisitor::doAtUsb1NpaWrapPrintProtocol(LinkedComponent&, LinkedComponent*) {
  fail("doAtUsb1NpaWrapPrintProtocol");
}

void Usb1NullVisitor::doAtUsb1LocalScanProtocol(LinkedComponent&, LinkedComponent*) {
  fail("doAtUsb1LocalScanProtocol");
}

void Usb1NullVisitor::doAtUsb1ObjectStoreProtocol(LinkedComponent&, LinkedComponent*) {
  fail("doAtUsb1ObjectStoreProtocol");
}

Usb1Visitor* Usb1NullVisitor::clone() const { return new Usb1NullVisitor(Registration::None); }
