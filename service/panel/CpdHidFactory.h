// Makes Cpd panel devices (records whose "Device" is "CpdHid"): the
// interface with its device, or the bare device. Made once at service
// start with register true.
#pragma once

#include "service/model/frame/DeviceFactory.h"

class CpdHidFactory : public DeviceFactory {
 public:
  explicit CpdHidFactory(bool registerFactory);
  ~CpdHidFactory() override;

  HidInterface* doMakeHid(const std::string& transportString) override;
  Device* doMakeDevice(const std::string& transportString) override;
};
