#include "transports/usb1/core/NullVisitor.h"

void NullVisitor::doAtPrintProtocol(LinkedComponent&, LinkedComponent*) { setErrorCode(1); }

void NullVisitor::doAtMux(LinkedComponent&, LinkedComponent*) { setErrorCode(1); }

void NullVisitor::doAtSession(LinkedComponent&, LinkedComponent*) { setErrorCode(1); }
