/*
 * Refuses three visits by setting the error code on the visitor itself; neither component passed
 * in is touched.
 */
#include "transports/usb1/core/NullVisitor.h"

#include "platform/base/base.h"

void NullVisitor::doAtPrintProtocol(LinkedComponent&, LinkedComponent*) { setErrorCode(ERROR_INVALID_FUNCTION); }

void NullVisitor::doAtMux(LinkedComponent&, LinkedComponent*) { setErrorCode(ERROR_INVALID_FUNCTION); }

void NullVisitor::doAtSession(LinkedComponent&, LinkedComponent*) { setErrorCode(ERROR_INVALID_FUNCTION); }
