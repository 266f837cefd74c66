// The base of the factories of the concrete device classes: each makes
// either a bare device or a complete device interface of its class from a
// device record (a property text). Here every make answers null. A factory
// made with register true adds itself to DeviceFactories under its key (the
// "Device" property value of the records it serves); it is not owned there.
#pragma once

#include <string>

class Device;
class HidInterface;
class PrinterInterface;
class ScannerInterface;

class DeviceFactory {
 public:
  DeviceFactory(const std::string& key, bool registerFactory);
  virtual ~DeviceFactory();

  virtual PrinterInterface* doMakePrinter(const std::string& transportString);
  virtual ScannerInterface* doMakeScanner(const std::string& transportString);
  virtual HidInterface* doMakeHid(const std::string& transportString);
  // A device owned by the caller.
  virtual Device* doMakeDevice(const std::string& transportString);

  const std::string& getKey() const { return key; }

 private:
  std::string key;
};
