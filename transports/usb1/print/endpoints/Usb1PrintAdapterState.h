// The base state of the print adapter: writes are refused (error code 1,
// logged), visitors are accepted in every state (the visitor's adapter
// visit), data from above is always refused. One shared object per state.
#pragma once

#include "platform/base/base.h"

#include <string>

class Data;
class Usb1PrintAdapter;
class Visitor;

class Usb1PrintAdapterState {
 public:
  explicit Usb1PrintAdapterState(const std::string& name = "state");
  virtual ~Usb1PrintAdapterState();

  virtual void write(Usb1PrintAdapter& adapter, Data& data, unsigned timeout);
  virtual void doWrite(Usb1PrintAdapter& adapter, Data& data);
  virtual void doAccept(Usb1PrintAdapter& adapter, Visitor& visitor);
  virtual void doAccept(Usb1PrintAdapter& adapter, Data& data);
  // Both 0 here; the concrete states do the work.
  virtual DWORD doOpen(Usb1PrintAdapter& adapter);
  virtual DWORD doClose(Usb1PrintAdapter& adapter);

  const std::string& getName() const { return name; }

 private:
  std::string name;
};
