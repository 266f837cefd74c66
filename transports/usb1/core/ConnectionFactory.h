// The root of the USB transport's connection factories: a factory makes
// the chain of linked components of one connection kind, hung under the
// requesting upper peer, and deletes a chain it made. Concrete factories
// are named after the connection kind they serve ("printerbidi" ...).
#pragma once

#include <string>

class LinkedComponent;

class ConnectionFactory {
 public:
  ConnectionFactory();
  virtual ~ConnectionFactory();
  ConnectionFactory(const ConnectionFactory&) = delete;
  ConnectionFactory& operator=(const ConnectionFactory&) = delete;

  // The top component of a new chain; the null connection here.
  virtual LinkedComponent* doMake(LinkedComponent* upperPeer, const std::string& connectionName,
                                  const std::string& transportString);
  // Deletes a chain this factory made; nothing here.
  virtual void doUnMake(LinkedComponent* connection);
  // The empty text (no USB factory has anything to say).
  virtual std::string getText();
  virtual std::string getName();
  virtual void setName(const std::string& name);

 private:
  std::string name = "default";
};
