// The visitor of the USB transport: the Visitor base plus one operation per
// component class of the USB chains, each defaulting to the generic visit
// of its kind (protocols and the session pass the visitor on, the adapter
// does nothing), and a name under which the visitor manager knows it. Each
// component calls the operation of its own class with itself, so a visitor
// that overrides one may take the component as that class. Prototypes
// register with Usb1VisitorManager when made; copies (clone) and one-shot
// visitors do not, and a registered visitor takes its registration back
// when it goes, so the manager never clones a visitor that is gone.
#pragma once

#include <string>

#include "service/model/frame/Visitor.h"

class Usb1Visitor : public Visitor {
 public:
  // Whether a new visitor offers itself to the manager as the prototype of
  // its name.
  enum class Registration { Prototype, None };

  explicit Usb1Visitor(const std::string& visitorName, Registration registration = Registration::Prototype);
  ~Usb1Visitor() override;
  Usb1Visitor(const Usb1Visitor&) = delete;
  Usb1Visitor& operator=(const Usb1Visitor&) = delete;

  virtual void doAtUsb1NpaProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1PrintProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1PrintAdapter(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1NpaWrapPrintProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1LocalScanProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1EscProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1EscDataProtocol(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1Session(LinkedComponent& component, LinkedComponent* from);
  virtual void doAtUsb1ObjectStoreProtocol(LinkedComponent& component, LinkedComponent* from);
  // A new visitor of the same class with its construction values, owned by
  // the caller and not registered.
  virtual Usb1Visitor* clone() const;

  const std::string& getVisitorName() const { return getName(); }

 private:
  // Whether the manager took this visitor as its name's prototype.
  bool registered = false;
};

// The USB visitor behind a visitor, or null for a visitor of another kind
// (which the USB components then treat with its generic visits).
Usb1Visitor* asUsb1Visitor(Visitor& visitor);
