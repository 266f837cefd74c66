// The operator-panel object that the HID store hands out for a handle and
// that the exported HID functions call. It owns its panel device and counts
// the opens of each client. An interface bound to no device answers 6 to
// everything.
#pragma once

#include "service/model/DeviceInterface.h"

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

  int open(DWORD clientId);
  int close(DWORD clientId);
  int registerForReports(const ReportCallback& client);
  int unregisterForReports(DWORD clientId);
  int setByteArray(DWORD clientId, const char* key, const Data& value);
  int setLong(DWORD clientId, const char* key, LONG value);
  int setString(DWORD clientId, const char* key, const char* value);
  int setTransportString(const std::string& text);
  int getCurrentState(LONG& state);

  // The bound device, null when unbound.
  Hid* getHid() const { return device; }

 protected:
  void bind(Hid* hid);

  virtual int openImpl(DWORD clientId);
  virtual int closeImpl(DWORD clientId);
  virtual int registerForReportsImpl(const ReportCallback& client);
  virtual int unregisterForReportsImpl(DWORD clientId);
  virtual int setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  virtual int setLongImpl(DWORD clientId, const char* key, LONG value);
  virtual int setStringImpl(DWORD clientId, const char* key, const char* value);
  virtual int setTransportStringImpl(const std::string& text);
  virtual int getCurrentStateImpl(LONG& state);

 private:
  Hid* device = nullptr;
};
