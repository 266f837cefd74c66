// The base of every USB connection factory: adds the forced make, which
// builds the chain even when the interface is not in the device cache (the
// serial-number readers of discovery use it).
#pragma once

#include "transports/usb1/core/ConnectionFactory.h"

#include <memory>
#include <string>
#include <vector>

class Usb1ConnectionFactory : public ConnectionFactory {
 public:
  Usb1ConnectionFactory();
  ~Usb1ConnectionFactory() override;

  // The null connection here.
  virtual LinkedComponent* doForceMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                       const std::string& transportString);

 protected:
  // Links the components (top first) into one chain below `upperPeer`,
  // names its top and hands the whole chain over to the connection; the top.
  static LinkedComponent* linkChain(std::vector<std::unique_ptr<LinkedComponent>>& chain,
                                    LinkedComponent* upperPeer, const std::string& name);
};
