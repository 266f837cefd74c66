// The base of the five print connection factories: checks the transport
// string of a printer interface (transport "USB1", non-zero packet sizes,
// and for an ordinary make a Handle that the device cache knows) and splits
// a request into makeConnection with or without that device check.
#pragma once

#include "transports/usb1/core/Usb1ConnectionFactory.h"

class Usb1PrinterConnectionFactory : public Usb1ConnectionFactory {
 public:
  Usb1PrinterConnectionFactory();
  ~Usb1PrinterConnectionFactory() override;

  // makeConnection with the device check.
  LinkedComponent* doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                          const std::string& transportString) override;
  // makeConnection without it: the interface need not be cached.
  LinkedComponent* doForceMake(LinkedComponent* upperPeer, const std::string& connectionName,
                               const std::string& transportString) override;
  // The null connection here.
  virtual LinkedComponent* makeConnection(LinkedComponent* upperPeer, const std::string& connectionName,
                                          const std::string& transportString, bool checkDevice);

  bool validateTransportString(const std::string& transportString, bool checkDevice);

  // How one of the five print factories builds and unmakes its chains.
  struct ChainForm {
    // Usb1NpaWrapPrintProtocol on top of the four print components.
    bool wrapped;
    const char* makeTrace;  // "...::doMake(connName="
    const char* unMakeTrace;
    const char* unMakeErrorPrefix;
    const char* unMakeEnding;
  };

 protected:
  // Registers the factory under its connection name ("printer" + kind).
  void registerAs(const std::string& connectionName);
  void unregister();
  // The chain of the form, top first, hung under the upper peer and named
  // after the factory; the null connection for another connection name or
  // a refused transport string.
  LinkedComponent* buildPrintChain(const ChainForm& form, LinkedComponent* upperPeer, const std::string& connectionName,
                                   const std::string& transportString, bool checkDevice);
  // Deletes a chain this factory made, adapter first; another factory's
  // connection (or the null one) is left alone and logged.
  void unmakePrintChain(const ChainForm& form, LinkedComponent* connection);
};
