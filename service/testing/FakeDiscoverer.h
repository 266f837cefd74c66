// The fake transport's discoverer: reports the devices the test added, all
// of them for a discovery, the one with the same handle for a specific one.
#pragma once

#include "service/model/plugins/Discoverer.h"

class FakeDiscoverer : public Discoverer {
 public:
  FakeDiscoverer();
  ~FakeDiscoverer() override;

  DWORD doDiscover(const std::string& parameters) override;
  DWORD doDiscoverSpecific(const std::string& transportString) override;
  DWORD doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  DWORD doSetDiscoveryDefaults(const std::string& defaults) override;
};
