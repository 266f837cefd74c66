/*
 * Answers each make request with the shared NullConnectable instance, whatever the arguments, so
 * nothing new is made.
 */
#include "transports/usb1/Usb1ConnectionFactory.h"

#include "transports/usb1/NullConnectable.h"

Usb1ConnectionFactory::Usb1ConnectionFactory() = default;

Usb1ConnectionFactory::~Usb1ConnectionFactory() = default;

LinkedComponent* Usb1ConnectionFactory::doForceMake(LinkedComponent*, const std::string&, const std::string&) {
  return &NullConnectable::getInstance();
}
