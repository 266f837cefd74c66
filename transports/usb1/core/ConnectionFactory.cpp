/*
 * Answers a request for a connection with the shared null connection and keeps a name, "default"
 * until one is set. That connection is a static object, so doUnMake frees nothing.
 */
#include "transports/usb1/core/ConnectionFactory.h"

#include "transports/usb1/core/NullConnectable.h"

ConnectionFactory::ConnectionFactory() = default;

ConnectionFactory::~ConnectionFactory() = default;

LinkedComponent* ConnectionFactory::doMake(LinkedComponent*, const std::string&, const std::string&) {
  return &NullConnectable::getInstance();
}

void ConnectionFactory::doUnMake(LinkedComponent*) {}

std::string ConnectionFactory::getText() { return {}; }

std::string ConnectionFactory::getName() { return name; }

void ConnectionFactory::setName(const std::string& value) { name = value; }
