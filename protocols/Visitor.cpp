/*
 * Holds the plain state of a visitor, a visitor that records being visited, and the manager that
 * hands visitors out. The setters store pointers without copying what they point at.
 */
#include "protocols/Visitor.h"

Visitor::~Visitor() = default;

void Visitor::doAtPrintAdapter(LinkedComponent&, LinkedComponent*) {}

void Visitor::doAtDevice(Device&, LinkedComponent*) {}

void Visitor::setLastComponent(LinkedComponent* component) { lastComponent = component; }

void Visitor::setData(Data* data) { this->data = data; }

Data* Visitor::getData() { return data; }

LinkedComponent* Visitor::getLastComponent() { return lastComponent; }

void Visitor::setExtra(int extra) { this->extra = extra; }

int Visitor::getExtra() { return extra; }

void MarkingVisitor::doAtPrintProtocol(LinkedComponent&, LinkedComponent*) { visited = true; }

void MarkingVisitor::doAtMux(LinkedComponent&, LinkedComponent*) { visited = true; }

void MarkingVisitor::doAtSession(LinkedComponent&, LinkedComponent*) { visited = true; }

VisitorManager::~VisitorManager() = default;

// The name is ignored: each call allocates a new MarkingVisitor, which the caller gives back
// through doRelease.
Visitor* VisitorManager::doGet(const std::string&) { return new MarkingVisitor(); }

// Ends the visitor's life, so it must come from new and not be used afterwards; null does nothing.
void VisitorManager::doRelease(Visitor* visitor) { delete visitor; }
