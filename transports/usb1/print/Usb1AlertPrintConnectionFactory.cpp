#include "transports/usb1/print/Usb1AlertPrintConnectionFactory.h"

namespace {

const Usb1PrinterConnectionFactory::ChainForm kForm = {
    false, "Usb1AlertPrintConnectionFactory::doMake(connName=", "Usb1AlertPrintConnectionFactory::doUnMake: ",
    "Usb1AlertPrintConnectionFactor::doUnMake: ", ". not deleting connection."};

}  // namespace

Usb1AlertPrintConnectionFactory::Usb1AlertPrintConnectionFactory() { registerAs(kConnectionName); }

Usb1AlertPrintConnectionFactory::~Usb1AlertPrintConnectionFactory() { unregister(); }

LinkedComponent* Usb1AlertPrintConnectionFactory::makeConnection(LinkedComponent* upperPeer,
                                                                 const std::string& connectionName,
                                                                 const std::string& transportString, bool checkDevice) {
  return buildPrintChain(kForm, upperPeer, connectionName, transportString, checkDevice);
}

void Usb1AlertPrintConnectionFactory::doUnMake(LinkedComponent* connection) { unmakePrintChain(kForm, connection); }
