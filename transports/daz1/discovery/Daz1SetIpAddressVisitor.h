// The visitor the core sends to set a device's "IpAddress" property (its
// data: the device's property text with the new address). Only a
// configuration connection takes it; a print or bidi session answers 1.
#pragma once

#include "service/model/settings/PropertyKeys.h"
#include "transports/daz1/core/Daz1Visitor.h"

class Daz1SetIpAddressVisitor : public Daz1Visitor {
 public:
  Daz1SetIpAddressVisitor() : Daz1Visitor(PropertyKey::IpAddress) {}
  void doAtDaz1ConfigurationSession(LinkedComponent& component, LinkedComponent* from) override;
  void doAtDaz1Session(LinkedComponent& component, LinkedComponent* from) override;
  std::unique_ptr<Daz1Visitor> clone() const override { return std::make_unique<Daz1SetIpAddressVisitor>(); }
};
