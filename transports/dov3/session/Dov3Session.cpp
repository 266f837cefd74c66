/*
 * Sends a DOV3 visitor to its own session visit and any other visitor to the general one.
 */
#include "transports/dov3/session/Dov3Session.h"

#include "transports/dov3/core/Dov3Visitor.h"

Dov3Session::Dov3Session() = default;
Dov3Session::~Dov3Session() = default;

void Dov3Session::doAccept(Visitor& visitor) {
  if (Dov3Visitor* own = asDov3Visitor(visitor)) own->doAtDov3Session(*this, getPeer(0));
  else visitor.doAtSession(*this, getPeer(0));
}
