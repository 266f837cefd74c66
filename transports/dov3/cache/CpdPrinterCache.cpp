/*
 * Checks the signature of a device cache once, in the constructor, and keeps the data for later
 * lookups. Each lookup walks the records from the start, and the USB ids are read through that
 * same walk.
 */
#include "transports/dov3/cache/CpdPrinterCache.h"

#include "export/Common/Win32Exception.h"

namespace {

constexpr int kMinimumSize = 9;
constexpr int kFirstRecord = 15;
constexpr int kRecordHead = 3;

}  // namespace

CpdPrinterCache::CpdPrinterCache(const Data& data) {
  const unsigned char* bytes = data.getBuffer();
  // The size is tested first, so that bytes 4 to 7 are not read from shorter data.
  if (data.size() < kMinimumSize || bytes[4] != 0xE0 || bytes[5] != 0x81 || bytes[6] != 0x00 ||
      (bytes[7] != 0xF0 && bytes[7] != 0xFF))
    throw Win32Exception("CpdPrinterCache - data is not valid", ERROR_INVALID_PARAMETER, "CpdPrinterCache.cpp",
                         __LINE__);
  cache = data;
}

DWORD CpdPrinterCache::getRecord(WORD id, Data& record) const {
  record.clear();
  const unsigned char* bytes = cache.getBuffer();
  const int size = cache.size();
  int at = kFirstRecord;
  // A cache of 9 to 17 bytes is valid but has no room for a record head, so each lookup in it ends
  // as not found.
  while (at + kRecordHead <= size) {
    const WORD recordId = static_cast<WORD>(bytes[at] << 8 | bytes[at + 1]);
    const int length = bytes[at + 2];
    // A record cut by the end of the cache is not read, nor anything after it.
    if (at + kRecordHead + length > size) break;
    if (recordId == id) {
      record.append(bytes + at + kRecordHead, length);
      return ERROR_SUCCESS;
    }
    // A record at 15 with 2 data bytes puts the next one at 20.
    at += kRecordHead + length;
  }
  return ERROR_NOT_FOUND;
}

DWORD CpdPrinterCache::getUsbId(int at, WORD& value) const {
  Data record;
  const DWORD result = getRecord(kUsbIdsRecord, record);
  if (result != ERROR_SUCCESS) return result;
  // Covers both offsets in use, 0 and 2, each reading two bytes.
  if (record.size() < 4) return ERROR_INTERNAL_ERROR;
  value = static_cast<WORD>(record.getBuffer()[at] << 8 | record.getBuffer()[at + 1]);
  return ERROR_SUCCESS;
}

DWORD CpdPrinterCache::getVid(WORD& vid) const { return getUsbId(0, vid); }

DWORD CpdPrinterCache::getPid(WORD& pid) const { return getUsbId(2, pid); }
