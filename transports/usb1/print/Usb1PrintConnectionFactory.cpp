/*
 * A thin print factory: it registers under kConnectionName for as long as it lives and hands both
 * making and unmaking to the base class, with kForm choosing the variant.
 */
#include "transports/usb1/print/Usb1PrintConnectionFactory.h"

namespace {

// With wrapped false, the chain has four components and starts at Usb1NpaPrintProtocol.
const Usb1PrinterConnectionFactory::ChainForm kForm = {
    false, "Usb1PrintConnectionFactory::makeConnection(connName=", "Usb1PrintConnectionFactory::doUnMake",
    "Usb1PrintConnectionFactory::doUnMake: ", ". not deleting connection."};

}  // namespace

Usb1PrintConnectionFactory::Usb1PrintConnectionFactory() { registerAs(kConnectionName); }

// Runs while the base part, which still holds the registered name, is alive.
Usb1PrintConnectionFactory::~Usb1PrintConnectionFactory() { unregister(); }

LinkedComponent* Usb1PrintConnectionFactory::makeConnection(LinkedComponent* upperPeer,
                                                            const std::string& connectionName,
                                                            const std::string& transportString, bool checkDevice) {
  return buildPrintChain(kForm, upperPeer, connectionName, transportString, checkDevice);
}

void Usb1PrintConnectionFactory::doUnMake(LinkedComponent* connection) { unmakePrintChain(kForm, connection); }
