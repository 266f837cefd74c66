/*
 * Supplies the answers a filter gives for whatever it does not override: both decisions refuse,
 * and both updates change nothing. Each call leaves a trace, so a request that reached the wrong
 * filter can be found in the log.
 */
#include "transports/usb1/authorization/Usb1Authorization.h"

#include "export/Common/FunctionTrace.h"
#include "service/model/settings/ServiceLog.h"

namespace {

constexpr const char* kWrongCall = "Are you sure you should be calling this function?";

// `withResult` is false for the update, which has no decision to record.
void traceWrongCall(const std::string& function, bool withResult) {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery, function, 2, true);
  trace.log(kWrongCall);
  if (withResult) trace.setResult("false");
}

}  // namespace

Usb1Authorization::Usb1Authorization() = default;

Usb1Authorization::~Usb1Authorization() = default;

bool Usb1Authorization::doAuthorize(const UsbEndpoint&) {
  traceWrongCall("Usb1Authorization::doAuthorize(UsbEndpoint): ", true);
  return false;
}

bool Usb1Authorization::doAuthorize(const UsbDevice&) {
  traceWrongCall("Usb1Authorization::doAuthorize(UsbDevice): ", true);
  return false;
}

// The text becomes part of the trace's name, so the log shows it in full.
void Usb1Authorization::doUpdate(const std::string& text) {
  FunctionTrace trace(serviceLogger(), &logChannelUsb1TransportDiscovery, "Usb1Authorization::doUpdate(" + text + ")",
                      2, true);
}

void Usb1Authorization::doUpdate() { traceWrongCall("Usb1Authorization::doUpdate(): ", false); }
