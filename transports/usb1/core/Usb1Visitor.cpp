/*
 * Ties a visitor's registration to its lifetime and supplies the fallback for each USB visit. A
 * fallback calls the generic operation virtually, so a subclass that overrides only
 * doAtPrintProtocol also receives the protocol visits it did not override.
 */
#include "transports/usb1/core/Usb1Visitor.h"

#include "transports/usb1/core/Usb1VisitorManager.h"

Usb1Visitor::Usb1Visitor(const std::string& visitorName, Registration registration) {
  setName(visitorName);
  // The flag keeps addVisitor's answer: a second prototype of a taken name stays false, and its
  // destructor then leaves the first one's entry alone.
  if (registration == Registration::Prototype)
    registered = Usb1VisitorManager::getInstance()->addVisitor(visitorName, this);
}

Usb1Visitor::~Usb1Visitor() {
  if (registered) Usb1VisitorManager::removeIfRegistered(getName(), this);
}

void Usb1Visitor::doAtUsb1NpaProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Usb1Visitor::doAtUsb1PrintProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Usb1Visitor::doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintAdapter(component, from);
}

void Usb1Visitor::doAtUsb1NpaWrapPrintProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Usb1Visitor::doAtUsb1LocalScanProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Usb1Visitor::doAtUsb1EscProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Usb1Visitor::doAtUsb1EscDataProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

void Usb1Visitor::doAtUsb1Session(LinkedComponent& component, LinkedComponent* from) { doAtSession(component, from); }

void Usb1Visitor::doAtUsb1ObjectStoreProtocol(LinkedComponent& component, LinkedComponent* from) {
  doAtPrintProtocol(component, from);
}

// The manager hands out the result of clone, so a subclass that does not override this is copied
// as a plain Usb1Visitor without its own visits.
Usb1Visitor* Usb1Visitor::clone() const { return new Usb1Visitor("Usb1Visitor", Registration::None); }

// The cast checks the run-time type and yields null on a mismatch, so callers must test the
// result.
Usb1Visitor* asUsb1Visitor(Visitor& visitor) { return dynamic_cast<Usb1Visitor*>(&visitor); }
