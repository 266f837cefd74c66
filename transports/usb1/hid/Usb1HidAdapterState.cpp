#include "transports/usb1/hid/Usb1HidAdapterState.h"

Usb1HidAdapterState::Usb1HidAdapterState(const std::string& name) : name(name) {}

Usb1HidAdapterState::~Usb1HidAdapterState() = default;

DWORD Usb1HidAdapterState::doOpen(Usb1HidAdapter&) { return 1; }

DWORD Usb1HidAdapterState::doClose(Usb1HidAdapter&) { return 1; }

void Usb1HidAdapterState::enter(Usb1HidAdapter&) {}
