// The named visitors that the device core gets from the visitor manager,
// and the configuration connection's session that the IpAddress visitor
// works on. Each registered class is made once as a prototype at transport
// start-up; the core gets clones.
#pragma once

#include "service/model/settings/PropertyKeys.h"
#include "transports/dov3/core/Dov3Visitor.h"
#include "transports/dov3/session/Dov3Session.h"

// Asks the DOV3 layer of a cache connection for the device cache; the
// result is the request's.
class Dov3CacheVisitor : public Dov3Visitor {
 public:
  Dov3CacheVisitor() : Dov3Visitor("cacheVisitor") {}
  std::unique_ptr<Dov3Visitor> clone() const override { return std::make_unique<Dov3CacheVisitor>(); }
  void doAtDov3Protocol(LinkedComponent& component, LinkedComponent* from) override;
};

// "npaDataVisitor": its data, an NPA request, goes through the NPA layer's
// exchange; the result and the data's error code are the exchange's (87
// without data). The reply goes up to the device like every packet.
class Dov3NpaDataVisitor : public Dov3Visitor {
 public:
  Dov3NpaDataVisitor() : Dov3Visitor("npaDataVisitor") {}
  std::unique_ptr<Dov3Visitor> clone() const override { return std::make_unique<Dov3NpaDataVisitor>(); }
  void doAtDov3NpaProtocol(LinkedComponent& component, LinkedComponent* from) override;
};

// "escCommandVisitor": a copy of its data, an ESC request, goes through the
// ESC layer's request exchange, which waits for the matching reply when the
// command expects one. The result is the exchange's error code (0, 1460
// without the reply, or the write's failure); the data take back that code
// and the count of bytes that went (87 without data).
class Dov3EscCommandVisitor : public Dov3Visitor {
 public:
  Dov3EscCommandVisitor() : Dov3Visitor("escCommandVisitor") {}
  std::unique_ptr<Dov3Visitor> clone() const override { return std::make_unique<Dov3EscCommandVisitor>(); }
  void doAtDov3EscCommandLayer(LinkedComponent& component, LinkedComponent* from) override;
};

// Registers this PC as scan host through the HID session of an alert
// connection.
class Dov3OpenHidVisitor : public Dov3Visitor {
 public:
  Dov3OpenHidVisitor() : Dov3Visitor("openHidVisitor") {}
  std::unique_ptr<Dov3Visitor> clone() const override { return std::make_unique<Dov3OpenHidVisitor>(); }
  void doAtDov3HidSession(LinkedComponent& component, LinkedComponent* from) override;
};

// What the visitor manager hands out for a name without a prototype: it
// does nothing anywhere, so the core reads its starting result 1 (which
// the discoverer sets again).
class Dov3PlainVisitor : public Dov3Visitor {
 public:
  Dov3PlainVisitor() : Dov3Visitor("") { setErrorCode(1); }
  void doAtDov3Discoverer(LinkedComponent&, LinkedComponent*) override { setErrorCode(1); }
};

// Writes the device's address: its data are the device's property text.
class Dov3SetIpAddressVisitor : public Dov3Visitor {
 public:
  static constexpr const char* kName = PNQT_PROPERTY_KEY("IpAddress", "Long", "Writeable");
  Dov3SetIpAddressVisitor() : Dov3Visitor(kName) {}
  std::unique_ptr<Dov3Visitor> clone() const override { return std::make_unique<Dov3SetIpAddressVisitor>(); }
  void doAtDov3ConfigurationSession(LinkedComponent& component, LinkedComponent* from) override;
};

// A setting that the host keeps for the device, its port name or its true
// end of job: no DOV3 device holds either, so the configuration connection
// takes the write without a word to the device and the core stores the
// value with the device's record. On any other connection it does nothing
// and answers 1, as an unknown name does.
class Dov3HostSettingVisitor : public Dov3Visitor {
 public:
  static constexpr const char* kPortname = PNQT_PROPERTY_KEY("Portname", "String", "Writeable");
  static constexpr const char* kTrueEndOfJob = PNQT_PROPERTY_KEY("TrueEndOfJob", "Long", "Writeable");
  explicit Dov3HostSettingVisitor(const std::string& name) : Dov3Visitor(name) { setErrorCode(1); }
  std::unique_ptr<Dov3Visitor> clone() const override { return std::make_unique<Dov3HostSettingVisitor>(getName()); }
  void doAtDov3ConfigurationSession(LinkedComponent&, LinkedComponent*) override { setErrorCode(0); }
};

// The whole configuration connection: it opens nothing (open and close
// answer busy) and only carries the IpAddress visitor.
class Dov3ConfigurationSession : public Dov3Session {
 public:
  DWORD doOpen() override;
  DWORD doClose() override;
  void doAccept(Visitor& visitor) override;
  // What a Dov3Configurer made for the request answers.
  DWORD setIpAddress(const std::string& propertyText);
};
