/*
 * Checks a scanner's transport string key by key, and enters the factory into or removes it from
 * the Usb1ConnectionFactoryManager singleton. Validation stops at the first key that fails, logs
 * the reason and answers false. Its last step asks the device cache, so the same string can fail
 * now and pass once discovery has found the device. registerAs() stores the name by which
 * unregister() later removes the entry, so the two belong together.
 */
#include "transports/usb1/scan/Usb1ScanConnectionFactory.h"

#include "protocols/TransportNames.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/settings/PropertyText.h"
#include "transports/usb1/core/Usb1ConnectionFactoryManager.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/core/UsbDevices.h"

Usb1ScanConnectionFactory::Usb1ScanConnectionFactory() = default;

Usb1ScanConnectionFactory::~Usb1ScanConnectionFactory() = default;

bool Usb1ScanConnectionFactory::validateTransportString(const std::string& transportString) {
  auto trace = usb1Trace(2, [] { return std::string("Usb1ScanConnectionFactory::validateTransportString: "); });
  // Logs the reason, marks the trace as failed and returns false, so a check can leave the method
  // in one statement.
  auto refuse = [&](const std::string& message) {
    trace.log(message);
    trace.setResult("false");
    return false;
  };
  auto invalidKey = [&](const std::string& key) {
    return refuse("TransportString, invalid key=" + key + " TransportString=" + transportString);
  };

  std::string transport;
  if (getStringProperty(transportString, PropertyKey::Transport, transport) != 0)
    return invalidKey(PropertyKey::Transport);
  if (transport != TransportName::usb1) return invalidKey(TransportName::usb1);

  struct SizeKey {
    const char* key;
    const char* error;
  };
  static constexpr SizeKey sizes[] = {
      {PropertyKey::WritePacketSize, "Error WRITE_PACKET_SIZE size="},
      {PropertyKey::ReadPacketSize, "Error READ_PACKET_SIZE size="},
      {PropertyKey::ReadPacketSize2, "Error READ_PACKET_SIZE_2 size="},
  };
  for (const SizeKey& size : sizes) {
    LONG value = 0;
    if (getLongProperty(transportString, size.key, value) != 0) return invalidKey(size.key);
    // A missing key is refused under its key name; a key that is present with the value 0 gets its
    // own size message.
    if (value == 0) return refuse(size.error + std::to_string(value) + " TransportString=" + transportString);
  }

  LONG handle = 0;
  if (getLongProperty(transportString, PropertyKey::Handle, handle) != 0) return invalidKey(PropertyKey::Handle);
  // For an unknown handle the cache answers the null record, whose handle is 0.
  if (UsbDevices::getInstance()->get(static_cast<int>(handle)).getHandle() == 0)
    return refuse("Unable to find device in Devices,false");
  trace.setResult("true");
  return true;
}

void Usb1ScanConnectionFactory::registerAs(const std::string& connectionName) {
  setName(connectionName);
  Usb1ConnectionFactoryManager::getInstance()->addFactory(connectionName, this);
}

void Usb1ScanConnectionFactory::unregister() {
  Usb1ConnectionFactoryManager::getInstance()->removeFactory(getName());
}
