#include "protocols/CpdPrinterAlert.h"

#include "export/Common/Win32Exception.h"
#include "platform/base/base.h"

#include <cstring>

namespace {

bool hasSignature(const Data& packet, const unsigned char (&signature)[8]) {
  // The callers have checked that bytes 0-11 exist.
  return packet.getBuffer()[0] == 0xA5 && std::memcmp(packet.getBuffer() + 4, signature, sizeof signature) == 0;
}

const unsigned char kStatusSignature[8] = {0xF0, 0x73, 0x01, 0x01, 0x10, 0x01, 0x10, 0x00};
const unsigned char kCancelAcknowledgedSignature[8] = {0xF0, 0x73, 0x01, 0x01, 0x08, 0x01, 0x08, 0x00};

}  // namespace

bool isShortAlert(const Data& packet) {
  static const unsigned char kSignature[4] = {0xFF, 0x01, 0x00, 0x00};
  return packet.size() == 8 && packet.getBuffer()[0] == 0xA5 &&
         std::memcmp(packet.getBuffer() + 4, kSignature, sizeof kSignature) == 0;
}

bool isStatusAlert(const Data& packet) { return packet.size() >= 24 && hasSignature(packet, kStatusSignature); }

bool isCancelAcknowledgedAlert(const Data& packet) {
  return packet.size() == 12 && hasSignature(packet, kCancelAcknowledgedSignature);
}

CpdPrinterAlert::CpdPrinterAlert(const Data& packet) {
  if (!isValid(packet)) throw Win32Exception("CpdPrinterAlert - data is not valid", 87, "CpdPrinterAlert");
  if (isStatusAlert(packet)) {
    // A status alert holds at least 24 bytes, so both fields are inside it.
    fields.emplace(kStatusField, Data(packet.getBuffer() + 18, 1));
    fields.emplace(kSecondStatusField, Data(packet.getBuffer() + 22, 2));
  }
}

CpdPrinterAlert::~CpdPrinterAlert() = default;

bool CpdPrinterAlert::isValid(const Data& packet) {
  return isShortAlert(packet) || isStatusAlert(packet) || isCancelAcknowledgedAlert(packet);
}

DWORD CpdPrinterAlert::getField(int id, Data& out) const {
  const auto field = fields.find(id);
  if (field == fields.end()) return ERROR_NOT_FOUND;
  out = field->second;
  return 0;
}
