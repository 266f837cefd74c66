#include "transports/daz1/core/Daz1ConnectionLostVisitor.h"

#include "service/model/frame/LinkedComponent.h"
#include "transports/daz1/core/Daz1Recoverable.h"

void Daz1ConnectionLostVisitor::doAtDaz1Session(LinkedComponent& component, LinkedComponent*) {
  if (auto* session = dynamic_cast<Daz1Recoverable*>(&component)) session->startRecovery();
}
