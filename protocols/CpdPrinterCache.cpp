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

int CpdPrinterCache::findField(int id, int& length) const {
  const int end = data.size();
  const unsigned char* bytes = data.getBuffer();
  int p = kFieldsOffset;
  // A field needs its 3 header bytes and its whole value inside the data; a
  // field cut off by the end of the packet is no field, nor anything after.
  while (p + 3 <= end) {
    const int fieldId = bytes[p] * 256 + bytes[p + 1];
    length = bytes[p + 2];
    if (p + 3 + length > end) break;
    if (fieldId == id) return p;
    p += 3 + length;
  }
  return -1;
}

DWORD CpdPrinterCache::setField(int id, const Data& value) {
  int length = 0;
  const int p = findField(id, length);
  if (p < 0) return ERROR_NOT_FOUND;
  if (value.size() != length) return ERROR_INVALID_PARAMETER;
  const unsigned char* bytes = data.getBuffer();
  std::vector<unsigned char> content(bytes, bytes + data.size());
  if (length > 0) std::memcpy(content.data() + p + 3, value.getBuffer(), static_cast<std::size_t>(length));
  // Data offers no write access in place: rewrite the whole content.
  data.putBytes(content.data(), static_cast<int>(content.size()));
  return 0;
}

DWORD CpdPrinterCache::getRecord(int id, Data& value) const {
  value.clear();
  int length = 0;
  const int p = findField(id, length);
  if (p < 0) return ERROR_NOT_FOUND;
  value.append(data.getBuffer() + p + 3, length);
  return 0;
}

DWORD CpdPrinterCache::getUsbId(int at, WORD& value) const {
  Data field;
  const DWORD result = getRecord(kUsbIdsField, field);
  if (result != 0) return result;
  if (field.size() < 4) return ERROR_INTERNAL_ERROR;
  value = static_cast<WORD>(field.getBuffer()[at] << 8 | field.getBuffer()[at + 1]);
  return 0;
}

DWORD CpdPrinterCache::getVid(WORD& vid) const { return getUsbId(0, vid); }

DWORD CpdPrinterCache::getPid(WORD& pid) const { return getUsbId(2, pid); }
