// Recognition of the alert packets a Cpd printer sends on its own, and the
// record of the fields a status alert carries. The printer alert task folds
// status alerts into the printer's cache with them; the cancel task waits
// for the cancel-acknowledged alert.
#pragma once

#include "export/Common/Data.h"

#include <map>

// A5, exactly 8 bytes, bytes 4-7 FF 01 00 00 (the power-on reset).
bool isShortAlert(const Data& packet);
// A5, at least 24 bytes, bytes 4-11 F0 73 01 01 10 01 10 00.
bool isStatusAlert(const Data& packet);
// A5, exactly 12 bytes, bytes 4-11 F0 73 01 01 08 01 08 00.
bool isCancelAcknowledgedAlert(const Data& packet);

class CpdPrinterAlert {
 public:
  // Fields a status alert carries: 1 byte at offset 18 and 2 bytes at
  // offset 22.
  static constexpr int kStatusField = 17;
  static constexpr int kSecondStatusField = 18;

  // Throws Win32Exception 87 unless isValid(packet); a status alert's two
  // fields are copied out, the other kinds carry none.
  explicit CpdPrinterAlert(const Data& packet);
  virtual ~CpdPrinterAlert();

  // Any of the three alert kinds.
  static bool isValid(const Data& packet);

  // 0 with out replaced by a copy of the field, or 1168 when the alert has
  // no field with that id (out unchanged).
  DWORD getField(int id, Data& out) const;

 private:
  std::map<int, Data> fields;
};
