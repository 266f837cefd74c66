// The DAZ1 connection factories: each builds the stack of one connection
// kind from a device's property text and registers itself under its name
// with the connection-factory manager while it lives.
//
//   "bidi", "print"   Daz1Session, Daz1NpaProtocol, Daz1Protocol, Daz1UdpAdapter (IpAddress, IpPort)
//   "cache"           Daz1Protocol, Daz1UdpAdapter (IpAddress, IpPort)
//   "configuration"   Daz1ConfigurationSession alone (no network value)
//   "discovery"       Daz1Protocol, Daz1DiscoveryAdapter (IpAddress, IpPort, IpMask)
#pragma once

#include "transports/daz1/connection/Daz1Stack.h"

#include <memory>
#include <string>

class Daz1ConnectionFactory {
 public:
  explicit Daz1ConnectionFactory(const std::string& name, const std::string& traceName);
  virtual ~Daz1ConnectionFactory();
  Daz1ConnectionFactory(const Daz1ConnectionFactory&) = delete;
  Daz1ConnectionFactory& operator=(const Daz1ConnectionFactory&) = delete;

  // The new stack, its top named and hung under the requester; null for a
  // transport string without a needed value or a socket that failed.
  std::unique_ptr<Daz1Stack> doMake(LinkedComponent* requester, const std::string& name,
                                    const std::string& transportString);
  void doUnMake(std::unique_ptr<Daz1Stack> stack);
  const std::string& getName() const { return name; }

 protected:
  virtual std::unique_ptr<Daz1Stack> build(const std::string& transportString) = 0;

 private:
  std::string name;
  std::string traceName;
};

class Daz1BidiConnectionFactory : public Daz1ConnectionFactory {
 public:
  Daz1BidiConnectionFactory();
 protected:
  std::unique_ptr<Daz1Stack> build(const std::string& transportString) override;
};

class Daz1PrintConnectionFactory : public Daz1ConnectionFactory {
 public:
  Daz1PrintConnectionFactory();
 protected:
  std::unique_ptr<Daz1Stack> build(const std::string& transportString) override;
};

class Daz1CacheConnectionFactory : public Daz1ConnectionFactory {
 public:
  Daz1CacheConnectionFactory();
 protected:
  std::unique_ptr<Daz1Stack> build(const std::string& transportString) override;
};

class Daz1ConfigurationConnectionFactory : public Daz1ConnectionFactory {
 public:
  Daz1ConfigurationConnectionFactory();
 protected:
  std::unique_ptr<Daz1Stack> build(const std::string& transportString) override;
};

class Daz1DiscoveryConnectionFactory : public Daz1ConnectionFactory {
 public:
  Daz1DiscoveryConnectionFactory();
 protected:
  std::unique_ptr<Daz1Stack> build(const std::string& transportString) override;
};
