// The process-wide table of the DAZ1 connection factories by name, and the
// owner of every stack they made until it is unmade. The connection
// manager, the discoverer, the configurer and the pinger make and unmake
// their connections here.
//
// Lock: `lock` guards both tables; a stack is built and destroyed outside
// it (building opens a socket, destroying joins threads).
#pragma once

#include "transports/daz1/connection/Daz1Stack.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class Daz1ConnectionFactory;

class Daz1ConnectionFactoryManager {
 public:
  // Made on first use.
  static Daz1ConnectionFactoryManager* getInstance();
  // Unmakes every stack still held.
  static void destroyInstance();

  ~Daz1ConnectionFactoryManager();

  // The top layer of a new connection, or null (no factory of that name, or
  // the factory could not build it).
  LinkedComponent* make(LinkedComponent* requester, const std::string& name, const std::string& transportString);
  // Destroys a connection made here; anything else is left alone.
  void unmake(LinkedComponent* connection);
  // The first non-empty factory name, in name order.
  std::string getName();

  void registerFactory(Daz1ConnectionFactory* factory);
  void unregisterFactory(Daz1ConnectionFactory* factory);
  std::size_t connectionCount();

 private:
  Daz1ConnectionFactoryManager() = default;

  std::mutex lock;
  std::map<std::string, Daz1ConnectionFactory*> factories;
  struct Made {
    Daz1ConnectionFactory* factory;
    std::unique_ptr<Daz1Stack> stack;
  };
  std::map<LinkedComponent*, Made> stacks;
};
