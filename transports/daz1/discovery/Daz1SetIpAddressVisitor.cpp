/*
 * Turns the visitor's property text into an address change through Daz1Configurer and leaves the
 * outcome as the visitor's error code.
 */
#include "transports/daz1/discovery/Daz1SetIpAddressVisitor.h"

#include "export/Common/Data.h"
#include "service/model/settings/PropertyText.h"
#include "transports/daz1/core/Daz1Log.h"
#include "transports/daz1/discovery/Daz1Configurer.h"
#include "transports/daz1/discovery/Daz1Discoverer.h"

void Daz1SetIpAddressVisitor::doAtDaz1ConfigurationSession(LinkedComponent&, LinkedComponent*) {
  auto trace = daz1Trace(2, [] { return "Daz1SetIpAddressVisitor::atDaz1ConfigurationSession()"; });
  Data* data = getData();
  // The buffer is copied by its size, so it needs no terminating zero; without data the text is
  // empty.
  std::string text = data ? std::string(reinterpret_cast<const char*>(data->getBuffer()), static_cast<std::size_t>(data->size())) : "";
  LONG address = 0;
  if (getLongProperty(text, PropertyKey::IpAddress, address) != 0) {
    setErrorCode(ERROR_INVALID_PARAMETER);
  } else {
    Daz1Configurer configurer(Daz1Discoverer::getInstance());
    setErrorCode(configurer.setIpAddressDevice(text, static_cast<ULONG>(address)));
  }
  trace.setResult(getErrorCode());
}

void Daz1SetIpAddressVisitor::doAtDaz1Session(LinkedComponent&, LinkedComponent*) {
  if (daz1LogEnabled(8)) daz1Log(8, "Daz1SetIpAddressVisitor::doAtDaz1Session() error=YVQ_ERROR_INVALID_FUNCTION");
  setErrorCode(ERROR_INVALID_FUNCTION);
}
