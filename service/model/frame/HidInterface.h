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

  [[nodiscard]] DWORD open(DWORD clientId);
  [[nodiscard]] DWORD close(DWORD clientId);
  [[nodiscard]] DWORD registerForReports(const ReportCallback& client);
  DWORD unregisterForReports(DWORD clientId);
  [[nodiscard]] DWORD setByteArray(DWORD clientId, const char* key, const Data& value);
  [[nodiscard]] DWORD setLong(DWORD clientId, const char* key, LONG value);
  [[nodiscard]] DWORD setString(DWORD clientId, const char* key, const char* value);
  DWORD setTransportString(const std::string& text);
  [[nodiscard]] DWORD getCurrentState(LONG& state);

  // The bound device, null when unbound.
  Hid* getHid() const { return device; }

 protected:
  void bind(Hid* hid);

  [[nodiscard]] virtual DWORD openImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD closeImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD registerForReportsImpl(const ReportCallback& client);
  virtual DWORD unregisterForReportsImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  [[nodiscard]] virtual DWORD setLongImpl(DWORD clientId, const char* key, LONG value);
  [[nodiscard]] virtual DWORD setStringImpl(DWORD clientId, const char* key, const char* value);
  [[nodiscard]] virtual DWORD setTransportStringImpl(const std::string& text);
  [[nodiscard]] virtual DWORD getCurrentStateImpl(LONG& state);

 private:
  Hid* device = nullptr;
};
