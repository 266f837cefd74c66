// The process-wide register of the supported-device filters, by name: a
// device kind ("CpdPrinter", "BpdScanner" ...) or
// "Usb1ScanEndpointAuthorization" for the Cpd scanner's end points. The
// discoverers, the discovery cycle and interface correlation ask it whether
// a device (or pipe) is supported; a kind without a filter never is. Its
// lock is held across every call into a filter, so decisions and list
// updates never overlap. The filters register themselves and are owned by
// the transport's start object.
#pragma once

#include "export/Common/CriticalSection.h"

#include <map>
#include <string>

class Usb1Authorization;
class UsbDevice;
class UsbEndpoint;

class Usb1AuthorizationManager {
 public:
  static Usb1AuthorizationManager* getInstance();
  // Deletes the manager (not the filters); a later getInstance makes a new one.
  static void destroyInstance();

  Usb1AuthorizationManager();
  virtual ~Usb1AuthorizationManager();
  Usb1AuthorizationManager(const Usb1AuthorizationManager&) = delete;
  Usb1AuthorizationManager& operator=(const Usb1AuthorizationManager&) = delete;

  // The end-point filter's decision; false when there is none.
  virtual bool doAuthorize(const UsbEndpoint& endpoint);
  // The decision of the filter registered under the device's kind; false
  // when there is none.
  virtual bool doAuthorize(const UsbDevice& device);
  // Hands a device's configuration text to every filter (empty: nothing).
  virtual void update(const std::string& text);
  // Has every filter read its lists again.
  virtual void update();

  // The first filter registered under a name stays.
  void addAuthorization(const std::string& name, Usb1Authorization* filter);
  void removeAuthorization(const std::string& name);

 private:
  std::string name = "Usb1AuthorizationManager";
  CriticalSection lock;
  std::map<std::string, Usb1Authorization*> filters;
};
