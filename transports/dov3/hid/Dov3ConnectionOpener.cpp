/*
 * Turns a visitor's arrival at a HID session into a direct call of the session's open or close.
 */
#include "transports/dov3/hid/Dov3ConnectionOpener.h"

#include "transports/dov3/hid/Dov3HidSession.h"

Dov3ConnectionOpener::Dov3ConnectionOpener() : Dov3Visitor("Dov3ConnectionOpener") {}

void Dov3ConnectionOpener::doAtDov3HidSession(LinkedComponent& component, LinkedComponent*) {
  // The static cast checks nothing: this hook must be called with a Dov3HidSession only.
  static_cast<Dov3HidSession&>(component).open(*this);
}

Dov3ConnectionCloser::Dov3ConnectionCloser() : Dov3Visitor("Dov3ConnectionCloser") {}

void Dov3ConnectionCloser::doAtDov3HidSession(LinkedComponent& component, LinkedComponent*) {
  static_cast<Dov3HidSession&>(component).close(*this);
}
