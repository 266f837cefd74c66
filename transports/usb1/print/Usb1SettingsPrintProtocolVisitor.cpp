/*
 * Turns a tag text into two switches of the raw print protocol. A visit first parses the visitor's
 * data into its fields and then applies the fields, so a tag missing from the text leaves its
 * field as it was.
 */
#include "transports/usb1/print/Usb1SettingsPrintProtocolVisitor.h"

#include <cctype>
#include <cstring>

#include "export/Common/Data.h"
#include "export/Common/XmlTagMap.h"
#include "protocols/TransportNames.h"
#include "transports/usb1/core/Usb1Log.h"
#include "transports/usb1/print/Usb1PrintProtocol.h"

Usb1SettingsPrintProtocolVisitor::Usb1SettingsPrintProtocolVisitor(Registration registration)
    : Usb1Visitor(VisitorName::usb1ProtocolParms, registration) {}

Usb1SettingsPrintProtocolVisitor::Usb1SettingsPrintProtocolVisitor(const std::string& visitorName,
                                                                   Registration registration)
    : Usb1Visitor(visitorName, registration) {}

namespace {

// Lengths must match, so "falsely" is not "false". The casts to unsigned char are needed because
// tolower is undefined for negative char values.
bool equalsIgnoringCase(const std::string& text, const char* word) {
  const std::size_t length = std::strlen(word);
  if (text.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

}  // namespace

void Usb1SettingsPrintProtocolVisitor::doAtUsb1PrintProtocol(LinkedComponent& component, LinkedComponent*) {
  auto trace = usb1Trace(2, [] { return "Usb1SettingsPrintProtocolVisitor::doAtUsb1Protocol: "; });
  Data* data = getData();
  if (!data) return;
  extractParms(*data);
  auto& protocol = static_cast<Usb1PrintProtocol&>(component);
  // Off first, then on if wanted: the filter ends up equal to the field whatever it was before.
  // The flush flag is only ever switched on here.
  protocol.setEchoFilter(false);
  if (readLoopbackRspTrap_) protocol.setEchoFilter(true);
  if (flushPrintData_) protocol.setFlushPrintData(true);
}

void Usb1SettingsPrintProtocolVisitor::extractParms(const Data& data) {
  auto trace = usb1Trace(2, [] { return "Usb1SettingsPrintProtocolVisitor::extractParms: "; });
  // The text ends at a zero byte or with the data.
  const char* chars = reinterpret_cast<const char*>(data.getBuffer());
  const std::size_t size = static_cast<std::size_t>(data.size());
  // Empty data skips the search, so memchr never gets a buffer pointer that may be null.
  const void* zero = size ? std::memchr(chars, 0, size) : nullptr;
  const std::string text(chars, zero ? static_cast<const char*>(zero) - chars : size);
  XmlTagMap tags(text);
  std::string value;
  // The two tags lean opposite ways: a value of "no" turns the echo filter on but leaves the flush
  // off.
  if (tags.get("readLoopbackRspTrap", value)) readLoopbackRspTrap_ = !equalsIgnoringCase(value, "false");
  if (tags.get("flushPrintData", value)) {
    flushPrintData_ = equalsIgnoringCase(value, "true");
    if (flushPrintData_) trace.log("flushPrintData_=true.");
  }
}

Usb1Visitor* Usb1SettingsPrintProtocolVisitor::clone() const {
  return new Usb1SettingsPrintProtocolVisitor(Registration::None);
}
