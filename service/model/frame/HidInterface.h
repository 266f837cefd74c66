// The operator-panel object that the HID store hands out for a handle and
// that the exported HID functions call. It owns its panel device and counts
// the opens of each client. An interface bound to no device answers 6 to
// everything.
#pragma once

#include "service/model/frame/DeviceInterface.h"

#include <string>

class Data;
class Hid;
class ReportCallback;

class HidInterface : public DeviceInterface {
 public:
  HidInterface();
  // Deletes the device.
  ~HidInterface() override;

  static HidInterface& getUnbound();

  DWORD open(DWORD clientId);
  DWORD close(DWORD clientId);
  DWORD registerForReports(const ReportCallback& client);
  DWORD unregisterForReports(DWORD clientId);
  DWORD setByteArray(DWORD clientId, const char* key, const Data& value);
  DWORD setLong(DWORD clientId, const char* key, LONG value);
  DWORD setString(DWORD clientId, const char* key, const char* value);
  DWORD setTransportString(const std::string& text);
  DWORD getCurrentState(LONG& state);

  // The bound device, null when unbound.
  Hid* getHid() const { return device; }

 protected:
  void bind(Hid* hid);

  virtual DWORD openImpl(DWORD clientId);
  virtual DWORD closeImpl(DWORD clientId);
  virtual DWORD registerForReportsImpl(const ReportCallback& client);
  virtual DWORD unregisterForReportsImpl(DWORD clientId);
  virtual DWORD setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  virtual DWORD setLongImpl(DWORD clientId, const char* key, LONG value);
  virtual DWORD setStringImpl(DWORD clientId, const char* key, const char* value);
  virtual DWORD setTransportStringImpl(const std::string& text);
  virtual DWORD getCurrentStateImpl(LONG& state);

 private:
  Hid* device = nullptr;
};
