/*
 * Refuses open and read by default and lets close succeed, so each concrete state overrides only
 * what it allows. The refusal reaches the caller through the return value alone.
 */
#include "transports/usb1/print/endpoints/Usb1PrintReadEndPointState.h"

#include "platform/base/errornames.h"
#include "transports/usb1/core/Usb1Log.h"

Usb1PrintReadEndPointState::Usb1PrintReadEndPointState(const std::string& name) : name(name) {}

Usb1PrintReadEndPointState::~Usb1PrintReadEndPointState() = default;

// Called by changeState once the new state is in place; by default entering a state does nothing.
void Usb1PrintReadEndPointState::enter(Usb1PrintReadEndPoint&) {}

DWORD Usb1PrintReadEndPointState::doOpen(Usb1PrintReadEndPoint&) {
  usb1Log(
      logChannelUsb1Transport, 8,
      "Usb1PrintReadEndPointState::doOpen: default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  // The same value as ERROR_INVALID_FUNCTION, which the log line names.
  return 1;
}

DWORD Usb1PrintReadEndPointState::doClose(Usb1PrintReadEndPoint&) { return 0; }

DWORD Usb1PrintReadEndPointState::doRead(Usb1PrintReadEndPoint&, Data&) {
  usb1Log(
      logChannelUsb1Transport, 8,
      "Usb1PrintReadEndPointState::doRead: default method, rc=" + platform::errorName(ERROR_INVALID_FUNCTION) + ".");
  return 1;
}
