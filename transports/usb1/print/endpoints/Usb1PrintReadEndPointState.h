// The base state of the print read end point: open and read are refused
// (logged, answer 1, the data untouched); close answers 0. One shared
// object per state class.
#pragma once

#include "platform/base/base.h"

#include <string>

class Data;
class Usb1PrintReadEndPoint;

class Usb1PrintReadEndPointState {
 public:
  explicit Usb1PrintReadEndPointState(const std::string& name = "Usb1PrintReadEndPointState");
  virtual ~Usb1PrintReadEndPointState();

  virtual void enter(Usb1PrintReadEndPoint& endPoint);
  virtual DWORD doOpen(Usb1PrintReadEndPoint& endPoint);
  virtual DWORD doClose(Usb1PrintReadEndPoint& endPoint);
  virtual DWORD doRead(Usb1PrintReadEndPoint& endPoint, Data& data);

  const std::string& getName() const { return name; }

 private:
  std::string name;
};
