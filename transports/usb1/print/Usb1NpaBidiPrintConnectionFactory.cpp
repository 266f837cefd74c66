#include "transports/usb1/print/Usb1NpaBidiPrintConnectionFactory.h"

namespace {

const Usb1PrinterConnectionFactory::ChainForm kForm = {
    true, "Usb1NpaBidiPrintConnectionFactory::doMake(connName=", "Usb1NpaBidiPrintConnectionFactory::doUnMake: ",
    "Usb1NpaBidiPrintConnectionFactory::doUnMake: ", ". not deleting connection."};

}  // namespace

Usb1NpaBidiPrintConnectionFactory::Usb1NpaBidiPrintConnectionFactory() { registerAs(kConnectionName); }

Usb1NpaBidiPrintConnectionFactory::~Usb1NpaBidiPrintConnectionFactory() { unregister(); }

LinkedComponent* Usb1NpaBidiPrintConnectionFactory::makeConnection(LinkedComponent* upperPeer,
                                                                   const std::string& connectionName,
                                                                   const std::string& transportString,
                                                                   bool checkDevice) {
  return buildPrintChain(kForm, upperPeer, connectionName, transportString, checkDevice);
}

void Usb1NpaBidiPrintConnectionFactory::doUnMake(LinkedComponent* connection) { unmakePrintChain(kForm, connection); }
