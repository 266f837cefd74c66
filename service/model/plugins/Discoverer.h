// The base of every transport's discoverer: a Subject whose observers (the
// discovery manager while it runs a discovery) are told the property text
// of each device found. The transports give the operations their meaning;
// here they find nothing.
#pragma once

#include "platform/base/base.h"
#include "service/model/events/Subject.h"

#include <string>

class Discoverer : public Subject {
 public:
  Discoverer();
  ~Discoverer() override;

  void setName(const std::string& name);
  std::string getName() const;

  // Runs a discovery with the given parameters: 1 here.
  [[nodiscard]] virtual DWORD doDiscover(const std::string& parameters);
  // Finds one known device again: 0 here (nothing done).
  [[nodiscard]] virtual DWORD doDiscoverSpecific(const std::string& transportString);
  // The transport's discovery defaults: 1 here (buffer and needed untouched).
  [[nodiscard]] virtual DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed);
  // 1 here.
  [[nodiscard]] virtual DWORD doSetDiscoveryDefaults(const std::string& defaults);
  // Whether this discoverer finds devices of the kind ("CpdPrinter" ...):
  // false here.
  virtual bool acceptsDeviceKind(const std::string& kind);

 private:
  std::string name;
};
