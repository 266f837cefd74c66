// A checked view of a Cpd printer's status cache: the printer's reply to
// the cache request, a packet of tagged fields (from offset 15: a 16-bit
// big-endian id, a length byte n and n value bytes). The alert task and the
// job tasks overwrite single fields with it and store its data back as the
// printer's cache; the network transports read a discovered device's USB
// ids from it (field 19).
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

class CpdPrinterCache {
 public:
  // Offset of the first field.
  static constexpr int kFieldsOffset = 15;

  // Throws Win32Exception 87 unless packet is a cache packet (at least 9
  // bytes, bytes 4-7 E0 81 00 F0 or E0 81 00 FF).
  explicit CpdPrinterCache(const Data& packet);
  virtual ~CpdPrinterCache();

  static bool isValid(const Data& packet);

  // Overwrites the value of the first field with this id: 0 when done, 87
  // when value's size differs from the field's length, 1168 when no whole
  // field has that id. A field whose header or value would run past the end
  // of the data ends the walk; nothing outside the data is read or written.
  DWORD setField(int id, const Data& value);
  // The value of the first whole field with this id: 0, or 1168 with the
  // value left empty.
  DWORD getRecord(int id, Data& value) const;
  // The USB vendor and product ids of field 19 (bytes 0-1 and 2-3, big-
  // endian): 0; 1168 without the field; 1359 for a field shorter than 4
  // bytes. The id is left as it was on failure.
  DWORD getVid(WORD& vid) const;
  DWORD getPid(WORD& pid) const;

  static constexpr int kUsbIdsField = 19;

  const Data& getData() const { return data; }

 private:
  // The offset of the first whole field with this id, and its length; -1
  // when none.
  int findField(int id, int& length) const;
  DWORD getUsbId(int at, WORD& value) const;

  Data data;
};
