// The base state of the HID adapter: open and close are refused (1), entering
// does nothing. One shared object per state; the adapter calls them under
// its mutex.
#pragma once

#include "platform/base/base.h"

#include <string>

class Usb1HidAdapter;

class Usb1HidAdapterState {
 public:
  explicit Usb1HidAdapterState(const std::string& name = "state");
  virtual ~Usb1HidAdapterState();
  Usb1HidAdapterState(const Usb1HidAdapterState&) = delete;
  Usb1HidAdapterState& operator=(const Usb1HidAdapterState&) = delete;

  virtual DWORD doOpen(Usb1HidAdapter& adapter);
  virtual DWORD doClose(Usb1HidAdapter& adapter);
  // Called by changeState once the state is current.
  virtual void enter(Usb1HidAdapter& adapter);

  const std::string& getName() const { return name; }

 private:
  std::string name;
};
