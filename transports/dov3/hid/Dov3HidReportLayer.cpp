/*
 * Links a device's connection to the shared report listener: construction enters the layer in the
 * listener's table, destruction takes it out, and reports handed over in between go to the upper
 * peer.
 */
#include "transports/dov3/hid/Dov3HidReportLayer.h"

#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/hid/Dov3HidReportListener.h"

Dov3HidReportLayer::Dov3HidReportLayer(const std::string& propertyText) : propertyText(propertyText) {
  Dov3HidReportListener::getInstance()->addHidConnection(propertyText, this);
}

Dov3HidReportLayer::~Dov3HidReportLayer() {
  // Taken out under the listener's table lock: no report is being handed
  // to this layer once that returns.
  if (Dov3HidReportListener* listener = Dov3HidReportListener::findInstance())
    listener->removeHidConnection(propertyText);
}

DWORD Dov3HidReportLayer::doOpen() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->open() : ERROR_GEN_FAILURE;
}

DWORD Dov3HidReportLayer::doClose() {
  LinkedComponent* lower = getPeer(1);
  return lower ? lower->close() : 0;
}

void Dov3HidReportLayer::doAccept(Data& data) {
  // Reports can arrive from construction on; without an upper peer they are dropped.
  if (LinkedComponent* upper = getPeer(0)) upper->doAccept(data);
}

void Dov3HidReportLayer::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3HidReportLayer(*this, getPeer(0));
  else visitor.doAtPrintProtocol(*this, getPeer(0));
}
