#include "service/model/NullDiscoverer.h"

NullDiscoverer::NullDiscoverer() = default;

NullDiscoverer::~NullDiscoverer() = default;

int NullDiscoverer::doDiscover(const std::string&) { return 0; }

int NullDiscoverer::doDiscoverSpecific(const std::string&) { return 0; }
