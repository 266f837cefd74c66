#include "service/model/frame/Visitor.h"

#include "service/model/frame/LinkedComponent.h"

namespace {

// A visitor that a component does not handle moves on to the component's
// other neighbour, away from the one it came from. The dynamic-type check of
// the sanitizer would tie this library to the device model's type
// information; the calls themselves only go through the vtable.
__attribute__((no_sanitize("vptr"))) void passThrough(Visitor& visitor, LinkedComponent& component,
                                                     LinkedComponent* peer0) {
  const bool fromPeer0 = visitor.getTarget() == peer0;
  visitor.setTarget(&component);
  if (fromPeer0) {
    component.forwardToPeer1(visitor);
  } else {
    component.forwardToPeer0(visitor);
  }
}

}  // namespace

Visitor::~Visitor() = default;

void Visitor::doAtPrintProtocol(LinkedComponent& component, LinkedComponent* peer0) {
  passThrough(*this, component, peer0);
}

void Visitor::doAtPrintAdapter(LinkedComponent&, LinkedComponent*) {}

void Visitor::doAtMux(LinkedComponent& component, LinkedComponent* peer0) { passThrough(*this, component, peer0); }

void Visitor::doAtSession(LinkedComponent& component, LinkedComponent* peer0) {
  passThrough(*this, component, peer0);
}

void Visitor::doAtDevice(Device&, LinkedComponent*) {}

void Visitor::setTarget(LinkedComponent* component) { target = component; }

void Visitor::setData(Data* data) { this->data = data; }

Data* Visitor::getData() { return data; }

LinkedComponent* Visitor::getTarget() { return target; }

void Visitor::setNumber(int number) { this->number = number; }

int Visitor::getNumber() { return number; }

void MarkingVisitor::doAtPrintProtocol(LinkedComponent&, LinkedComponent*) { visited = true; }

void MarkingVisitor::doAtMux(LinkedComponent&, LinkedComponent*) { visited = true; }

void MarkingVisitor::doAtSession(LinkedComponent&, LinkedComponent*) { visited = true; }

VisitorManager::~VisitorManager() = default;

Visitor* VisitorManager::doGet(const std::string&) { return new MarkingVisitor(); }

void VisitorManager::doRelease(Visitor* visitor) { delete visitor; }
