// The visitor base shared by the service library and every transport
// plug-in. A task asks the transport's visitor manager for a visitor by
// name, gives it the data and the device, and lets the device's connection
// accept it; the visitor travels along the chain of linked components until
// it reaches the component class it was made for, does its work there and
// records a result (a Win32 number). Transport visitors derive from it, add
// one doAt operation per transport component class and override the doAt of
// the class they work on.
//
// LinkedComponent and Device belong to the device model (service/); the
// pass-through only calls their virtual forwarding operations, so this
// library needs their declarations but none of their code.
#pragma once

#include "platform/base/base.h"

#include <string>

class Data;
class Device;
class LinkedComponent;

class Visitor {
 public:
  Visitor() = default;
  virtual ~Visitor();

  // Pass-through: a visitor that came from component's peer0 moves on to its
  // peer1 and otherwise to its peer0; the component becomes the target.
  virtual void doAtPrintProtocol(LinkedComponent& component, LinkedComponent* peer0);
  // Does nothing.
  virtual void doAtPrintAdapter(LinkedComponent& component, LinkedComponent* peer0);
  // Pass-through.
  virtual void doAtMux(LinkedComponent& component, LinkedComponent* peer0);
  // Pass-through.
  virtual void doAtSession(LinkedComponent& component, LinkedComponent* peer0);
  // Does nothing.
  virtual void doAtDevice(Device& device, LinkedComponent* peer0);

  // The component the visitor was last at (not owned); the caller sets it to
  // the device before the first accept.
  virtual void setTarget(LinkedComponent* component);
  // The data the visitor carries (not owned).
  virtual void setData(Data* data);
  virtual Data* getData();
  virtual LinkedComponent* getTarget();
  // A second argument word.
  virtual void setNumber(int number);
  virtual int getNumber();

  // The visit's result, a Win32 number (0 at start).
  void setErrorCode(DWORD code) { errorCode = code; }
  DWORD getErrorCode() const { return errorCode; }
  void setName(const std::string& name) { this->name = name; }
  const std::string& getName() const { return name; }

 protected:
  DWORD errorCode = 0;
  LinkedComponent* target = nullptr;
  Data* data = nullptr;
  int number = 0;
  std::string name;
};

// The visitor a transport without visitors hands out: its three
// pass-through operations only note that they were called.
class MarkingVisitor : public Visitor {
 public:
  void doAtPrintProtocol(LinkedComponent& component, LinkedComponent* peer0) override;
  void doAtMux(LinkedComponent& component, LinkedComponent* peer0) override;
  void doAtSession(LinkedComponent& component, LinkedComponent* peer0) override;

  bool isVisited() const { return visited; }

 private:
  bool visited = false;
};

// The base of the transports' visitor managers, which hand out their own
// visitors by name. The base answers a new MarkingVisitor for any name and
// deletes what it is given back.
class VisitorManager {
 public:
  virtual ~VisitorManager() = 0;
  virtual Visitor* doGet(const std::string& name);
  virtual void doRelease(Visitor* visitor);
};
