#include "service/model/plugins/Discoverer.h"

Discoverer::Discoverer() : name("Discoverer") {}

Discoverer::~Discoverer() = default;

void Discoverer::setName(const std::string& value) { name = value; }

std::string Discoverer::getName() const { return name; }

DWORD Discoverer::doDiscover(const std::string&) { return 1; }

DWORD Discoverer::doDiscoverSpecific(const std::string&) { return 0; }

DWORD Discoverer::doGetDiscoveryDefaults(char*, DWORD, DWORD*) { return 1; }

DWORD Discoverer::doSetDiscoveryDefaults(const std::string&) { return 1; }

bool Discoverer::acceptsDeviceKind(const std::string&) { return false; }
