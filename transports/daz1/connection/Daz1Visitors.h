// The visitors that act on the DAZ1 layers for the core and for the
// transport itself: the two the core asks for by name ("cacheVisitor",
// "npaDataVisitor"), the one handed out for any other name, the host's
// settings of a device ("Portname", "TrueEndOfJob"), and those the
// discoverer and the configurer send (discovery, configuration, NPA
// address). The address-setting visitor lives with the configurer.
#pragma once

#include "service/model/settings/PropertyKeys.h"
#include "transports/daz1/core/Daz1Frames.h"
#include "transports/daz1/core/Daz1Visitor.h"

#include <string>

// "cacheVisitor": the protocol asks the device for its Reply, whose cache
// goes up to the requester.
class Daz1CacheVisitor : public Daz1Visitor {
 public:
  Daz1CacheVisitor() : Daz1Visitor("cacheVisitor") {}
  void doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from) override;
  std::unique_ptr<Daz1Visitor> clone() const override { return std::make_unique<Daz1CacheVisitor>(); }
};

// "npaDataVisitor": a copy of the visitor's data goes through the NPA
// layer's command exchange; the result is its status (87 without data).
class Daz1NpaVisitor : public Daz1Visitor {
 public:
  Daz1NpaVisitor() : Daz1Visitor("npaDataVisitor") {}
  void doAtDaz1NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;
  std::unique_ptr<Daz1Visitor> clone() const override { return std::make_unique<Daz1NpaVisitor>(); }
};

// Handed out for a name nobody registered: every layer ends its visit, the
// result stays 1.
class Daz1NullVisitor : public Daz1Visitor {
 public:
  Daz1NullVisitor();
  void doAtPrintProtocol(LinkedComponent&, LinkedComponent*) override {}
  void doAtMux(LinkedComponent&, LinkedComponent*) override {}
  void doAtSession(LinkedComponent&, LinkedComponent*) override {}
  void doAtDaz1Protocol(LinkedComponent&, LinkedComponent*) override {}
  void doAtDaz1UdpAdapter(LinkedComponent&, LinkedComponent*) override {}
  void doAtDaz1Discoverer(LinkedComponent&, LinkedComponent*) override {}
  void doAtDaz1NpaProtocol(LinkedComponent&, LinkedComponent*) override {}
  void doAtDaz1Session(LinkedComponent&, LinkedComponent*) override {}
  std::unique_ptr<Daz1Visitor> clone() const override { return std::make_unique<Daz1NullVisitor>(); }

 protected:
  explicit Daz1NullVisitor(const std::string& name);
};

// A setting that the host keeps for the device, its port name or its true
// end of job: no DAZ1 device holds either, so the configuration connection
// takes the write without a word to the device and the core stores the
// value with the device's record. On any other connection it ends its
// visit with 1, as a name nobody registered does.
class Daz1HostSettingVisitor : public Daz1NullVisitor {
 public:
  static constexpr const char* kPortname = PNQT_PROPERTY_KEY("Portname", "String", "Writeable");
  static constexpr const char* kTrueEndOfJob = PNQT_PROPERTY_KEY("TrueEndOfJob", "Long", "Writeable");
  explicit Daz1HostSettingVisitor(const std::string& name) : Daz1NullVisitor(name) {}
  void doAtDaz1ConfigurationSession(LinkedComponent&, LinkedComponent*) override { setErrorCode(0); }
  std::unique_ptr<Daz1Visitor> clone() const override { return std::make_unique<Daz1HostSettingVisitor>(getName()); }
};

// The discoverer's probe: the protocol broadcasts one Discover frame.
class Daz1DiscoveryVisitor : public Daz1Visitor {
 public:
  Daz1DiscoveryVisitor() : Daz1Visitor("Daz1DiscoveryVisitor") {}
  void doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from) override;
};

// The configurer's set-up: the protocol broadcasts one Configure frame.
class Daz1ConfigurationVisitor : public Daz1Visitor {
 public:
  Daz1ConfigurationVisitor(const unsigned char mac[daz1::kMacSize], ULONG address, const std::string& nickname);
  void doAtDaz1Protocol(LinkedComponent& component, LinkedComponent* from) override;

 private:
  unsigned char mac[daz1::kMacSize];
  ULONG address;
  std::string nickname;
};

// The configurer's confirmation: the 17-byte NPA address packet goes down
// the NPA layer; the result is its write status (29 until it is sent).
class Daz1NpaIpAddressVisitor : public Daz1Visitor {
 public:
  explicit Daz1NpaIpAddressVisitor(ULONG address);
  void doAtDaz1NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;

 private:
  ULONG address;
};
