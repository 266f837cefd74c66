/*
 * Probes one address by sending requests down a temporary connection whose answers come back
 * through doAccept, which sets the event that isNodeActive finally waits on.
 */
#include "transports/daz1/discovery/Daz1Pinger.h"

#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/daz1/connection/Daz1ConnectionFactoryManager.h"
#include "transports/daz1/connection/Daz1VisitorManager.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/discovery/Daz1DeviceText.h"

Daz1Pinger::Daz1Pinger(ULONG address) {
  setLongProperty(transportText, PropertyKey::IpAddress, static_cast<LONG>(address));
  setLongProperty(transportText, PropertyKey::IpPort, daz1::devicePort());
}

// Content is ignored: whatever data comes up counts as an answer.
void Daz1Pinger::doAccept(Data&) { answered.set(); }

bool Daz1Pinger::isNodeActive() {
  Daz1ConnectionFactoryManager* factories = Daz1ConnectionFactoryManager::getInstance();
  LinkedComponent* connection = factories->make(this, "cache", transportText);
  if (!connection) return true;
  // Cleared before the first request, so an earlier call's answer cannot count, while one arriving
  // between the two requests is kept.
  answered.reset();
  for (int request = 0; request < 2; ++request) {
    // This class never sets the event, so the wait is a plain delay.
    if (request > 0) pause.wait(requestPause);
    Visitor* visitor = Daz1VisitorManager::getInstance()->doGet("cacheVisitor");
    visitor->setTarget(this);
    connection->doAccept(*visitor);
    Daz1VisitorManager::getInstance()->doRelease(visitor);
  }
  factories->unmake(connection);
  if (!answered.wait(answerWait)) return false;
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1Pinger::isNodeActive() address in use");
  return true;
}
