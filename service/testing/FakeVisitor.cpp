/*
 * A visitor that does no more than store its name.
 */
#include "service/testing/FakeVisitor.h"

FakeVisitor::FakeVisitor(const std::string& visitorName) { setName(visitorName); }

FakeVisitor::~FakeVisitor() = default;
