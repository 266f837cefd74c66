/*
 * Makes a new FakeVisitor on the heap at each doGet and deletes it in doRelease, without reuse.
 */
#include "service/testing/FakeVisitorManager.h"

#include "service/testing/FakeVisitor.h"

FakeVisitorManager::FakeVisitorManager() = default;

FakeVisitorManager::~FakeVisitorManager() = default;

Visitor* FakeVisitorManager::doGet(const std::string& name) { return new FakeVisitor(name); }

void FakeVisitorManager::doRelease(Visitor* visitor) { delete visitor; }
