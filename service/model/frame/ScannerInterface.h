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

  DWORD open(DWORD clientId);
  // No job is ended on the last close.
  DWORD close(DWORD clientId);
  DWORD startJob(DWORD clientId, const char* parameters);
  DWORD endJob(DWORD clientId);
  DWORD cancelJob(DWORD clientId);
  DWORD exchangeData(DWORD clientId, Data& request, Data& reply);
  DWORD exchangeData(DWORD clientId, Data& data);
  DWORD registerForAsyncData(const AlertClient& client);
  DWORD unregisterForAsyncData(DWORD clientId);
  DWORD setByteArray(DWORD clientId, const char* key, const Data& value);
  DWORD setLong(DWORD clientId, const char* key, LONG value);
  DWORD setString(DWORD clientId, const char* key, const char* value);
  DWORD setTransportString(const std::string& text);
  DWORD getCurrentState(LONG& state);

  Scanner* getScanner() const { return device; }

 protected:
  void bind(Scanner* scanner);

  virtual DWORD openImpl(DWORD clientId);
  virtual DWORD closeImpl(DWORD clientId);
  virtual DWORD startJobImpl(DWORD clientId, const char* parameters);
  virtual DWORD endJobImpl(DWORD clientId);
  virtual DWORD cancelJobImpl(DWORD clientId);
  virtual DWORD exchangeDataImpl(DWORD clientId, Data& request, Data& reply);
  virtual DWORD exchangeDataImpl(DWORD clientId, Data& data);
  virtual DWORD registerForAsyncDataImpl(const AlertClient& client);
  virtual DWORD unregisterForAsyncDataImpl(DWORD clientId);
  virtual DWORD setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  virtual DWORD setLongImpl(DWORD clientId, const char* key, LONG value);
  virtual DWORD setStringImpl(DWORD clientId, const char* key, const char* value);
  virtual DWORD setTransportStringImpl(const std::string& text);
  virtual DWORD getCurrentStateImpl(LONG& state);

 private:
  Scanner* device = nullptr;
};
