/*
 * Adds no behaviour of its own to the linked component.
 */
#include "transports/usb1/core/Session.h"

Session::Session() = default;

Session::~Session() = default;
