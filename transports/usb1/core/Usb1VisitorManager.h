// The visitor manager of the USB transport (TransportGetVisitorManager hands
// it to the core): one prototype per visitor name, registered by the
// prototypes themselves at transport start; every request gets a new copy
// that the caller gives back with doRelease. A name without a prototype
// gets a Usb1NullVisitor, whose every visit fails with 1.
#pragma once

#include <map>
#include <string>

#include "export/Common/CriticalSection.h"
#include "service/model/frame/Visitor.h"

class Usb1Visitor;

class Usb1VisitorManager : public VisitorManager {
 public:
  static Usb1VisitorManager* getInstance();
  // Deletes the manager (not the prototypes); a later getInstance makes a new one.
  static void destroyInstance();
  // Removes the registration of the name when it holds this visitor, on
  // the manager that exists (none is made for it).
  static void removeIfRegistered(const std::string& visitorName, const Usb1Visitor* visitor);

  Usb1VisitorManager();
  ~Usb1VisitorManager() override;

  // The first registration of a name stays in force: true when this one
  // was taken.
  bool addVisitor(const std::string& visitorName, Usb1Visitor* visitor);
  // A new visitor owned by the caller; never null.
  Visitor* doGet(const std::string& visitorName) override;
  // Deletes it (nothing for null).
  void doRelease(Visitor* visitor) override;
  void release(Visitor* visitor) { doRelease(visitor); }

  bool isRegistered(const std::string& visitorName);

 private:
  void remove(const std::string& visitorName, const Usb1Visitor* visitor);

  CriticalSection lock;
  std::map<std::string, Usb1Visitor*> prototypes;
};
