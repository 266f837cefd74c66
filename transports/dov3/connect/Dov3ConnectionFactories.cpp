#include "transports/dov3/connect/Dov3ConnectionFactories.h"

#include "export/Common/LazySingleton.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/dov3/channel/Dov3Protocol.h"
#include "transports/dov3/channel/Dov3TcpAdapter.h"
#include "transports/dov3/connect/Dov3Visitors.h"
#include "transports/dov3/core/Dov3Log.h"
#include "transports/dov3/datagram/Dov3DiscoveryAdapter.h"
#include "transports/dov3/datagram/Dov3UdpAdapter.h"
#include "transports/dov3/datagram/Dov3UdpListener.h"
#include "transports/dov3/hid/Dov3HidReportLayer.h"
#include "transports/dov3/hid/Dov3HidSession.h"
#include "transports/dov3/session/Dov3EscCommandLayer.h"
#include "transports/dov3/session/Dov3EscFilterLayer.h"
#include "transports/dov3/session/Dov3NpaProtocol.h"
#include "transports/dov3/session/Dov3PrintSession.h"
#include "transports/dov3/session/Dov3ScanSession.h"
#include "transports/iplib/IpEndpoint.h"
#include "transports/iplib/SocketAddress.h"

#include <functional>

namespace {

LazySingleton<Dov3ConnectionFactories> instance;

std::string deviceOf(const std::string& transportString) {
  std::string device;
  getStringProperty(transportString, PropertyKey::Device, device);
  return device;
}

// IpAddress "_" IpPort as unsigned decimals; an absent one counts 0.
std::string addressAndPort(const std::string& transportString) {
  LONG address = 0, port = 0;
  if (getLongProperty(transportString, PropertyKey::IpAddress, address) != 0) address = 0;
  if (getLongProperty(transportString, PropertyKey::IpPort, port) != 0) port = 0;
  return std::to_string(static_cast<ULONG>(address)) + "_" + std::to_string(static_cast<ULONG>(port));
}

struct Endpoint {
  LONG address = 0;
  LONG port = 0;
  LONG mask = 0;
};

// Links the layers top to bottom below owner, the owner's peer 0 last.
void link(LinkedComponent* owner, const std::vector<LinkedComponent*>& layers) {
  layers.front()->setPeer(0, owner);
  for (size_t i = 0; i + 1 < layers.size(); ++i) {
    layers[i]->setPeer(1, layers[i + 1]);
    layers[i + 1]->setPeer(0, layers[i]);
  }
  if (owner) owner->setPeer(0, layers.front());
}

// The layers are built into owning pointers, so that a constructor that
// throws frees those already built.
using Layers = std::vector<std::unique_ptr<LinkedComponent>>;

LinkedComponent* release(LinkedComponent* owner, Layers& built) {
  std::vector<LinkedComponent*> layers;
  for (auto& layer : built) layers.push_back(layer.get());
  link(owner, layers);
  for (auto& layer : built) layer.release();
  return layers.front();
}

// One factory of the table: its key, its name rule and its chain.
class TableFactory : public Dov3ConnectionFactory {
 public:
  using Build = std::function<Layers(const std::string& key, const std::string& transportString, const Endpoint&)>;
  using Name = std::function<std::string(const std::string& kind, const std::string& transportString)>;
  // Stops what the top layer runs on the layers below it, before they go.
  using Stop = std::function<void(LinkedComponent* top)>;

  TableFactory(std::string key, std::string className, int required, size_t depth, Name name, Build build,
               Stop stop = {})
      : key(std::move(key)), className(std::move(className)), required(required), depth(depth), name(std::move(name)),
        build(std::move(build)), stop(std::move(stop)) {}

  // Bits of `required`: the properties doMake needs.
  static constexpr int kAddress = 1, kPort = 2, kMask = 4;

  LinkedComponent* doMake(LinkedComponent* owner, const std::string& makeKey,
                          const std::string& transportString) override {
    Endpoint endpoint;
    const bool bad = ((required & kAddress) && getLongProperty(transportString, PropertyKey::IpAddress, endpoint.address)) ||
                     ((required & kPort) && getLongProperty(transportString, PropertyKey::IpPort, endpoint.port)) ||
                     ((required & kMask) && getLongProperty(transportString, PropertyKey::IpMask, endpoint.mask));
    if (bad) {
      if (dov3LogEnabled(8)) dov3Log(8, className + "::doMake() Bad TransportString=" + transportString);
      return nullptr;
    }
    Layers layers = build(makeKey, transportString, endpoint);
    if (layers.empty()) return nullptr;
    if (dov3LogEnabled(8) && required) {
      dov3Log(8, className + "::doMake() address=" + addressToString(static_cast<ULONG>(endpoint.address)) + ":" +
                     std::to_string(static_cast<ULONG>(endpoint.port)));
    }
    return release(owner, layers);
  }

  void doUnMake(LinkedComponent* top) override {
    if (dov3LogEnabled(8)) dov3Log(8, className + "::doUnMake() name=" + top->getName());
    std::vector<LinkedComponent*> chain{top};
    while (chain.size() < depth && chain.back()->getPeer(1)) chain.push_back(chain.back()->getPeer(1));
    if (stop) stop(top);
    // Bottom up: each layer's receiving or watching thread has ended before
    // the layer above it, which that thread calls, goes.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) delete *it;
  }

  std::string getConnectionName(const std::string& kind, const std::string& transportString) override {
    return name(kind, transportString);
  }
  std::string getKey() const override { return key; }

 private:
  const std::string key;
  const std::string className;
  const int required;
  const size_t depth;
  const Name name;
  const Build build;
  const Stop stop;
};

template <class Layer, class... Args>
std::unique_ptr<LinkedComponent> make(Args&&... args) {
  return std::make_unique<Layer>(std::forward<Args>(args)...);
}

std::unique_ptr<LinkedComponent> tcpAdapter(const Endpoint& endpoint) {
  return make<Dov3TcpAdapter>(addressToString(static_cast<ULONG>(endpoint.address)),
                              static_cast<USHORT>(endpoint.port));
}

void nameAll(Layers& layers, const std::string& name) {
  for (auto& layer : layers) layer->setName(name);
}

// A name rule for the kinds (and, when not empty, the device kind) given.
TableFactory::Name nameRule(std::vector<std::string> kinds, std::string device, std::string prefix,
                            std::string suffix = "") {
  return [=](const std::string& kind, const std::string& transportString) -> std::string {
    bool match = false;
    for (const auto& accepted : kinds) match = match || kind == accepted;
    if (!match || (!device.empty() && deviceOf(transportString) != device)) return {};
    return prefix + addressAndPort(transportString) + suffix;
  };
}

// Builds what may throw, in the factories that turn an exception into
// "no connection".
Layers guarded(const std::string& className, const std::function<Layers()>& build) {
  try {
    return build();
  } catch (const Exception& failure) {
    if (dov3LogEnabled(8)) {
      dov3Log(8, className + "::doMake() exception=" + std::to_string(failure.getCode()));
    }
    return {};
  }
}

}  // namespace

Dov3ConnectionFactory::~Dov3ConnectionFactory() = default;

Dov3ConnectionFactories* Dov3ConnectionFactories::getInstance() {
  return instance.get([] { return std::unique_ptr<Dov3ConnectionFactories>(new Dov3ConnectionFactories()); });
}

void Dov3ConnectionFactories::destroyInstance() { instance.destroy(); }

void Dov3ConnectionFactories::addStandardFactories() {
  using F = TableFactory;
  addFactory(std::make_unique<F>(
      "discovery", "Dov3DiscoveryConnectionFactory", F::kAddress | F::kPort | F::kMask, 2,
      [](const std::string& kind, const std::string& text) -> std::string {
        return kind == "discovery" ? addressAndPort(text) + "_UDP" : std::string();
      },
      [](const std::string&, const std::string& text, const Endpoint& at) {
        Layers layers;
        layers.push_back(make<Dov3Protocol>(text));
        layers.push_back(make<Dov3DiscoveryAdapter>(IpEndpoint(static_cast<ULONG>(at.address),
                                                               static_cast<ULONG>(at.mask),
                                                               static_cast<USHORT>(at.port))));
        layers.front()->setName("discovery");
        return layers;
      }));
  addFactory(std::make_unique<F>("CpdPrinterconfiguration", "Dov3ConfigurationConnectionFactory", 0, 1,
                                 nameRule({"configuration"}, "", "configuration_"),
                                 [](const std::string& key, const std::string&, const Endpoint&) {
                                   if (dov3LogEnabled(8)) dov3Log(8, "Dov3ConfigurationConnectionFactory::doMake()");
                                   Layers layers;
                                   layers.push_back(make<Dov3ConfigurationSession>());
                                   layers.front()->setName(key);
                                   return layers;
                                 }));
  addFactory(std::make_unique<F>("CpdPrintercache", "Dov3CacheConnectionFactory", F::kAddress | F::kPort, 2,
                                 nameRule({"cache"}, "", "cache_"),
                                 [](const std::string& key, const std::string& text, const Endpoint& at) {
                                   Layers layers;
                                   layers.push_back(make<Dov3Protocol>(text));
                                   layers.push_back(make<Dov3UdpAdapter>(static_cast<ULONG>(at.address),
                                                                         static_cast<USHORT>(at.port)));
                                   layers.front()->setName(key);
                                   return layers;
                                 }));
  addFactory(std::make_unique<F>(
      "CpdHidalert", "Dov3CpdHidBidiConnectionFactory", F::kAddress | F::kPort, 6,
      nameRule({"alert", "report"}, "CpdHid", "CpdHidAlert_"),
      [](const std::string& key, const std::string& text, const Endpoint& at) {
        return guarded("Dov3CpdHidBidiConnectionFactory", [&] {
          Layers layers;
          layers.push_back(make<Dov3HidSession>(text));
          layers.push_back(make<Dov3NpaProtocol>());
          layers.push_back(make<Dov3HidReportLayer>(text));
          layers.push_back(make<Dov3EscCommandLayer>());
          layers.push_back(make<Dov3Protocol>(text));
          layers.push_back(tcpAdapter(at));
          nameAll(layers, key);
          return layers;
        });
      }));
  addFactory(std::make_unique<F>(
      "CpdScannerbidi", "Dov3CpdScanBidiConnectionFactory", F::kAddress | F::kPort, 5,
      nameRule({"bidi"}, "CpdScanner", "CpdScanBidi_"),
      [](const std::string& key, const std::string& text, const Endpoint& at) {
        return guarded("Dov3CpdScanBidiConnectionFactory", [&] {
          Layers layers;
          layers.push_back(make<Dov3ScanSession>(text));
          layers.push_back(make<Dov3EscCommandLayer>());
          layers.push_back(make<Dov3EscFilterLayer>());
          layers.push_back(make<Dov3Protocol>(text));
          layers.push_back(tcpAdapter(at));
          nameAll(layers, key);
          return layers;
        });
      }));
  addFactory(std::make_unique<F>(
      "CpdPrinterbidi", "Dov3CpdPrintBidiConnectionFactory", F::kAddress | F::kPort, 4,
      nameRule({"bidi", "print"}, "CpdPrinter", "CpdPrintBidi_"),
      [](const std::string& key, const std::string& text, const Endpoint& at) {
        Layers layers;
        layers.push_back(make<Dov3PrintSession>());
        layers.push_back(make<Dov3NpaProtocol>());
        layers.push_back(make<Dov3Protocol>(text));
        layers.push_back(tcpAdapter(at));
        layers.front()->setName(key);
        layers.front()->setNumber(at.port);
        return layers;
      },
      // A recovery still running (the device is away) reopens the layers
      // below: it ends, and the channel closes, first.
      [](LinkedComponent* top) { static_cast<Dov3PrintSession*>(top)->shutdown(); }));
  addFactory(std::make_unique<F>(
      "HidReportListener", "Dov3HidReportListenerFactory", 0, 2,
      [](const std::string& kind, const std::string&) {
        return kind == "HidReportListener" ? std::string("HidReportListener") : std::string();
      },
      [](const std::string&, const std::string& text, const Endpoint&) {
        return guarded("Dov3HidReportListenerFactory", [&] {
          Layers layers;
          layers.push_back(make<Dov3Protocol>(text));
          layers.push_back(make<Dov3UdpListener>(text));
          layers.front()->setName("HidReportListener");
          return layers;
        });
      }));
}

void Dov3ConnectionFactories::addFactory(std::unique_ptr<Dov3ConnectionFactory> factory) {
  std::lock_guard<std::mutex> hold(lock);
  const std::string key = factory->getKey();
  factories[key] = std::move(factory);
}

void Dov3ConnectionFactories::removeFactory(const std::string& key) {
  std::lock_guard<std::mutex> hold(lock);
  factories.erase(key);
}

LinkedComponent* Dov3ConnectionFactories::doMake(LinkedComponent* owner, const std::string& kind,
                                                 const std::string& transportString) {
  const std::string key = deviceOf(transportString) + kind;
  const auto found = factories.find(key);
  if (found == factories.end()) {
    if (dov3LogEnabled(8)) dov3Log(8, "Dov3ConnectionFactories::doMake() cannot find factory " + key);
    return nullptr;
  }
  return found->second->doMake(owner, key, transportString);
}

void Dov3ConnectionFactories::doUnMake(LinkedComponent* top) {
  if (!top) return;
  const auto found = factories.find(top->getName());
  if (found != factories.end()) found->second->doUnMake(top);
}

std::string Dov3ConnectionFactories::getConnectionName(const std::string& kind, const std::string& transportString) {
  for (const auto& [key, factory] : factories) {
    std::string name = factory->getConnectionName(kind, transportString);
    if (!name.empty()) return name;
  }
  return {};
}
