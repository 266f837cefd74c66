// The base state of the print write end point: every operation is refused
// (logged, error code 1 on a given data, answer 1). One shared object per
// state class; the end point holds which one is current.
#pragma once

#include "platform/base/base.h"

#include <string>

class Data;
class Usb1PrintWriteEndPoint;

class Usb1PrintWriteEndPointState {
 public:
  explicit Usb1PrintWriteEndPointState(const std::string& name = "Usb1PrintWriteEndPointState");
  virtual ~Usb1PrintWriteEndPointState();

  // Nothing in every state.
  virtual void enter(Usb1PrintWriteEndPoint& endPoint);
  virtual DWORD doOpen(Usb1PrintWriteEndPoint& endPoint);
  virtual DWORD doClose(Usb1PrintWriteEndPoint& endPoint);
  virtual DWORD doWrite(Usb1PrintWriteEndPoint& endPoint, Data& data, unsigned timeout);
  virtual DWORD doWrite(Usb1PrintWriteEndPoint& endPoint, Data& data);

  const std::string& getName() const { return name; }

 private:
  std::string name;
};
