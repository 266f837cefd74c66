// The components of one USB connection, owned together from the factory's
// make to its unmake: linked top first below the connection's user, taken
// apart bottom first (an adapter's reader threads hand data to the
// components above it until they have stopped). The connection factories
// keep their chains in a ConnectionChains table, so that an unmake finds the
// whole chain by its top and never deletes what it did not make.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LinkedComponent;

class ConnectionChain {
 public:
  ConnectionChain() = default;
  // Bottom first.
  ~ConnectionChain();
  ConnectionChain(const ConnectionChain&) = delete;
  ConnectionChain& operator=(const ConnectionChain&) = delete;

  // Adds a component below the ones added before.
  void add(std::unique_ptr<LinkedComponent> component);
  // Links the components into one chain below `upperPeer` and names its
  // top; the top. The chain must not be empty.
  LinkedComponent* link(LinkedComponent* upperPeer, const std::string& name);

  LinkedComponent* top() const { return components.empty() ? nullptr : components.front().get(); }
  std::size_t size() const { return components.size(); }

 private:
  std::vector<std::unique_ptr<LinkedComponent>> components;  // top first
};

// A factory's chains that are in use, by their tops.
class ConnectionChains {
 public:
  ConnectionChains() = default;
  ConnectionChains(const ConnectionChains&) = delete;
  ConnectionChains& operator=(const ConnectionChains&) = delete;

  // Links the chain (ConnectionChain::link) and keeps it; the top.
  LinkedComponent* keep(std::unique_ptr<ConnectionChain> chain, LinkedComponent* upperPeer, const std::string& name);
  // Hands the chain whose top that is back to the caller (who takes it
  // apart by dropping it), or null when it is not one of these.
  std::unique_ptr<ConnectionChain> take(LinkedComponent* top);
  std::size_t count() const;

 private:
  mutable std::mutex lock;  // guards chains; never held while a chain is taken apart
  std::map<LinkedComponent*, std::unique_ptr<ConnectionChain>> chains;
};
