#include "transports/usb1/print/Usb1BidiPrintConnectionFactory.h"

namespace {

const Usb1PrinterConnectionFactory::ChainForm kForm = {
    false, "Usb1BidiPrintConnectionFactory::doMake(connName=", "Usb1BidiPrintConnectionFactory::doUnMake",
    "Usb1BidiPrintConnectionFactory::doUnMake: ", ". not deleting connection."};

}  // namespace

Usb1BidiPrintConnectionFactory::Usb1BidiPrintConnectionFactory() { registerAs(kConnectionName); }

Usb1BidiPrintConnectionFactory::~Usb1BidiPrintConnectionFactory() { unregister(); }

LinkedComponent* Usb1BidiPrintConnectionFactory::makeConnection(LinkedComponent* upperPeer,
                                                                const std::string& connectionName,
                                                                const std::string& transportString, bool checkDevice) {
  return buildPrintChain(kForm, upperPeer, connectionName, transportString, checkDevice);
}

void Usb1BidiPrintConnectionFactory::doUnMake(LinkedComponent* connection) { unmakePrintChain(kForm, connection); }
