#include "transports/usb1/print/Usb1NpaPrintConnectionFactory.h"

namespace {

const Usb1PrinterConnectionFactory::ChainForm kForm = {
    true, "Usb1NpaPrintConnectionFactory::doMake(connName=", "Usb1NpaPrintConnectionFactory::doUnMake: ",
    "Usb1NpaPrintConnectionFactory::doUnMake: ", ", not deleting connection."};

}  // namespace

Usb1NpaPrintConnectionFactory::Usb1NpaPrintConnectionFactory() { registerAs(kConnectionName); }

Usb1NpaPrintConnectionFactory::~Usb1NpaPrintConnectionFactory() { unregister(); }

LinkedComponent* Usb1NpaPrintConnectionFactory::makeConnection(LinkedComponent* upperPeer,
                                                               const std::string& connectionName,
                                                               const std::string& transportString, bool checkDevice) {
  return buildPrintChain(kForm, upperPeer, connectionName, transportString, checkDevice);
}

void Usb1NpaPrintConnectionFactory::doUnMake(LinkedComponent* connection) { unmakePrintChain(kForm, connection); }
