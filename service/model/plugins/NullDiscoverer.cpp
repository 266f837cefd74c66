#include "service/model/plugins/NullDiscoverer.h"

NullDiscoverer::NullDiscoverer() = default;

NullDiscoverer::~NullDiscoverer() = default;

DWORD NullDiscoverer::doDiscover(const std::string&) { return 0; }

DWORD NullDiscoverer::doDiscoverSpecific(const std::string&) { return 0; }
