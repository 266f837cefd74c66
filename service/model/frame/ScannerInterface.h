// The scanner object that the scanner store hands out for a handle and that
// the exported scanner functions call. It owns its scanner, counts the opens
// of each client and lets one client at a time own the scan job. An
// interface bound to no scanner answers 6 to everything.
#pragma once

#include "service/model/frame/DeviceInterface.h"

#include <string>

class AlertClient;
class Data;
class Scanner;

class ScannerInterface : public DeviceInterface {
 public:
  ScannerInterface();
  // Deletes the scanner.
  ~ScannerInterface() override;

  static ScannerInterface& getUnbound();

  [[nodiscard]] DWORD open(DWORD clientId);
  // No job is ended on the last close.
  [[nodiscard]] DWORD close(DWORD clientId);
  [[nodiscard]] DWORD startJob(DWORD clientId, const char* parameters);
  [[nodiscard]] DWORD endJob(DWORD clientId);
  [[nodiscard]] DWORD cancelJob(DWORD clientId);
  [[nodiscard]] DWORD exchangeData(DWORD clientId, Data& request, Data& reply);
  [[nodiscard]] DWORD exchangeData(DWORD clientId, Data& data);
  [[nodiscard]] DWORD registerForAsyncData(const AlertClient& client);
  DWORD unregisterForAsyncData(DWORD clientId);
  [[nodiscard]] DWORD setByteArray(DWORD clientId, const char* key, const Data& value);
  [[nodiscard]] DWORD setLong(DWORD clientId, const char* key, LONG value);
  [[nodiscard]] DWORD setString(DWORD clientId, const char* key, const char* value);
  DWORD setTransportString(const std::string& text);
  [[nodiscard]] DWORD getCurrentState(LONG& state);

  Scanner* getScanner() const { return device; }

 protected:
  void bind(Scanner* scanner);

  [[nodiscard]] virtual DWORD openImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD closeImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD startJobImpl(DWORD clientId, const char* parameters);
  [[nodiscard]] virtual DWORD endJobImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD cancelJobImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD exchangeDataImpl(DWORD clientId, Data& request, Data& reply);
  [[nodiscard]] virtual DWORD exchangeDataImpl(DWORD clientId, Data& data);
  [[nodiscard]] virtual DWORD registerForAsyncDataImpl(const AlertClient& client);
  virtual DWORD unregisterForAsyncDataImpl(DWORD clientId);
  [[nodiscard]] virtual DWORD setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  [[nodiscard]] virtual DWORD setLongImpl(DWORD clientId, const char* key, LONG value);
  [[nodiscard]] virtual DWORD setStringImpl(DWORD clientId, const char* key, const char* value);
  [[nodiscard]] virtual DWORD setTransportStringImpl(const std::string& text);
  [[nodiscard]] virtual DWORD getCurrentStateImpl(LONG& state);

 private:
  Scanner* device = nullptr;
};
