// The discoverer of a transport without a library: a discovery succeeds and
// finds nothing; the defaults operations answer 1.
#pragma once

#include "service/model/plugins/Discoverer.h"

class NullDiscoverer : public Discoverer {
 public:
  NullDiscoverer();
  ~NullDiscoverer() override;

  [[nodiscard]] DWORD doDiscover(const std::string& parameters) override;
  [[nodiscard]] DWORD doDiscoverSpecific(const std::string& transportString) override;
};
