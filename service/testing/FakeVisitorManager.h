// The fake transport's visitor manager: a new fake visitor of any name,
// deleted again when it is given back.
#pragma once

#include "service/model/frame/Visitor.h"

class FakeVisitorManager : public VisitorManager {
 public:
  FakeVisitorManager();
  ~FakeVisitorManager() override;

  Visitor* doGet(const std::string& name) override;
  void doRelease(Visitor* visitor) override;
};
