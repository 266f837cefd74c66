// Hands out visitors by name: a clone of the prototype registered under the
// name, or a Daz1NullVisitor (result 1) for any other name. The caller owns
// what it gets and gives it back to doRelease. Guarded by `lock`, since the
// core asks from several threads.
#pragma once

#include "service/model/frame/Visitor.h"
#include "transports/daz1/core/Daz1Visitor.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class Daz1VisitorManager : public VisitorManager {
 public:
  static Daz1VisitorManager* getInstance();
  static void destroyInstance();

  ~Daz1VisitorManager() override;

  Visitor* doGet(const std::string& name) override;
  void doRelease(Visitor* visitor) override;
  // Enters a prototype under its own name (replacing one of the same name).
  void registerPrototype(std::unique_ptr<Daz1Visitor> prototype);

 private:
  Daz1VisitorManager() = default;

  std::mutex lock;
  std::map<std::string, std::unique_ptr<Daz1Visitor>> prototypes;
};
