/*
 * Defines the constructor and destructor out of line, both defaulted.
 */
#include "transports/usb1/Session.h"

Session::Session() = default;

Session::~Session() = default;
