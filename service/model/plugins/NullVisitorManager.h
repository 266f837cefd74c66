// The visitor manager of a transport without a library: it hands out a new
// marking visitor for any name (which visits nothing) and deletes it again
// when it is given back.
#pragma once

#include "service/model/frame/Visitor.h"

class NullVisitorManager : public VisitorManager {
 public:
  NullVisitorManager();
  ~NullVisitorManager() override;
};
