// The fake transport's discoverer: reports the devices the test added, all
// of them for a discovery, the one with the same handle for a specific one.
#pragma once

#include "service/model/Discoverer.h"

class FakeDiscoverer : public Discoverer {
 public:
  FakeDiscoverer();
  ~FakeDiscoverer() override;

  int doDiscover(const std::string& parameters) override;
  int doDiscoverSpecific(const std::string& transportString) override;
  int doGetDiscoveryDefaults(char* buffer, DWORD size, DWORD* needed) override;
  int doSetDiscoveryDefaults(const std::string& defaults) override;
};
