/*
 * Ties a device's scan-host registration to its HID channel. On open it registers through the
 * process's report listener, then asks the connection lookup whether a scanner connection exists
 * and, if so, opens peer 1, the lower chain. Later the opener and closer visitors reach that same
 * chain through the Visitor overloads, which leave their result in the visitor. Reports go up to
 * peer 0 unchanged.
 */
#include "transports/dov3/hid/Dov3HidSession.h"

#include "export/Common/Data.h"
#include "platform/kernel/kernel.h"
#include "service/model/frame/Visitor.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/core/Dov3ConnectionLookup.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/hid/Dov3HidReportListener.h"

#include <cstdio>

Dov3HidSession::Dov3HidSession(const std::string& propertyText) : propertyText(propertyText) {}

Dov3HidSession::~Dov3HidSession() = default;

DWORD Dov3HidSession::registerHost() { return Dov3HidReportListener::getInstance()->registerHost(propertyText); }

DWORD Dov3HidSession::doOpen() {
  auto trace = dov3Trace(2, [] { return "Dov3HidSession::doOpen()"; });
  DWORD result = registerHost();
  // The pause blocks the opening thread and comes before the scanner lookup, so a 122 also delays
  // the channel's open.
  if (result == ERROR_INSUFFICIENT_BUFFER) Sleep(retryLaterWait);
  std::string scanner = propertyText;
  setStringProperty(scanner, PropertyKey::Device, "CpdScanner");
  Dov3ConnectionLookup* lookup = Dov3ConnectionLookup::get();
  // A failed registration does not prevent this open, and its code is overwritten: 122 followed by
  // a good channel open returns 0.
  if (lookup && lookup->hasConnection(scanner, "bidi")) {
    LinkedComponent* lower = getPeer(1);
    result = lower ? lower->open() : ERROR_GEN_FAILURE;
  }
  trace.setResult(result);
  return result;
}

DWORD Dov3HidSession::doClose() {
  auto trace = dov3Trace(2, [] { return "Dov3HidSession::doClose()"; });
  // Closing leaves the host registered with the device.
  LinkedComponent* lower = getPeer(1);
  const DWORD result = lower ? lower->close() : 0;
  trace.setResult(result);
  return result;
}

void Dov3HidSession::doAccept(Data& data) {
  if (dov3LogEnabled(8)) {
    std::string hex;
    char two[4];
    for (int i = 0; i < data.size(); ++i) {
      std::snprintf(two, sizeof two, "%02X", data.getBuffer()[i]);
      hex += two;
    }
    dov3Log(8, "Dov3HidSession::doAccept() report=" + hex);
  }
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Dov3HidSession::doAccept(Visitor& visitor) {
  auto trace = dov3Trace(2, [&] { return "Dov3HidSession::doAccept() name=" + visitor.getName(); });
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3HidSession(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}

void Dov3HidSession::open(Visitor& visitor) {
  LinkedComponent* lower = getPeer(1);
  visitor.setErrorCode(lower ? lower->open() : ERROR_GEN_FAILURE);
}

// Without a lower chain there is nothing to close, hence 0, while open reports ERROR_GEN_FAILURE.
void Dov3HidSession::close(Visitor& visitor) {
  LinkedComponent* lower = getPeer(1);
  visitor.setErrorCode(lower ? lower->close() : 0);
}
