// The base of every USB connection factory: adds the forced make, which
// builds the chain even when the interface is not in the device cache (the
// serial-number readers of discovery use it).
#pragma once

#include "transports/usb1/core/ConnectionChain.h"
#include "transports/usb1/core/ConnectionFactory.h"

#include <memory>
#include <string>

class Usb1ConnectionFactory : public ConnectionFactory {
 public:
  Usb1ConnectionFactory();
  ~Usb1ConnectionFactory() override;

  // The null connection here.
  virtual LinkedComponent* doForceMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                       const std::string& transportString);

 protected:
  // Links the chain below `upperPeer`, names its top and keeps it until its
  // unmake; the top.
  LinkedComponent* keepChain(std::unique_ptr<ConnectionChain> chain, LinkedComponent* upperPeer,
                             const std::string& name);
  // The chain whose top that is, handed back to be taken apart; null when
  // this factory did not make it (or gave it back already).
  std::unique_ptr<ConnectionChain> takeChain(LinkedComponent* top);

 private:
  // The chains in use; a chain still made when the factory goes is taken
  // apart with it.
  ConnectionChains chains;
};
