// The device cache that a DOV3 device returns (an NPA packet whose bytes 4
// to 7 are E0 81 00 F0 or E0 81 00 FF), as the transport reads a device's
// identity from it: its records (from byte 15: a 16-bit big-endian id, an
// 8-bit length and that many data bytes) and the USB vendor and product
// ids of record 19. The transport's own build of the device model's cache
// class, with readers only.
//
// Input limits: a record is read only when it lies wholly within the
// cache; the walk ends at the first one that does not.
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

class CpdPrinterCache {
 public:
  static constexpr WORD kUsbIdsRecord = 19;

  // Keeps a copy; throws Win32Exception 87 "CpdPrinterCache - data is not
  // valid" for fewer than 9 bytes or another signature.
  explicit CpdPrinterCache(const Data& data);

  // 0 with the record's data bytes in `record`; ERROR_NOT_FOUND (record
  // empty) when no whole record has the id.
  DWORD getRecord(WORD id, Data& record) const;
  // 0 and the id; getRecord's code; ERROR_INTERNAL_ERROR (incomplete
  // device data) for a record 19 shorter than 4 bytes. The value is left
  // as it was on failure.
  DWORD getVid(WORD& vid) const;
  DWORD getPid(WORD& pid) const;

 private:
  DWORD getUsbId(int at, WORD& value) const;

  Data cache;
};
