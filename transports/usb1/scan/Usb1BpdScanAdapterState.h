// The base state of the Bpd scan adapter: writes, opens and closes are
// refused (1, logged), data from above is always refused, and a visitor is
// taken without being called. One shared object per state.
#pragma once

#include "platform/base/base.h"

#include <string>

class Data;
class Usb1BpdScanAdapter;
class Visitor;

class Usb1BpdScanAdapterState {
 public:
  explicit Usb1BpdScanAdapterState(const std::string& name = "state");
  virtual ~Usb1BpdScanAdapterState();

  virtual void doWrite(Usb1BpdScanAdapter& adapter, Data& data);
  virtual void doAccept(Usb1BpdScanAdapter& adapter, Visitor& visitor);
  virtual void doAccept(Usb1BpdScanAdapter& adapter, Data& data);
  virtual DWORD doOpen(Usb1BpdScanAdapter& adapter);
  virtual DWORD doClose(Usb1BpdScanAdapter& adapter);

  const std::string& getName() const { return name; }

 private:
  std::string name;
};
