// Who builds and takes apart the DOV3 connection chains: the registry picks
// a factory by the requesting device's kind followed by the connection kind
// ("CpdPrinter" + "bidi"), and each factory builds its chain of layers from
// the device's property text, owner above, adapter at the bottom.
//
// A connection's name (under which the connection manager shares it) and
// its factory key differ: "alert" and "report" of a CpdHid device share one
// name, but only "CpdHidalert" has a factory.
//
// Factories are added while the transport starts and removed when it
// stops, before and after every connection request: lookups take no lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LinkedComponent;

class Dov3ConnectionFactory {
 public:
  virtual ~Dov3ConnectionFactory();

  // The top layer of a new chain below owner, or null when the property
  // text lacks what the chain needs. A socket that cannot be made throws.
  virtual LinkedComponent* doMake(LinkedComponent* owner, const std::string& key,
                                  const std::string& transportString) = 0;
  virtual void doUnMake(LinkedComponent* top) = 0;
  // The shared name of the connection for this kind and device; empty when
  // the factory does not make it.
  virtual std::string getConnectionName(const std::string& kind, const std::string& transportString) = 0;
  virtual std::string getKey() const = 0;
};

class Dov3ConnectionFactories {
 public:
  static Dov3ConnectionFactories* getInstance();
  // Deletes the registry and every factory in it.
  static void destroyInstance();

  // The seven factories of the transport's connection kinds.
  void addStandardFactories();
  // A later factory with the same key replaces the earlier one.
  void addFactory(std::unique_ptr<Dov3ConnectionFactory> factory);
  void removeFactory(const std::string& key);

  LinkedComponent* doMake(LinkedComponent* owner, const std::string& kind, const std::string& transportString);
  // A top layer whose name is no key is left alone.
  void doUnMake(LinkedComponent* top);
  std::string getConnectionName(const std::string& kind, const std::string& transportString);

 private:
  std::mutex lock;
  std::map<std::string, std::unique_ptr<Dov3ConnectionFactory>> factories;
};
