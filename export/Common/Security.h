// Security attributes handed to create calls, and the means to put their
// access list on an open kernel object or registry key. On the Windows 9x
// line nothing is applied. SecurityEveryone is the one the system uses.
#pragma once

#include "platform/kernel/kernel.h"
#include "platform/registry/registry.h"

class Security {
 public:
  Security();
  virtual ~Security();
  Security(const Security&) = delete;
  Security& operator=(const Security&) = delete;

  virtual SECURITY_ATTRIBUTES* getSecurityAttributes();
  // Replaces the object's access list by ours; false when not enabled.
  virtual bool doApply(HANDLE kernelObject);
  virtual void doApply(HKEY key);

  void applyTo(HKEY key);
  bool isEnabled() const { return enabled; }

 protected:
  SECURITY_ATTRIBUTES attributes;
  bool enabled;
};
