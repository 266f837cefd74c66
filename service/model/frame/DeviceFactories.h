// The process-wide registry of device factories by device kind. A device
// record's "Device" property picks the factory that rebuilds the device:
// the stores recreate devices that are not in memory through it, and the
// discovery manager turns found devices into records through it. The
// factories are registered at service start, before the first device is
// made.
#pragma once

#include "export/Common/CriticalSection.h"

#include <map>
#include <string>

class Device;
class DeviceFactory;
class HidInterface;
class PrinterInterface;
class ScannerInterface;

class DeviceFactories {
 public:
  static DeviceFactories* getInstance();
  // Deletes the registry (not the factories); the next getInstance makes a
  // new, empty one.
  static void destroyInstance();

  DeviceFactories();
  virtual ~DeviceFactories();

  // Replaces a factory registered under the same key.
  void add(const std::string& key, DeviceFactory* factory);

  // Null when the record's kind has no factory (or that factory does not
  // make this kind of object).
  virtual PrinterInterface* makePrinter(const std::string& transportString);
  virtual ScannerInterface* makeScanner(const std::string& transportString);
  virtual HidInterface* makeHid(const std::string& transportString);
  // Logged when no device can be made.
  virtual Device* makeDevice(const std::string& transportString);

 private:
  DeviceFactory* find(const std::string& transportString);

  std::map<std::string, DeviceFactory*> factories;
  CriticalSection lock;
};
