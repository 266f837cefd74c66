// The property exports: reads by key descriptor from the device's stored
// record (so they work for every known device, open or not, and never wait
// for a device operation), writes through the live printer, which checks
// the key and stores the new value.
#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "service/api/ExportSupport.h"
#include "service/api/ExportTrace.h"
#include "service/api/QmxApi.h"
#include "service/model/frame/PersistentDeviceLoader.h"
#include "service/model/frame/PrinterStore.h"
#include "service/model/settings/PropertyText.h"
#include "service/model/settings/ServiceLog.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

using namespace qmx;

namespace {

using Loader = DWORD (PersistentDeviceLoader::*)(DWORD, std::string&);
using AcquiredPrinter = AcquiredInterface<PrinterStore>;

DWORD loadRecord(Loader load, DWORD handle, std::string& text) {
  return (PersistentDeviceLoader::getInstance()->*load)(handle, text);
}

std::string keyAndValue(DWORD result, const char* key, const std::string& value) {
  return text(result) + " key=" + key + " value=" + value;
}

// The long value of the key in the record; *value is 0 unless found.
DWORD readLong(Loader load, DWORD handle, const char* key, LONG* value) {
  *value = 0;
  std::string record;
  DWORD result = loadRecord(load, handle, record);
  if (result != 0) return result;
  LONG read = 0;
  result = getLongProperty(record, key, read);
  if (result == 0) *value = read;
  return result;
}

DWORD getLong(const char* name, Loader load, DWORD clientId, DWORD handle, const char* key, LONG* value) {
  ExportTrace trace([&] { return ExportTrace::deviceText(name, handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && (!key || !value)) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && key && value) result = readLong(load, handle, key, value);
  trace.setResultText([&] { return keyAndValue(result, key ? key : "", text(value ? *value : 0)); });
  return result;
}

DWORD getString(const char* name, bool keyInText, Loader load, DWORD clientId, DWORD handle, const char* key,
                char* buffer, DWORD size, DWORD* needed) {
  ExportTrace trace([&] {
    std::string entry = ExportTrace::deviceText(name, handle, clientId);
    if (keyInText) entry += std::string(" key=") + (key ? key : "");
    return entry;
  });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    if (!key || !buffer || !needed || size == 0) {
      result = ERROR_INVALID_PARAMETER;
    } else {
      buffer[0] = '\0';
      *needed = 0;
      std::string record;
      std::string value;
      result = static_cast<DWORD>(loadRecord(load, handle, record));
      if (result == ERROR_SUCCESS) result = static_cast<DWORD>(getStringProperty(record, key, value));
      if (result == ERROR_SUCCESS) {
        const DWORD length = static_cast<DWORD>(value.size()) + 1;
        *needed = length;
        if (size < length)
          result = ERROR_INSUFFICIENT_BUFFER;
        else
          std::memcpy(buffer, value.c_str(), length);
      }
    }
  }
  trace.setResultText([&] {
    const bool filled = result == ERROR_SUCCESS;
    return keyAndValue(result, key ? key : "", filled ? std::string(buffer) : std::string());
  });
  return result;
}

}  // namespace

DWORD QmxGetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  return getLong("QmxGetLongPrinter", &PersistentDeviceLoader::loadPrinter, clientId, handle, key, value);
}

DWORD QmxGetLongScanner(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  return getLong("QmxGetLongScanner", &PersistentDeviceLoader::loadScanner, clientId, handle, key, value);
}

DWORD QmxGetLongHid(DWORD clientId, DWORD handle, const char* key, LONG* value) {
  // No trace frame: one line after the work, and the arguments are looked
  // at before the handle.
  DWORD result;
  if (!key || !value)
    result = ERROR_INVALID_PARAMETER;
  else if (handle == 0)
    result = ERROR_INVALID_HANDLE;
  else
    result = readLong(&PersistentDeviceLoader::loadHid, handle, key, value);
  if (value && serviceLogEnabled(logChannelServer, 8)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(*value));
    serviceLog(logChannelServer, 8,
               "QmxGetLongHid(clientId=" + text(clientId) + ", handle=" + text(handle) + ", key=" + (key ? key : "") +
                   ") rc=" + text(result) + ", value=0x" + hex);
  }
  return result;
}

DWORD QmxGetStringPrinter(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return getString("QmxGetStringPrinter", true, &PersistentDeviceLoader::loadPrinter, clientId, handle, key, buffer,
                   size, needed);
}

DWORD QmxGetStringScanner(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return getString("QmxGetStringScanner", false, &PersistentDeviceLoader::loadScanner, clientId, handle, key, buffer,
                   size, needed);
}

DWORD QmxGetStringHid(DWORD clientId, DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) {
  return getString("QmxGetStringHid", false, &PersistentDeviceLoader::loadHid, clientId, handle, key, buffer, size,
                   needed);
}

DWORD QmxGetWideStringPrinter(DWORD clientId, DWORD handle, const char* key, WCHAR* buffer, DWORD size,
                              DWORD* needed) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxGetWideStringPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    if (!key || !buffer || !needed || size == 0) {
      result = ERROR_INVALID_PARAMETER;
    } else {
      // Exactly size bytes are the caller's: a buffer of one byte gets one
      // zero byte, not a whole wide character.
      std::memset(buffer, 0, size);
      *needed = 0;
      std::string record;
      std::string value;
      result = static_cast<DWORD>(loadRecord(&PersistentDeviceLoader::loadPrinter, handle, record));
      if (result == ERROR_SUCCESS) result = static_cast<DWORD>(getStringProperty(record, key, value));
      if (result == ERROR_SUCCESS) {
        const WideString wide = toWideString(value);
        const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(WCHAR));
        *needed = bytes;
        if (size < bytes)
          result = ERROR_INSUFFICIENT_BUFFER;
        else
          std::memcpy(buffer, wide.c_str(), bytes);
      }
    }
  }
  trace.setResultText([&] {
    const DWORD shown = result == ERROR_SUCCESS ? *needed : 0;
    return keyAndValue(result, key ? key : "", toHexString(reinterpret_cast<const unsigned char*>(buffer),
                                                           static_cast<int>(shown)));
  });
  return result;
}

DWORD QmxGetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, unsigned char* buffer, DWORD size,
                             DWORD* length) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxGetByteArrayPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0) {
    if (!key || !buffer || !length) {
      result = ERROR_INVALID_PARAMETER;
    } else {
      *length = 0;
      std::string record;
      result = static_cast<DWORD>(loadRecord(&PersistentDeviceLoader::loadPrinter, handle, record));
      if (result == ERROR_SUCCESS) {
        DWORD read = 0;
        result = static_cast<DWORD>(getByteArrayProperty(record, key, buffer, size, read));
        if (result == ERROR_SUCCESS || result == ERROR_INSUFFICIENT_BUFFER) *length = read;
      }
    }
  }
  // Only bytes that were written into the buffer are shown.
  trace.setResultText([&] {
    const int shown = result == ERROR_SUCCESS ? static_cast<int>(*length) : 0;
    return keyAndValue(result, key ? key : "", toHexString(buffer, shown));
  });
  return result;
}

DWORD QmxSetLongPrinter(DWORD clientId, DWORD handle, const char* key, LONG value) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxSetLongPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && !key) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && key) {
    AcquiredPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->setLong(clientId, key, value);
  }
  trace.setResultText([&] { return keyAndValue(result, key ? key : "", text(value)); });
  return result;
}

DWORD QmxSetStringPrinter(DWORD clientId, DWORD handle, const char* key, const char* value, DWORD) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxSetStringPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && (!key || !value)) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && key && value) {
    AcquiredPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->setString(clientId, key, value);
  }
  trace.setResultText([&] {
    const std::string shown = !value ? "" : key && isSecretKey(key) ? "<hidden>" : value;
    return keyAndValue(result, key ? key : "", shown);
  });
  return result;
}

DWORD QmxSetByteArrayPrinter(DWORD clientId, DWORD handle, const char* key, const unsigned char* bytes,
                             DWORD length) {
  ExportTrace trace([&] { return ExportTrace::deviceText("QmxSetByteArrayPrinter", handle, clientId); });
  DWORD result = ERROR_INVALID_HANDLE;
  if (handle != 0 && (!key || !bytes || length == 0 || length > INT_MAX)) result = ERROR_INVALID_PARAMETER;
  if (handle != 0 && key && bytes && length != 0 && length <= INT_MAX) {
    const Data value(bytes, static_cast<int>(length));
    AcquiredPrinter printer(PrinterStore::getInstance(), handle);
    result = printer->setByteArray(clientId, key, value);
  }
  trace.setResultText([&] {
    const int shown = bytes && length <= INT_MAX ? static_cast<int>(length) : 0;
    return keyAndValue(result, key ? key : "", toHexString(bytes, shown));
  });
  return result;
}
