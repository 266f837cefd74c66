#include "protocols/CpdPrinterCache.h"

#include "export/Common/Win32Exception.h"
#include "platform/base/base.h"

#include <cstring>
#include <vector>

CpdPrinterCache::CpdPrinterCache(const Data& packet) {
  if (!isValid(packet)) throw Win32Exception("CpdPrinterCache - data is not valid", 87, "CpdPrinterCache");
  data = packet;
}

CpdPrinterCache::~CpdPrinterCache() = default;

bool CpdPrinterCache::isValid(const Data& packet) {
  if (packet.size() < 9) return false;
  const unsigned char* bytes = packet.getBuffer();
  return bytes[4] == 0xE0 && bytes[5] == 0x81 && bytes[6] == 0x00 && (bytes[7] == 0xF0 || bytes[7] == 0xFF);
}

DWORD CpdPrinterCache::setField(int id, const Data& value) {
  const int end = data.size();
  const unsigned char* bytes = data.getBuffer();
  int p = kFieldsOffset;
  // A field needs its 3 header bytes and its whole value inside the data; a
  // field cut off by the end of the packet is no field.
  while (p + 3 <= end) {
    const int fieldId = bytes[p] * 256 + bytes[p + 1];
    const int length = bytes[p + 2];
    if (p + 3 + length > end) break;
    if (fieldId == id) {
      if (value.size() != length) return ERROR_INVALID_PARAMETER;
      std::vector<unsigned char> content(bytes, bytes + end);
      if (length > 0) std::memcpy(content.data() + p + 3, value.getBuffer(), static_cast<std::size_t>(length));
      // Data offers no write access in place: rewrite the whole content.
      data.putBytes(content.data(), end);
      return 0;
    }
    p += 3 + length;
  }
  return ERROR_NOT_FOUND;
}
