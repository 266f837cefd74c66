// Treats arbitrary bytes as a printer's cache and as an alert: the records
// accept or refuse them, and field walks (reading a field, the USB ids,
// writing a field) stay inside the bytes. The first
// three bytes choose a field id and a value length for setField.
#include "export/Common/Win32Exception.h"
#include "protocols/CpdPrinterAlert.h"
#include "protocols/CpdPrinterCache.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 3) return 0;
  const int id = bytes[0] * 256 + bytes[1];
  const int valueLength = bytes[2];
  const int n = static_cast<int>(size > 65536 ? 65536 : size) - 3;
  const Data packet(bytes + 3, n);

  if (CpdPrinterCache::isValid(packet)) {
    CpdPrinterCache cache(packet);
    Data value;
    if (cache.getRecord(id, value) == ERROR_SUCCESS) check(value.size() <= n - CpdPrinterCache::kFieldsOffset - 3);
    WORD vid = 0, pid = 0;
    const DWORD ids = cache.getVid(vid);
    check(ids == cache.getPid(pid));
    check(ids == ERROR_SUCCESS || ids == ERROR_NOT_FOUND || ids == ERROR_INTERNAL_ERROR);
    const DWORD result = cache.setField(id, Data(valueLength, 0x5A));
    check(result == ERROR_SUCCESS || result == ERROR_INVALID_PARAMETER || result == ERROR_NOT_FOUND);
    check(cache.getData().size() == n);
  } else {
    try {
      CpdPrinterCache cache(packet);
      check(false);
    } catch (const Win32Exception& e) {
      check(e.getCode() == 87);
    }
  }

  (void)isShortAlert(packet);
  (void)isCancelAcknowledgedAlert(packet);
  if (CpdPrinterAlert::isValid(packet)) {
    const CpdPrinterAlert alert(packet);
    Data field;
    if (alert.getField(17, field) == 0) check(field.size() == 1);
    if (alert.getField(18, field) == 0) check(field.size() == 2);
    check(alert.getField(id == 17 || id == 18 ? 19 : id, field) == 1168);
  }
  return 0;
}
