// A visitor of the fake transport: it carries its name, and the plug-in's
// script decides what it does when a fake connection accepts it.
#pragma once

#include "service/model/frame/Visitor.h"

class FakeVisitor : public Visitor {
 public:
  explicit FakeVisitor(const std::string& visitorName);
  ~FakeVisitor() override;
};
