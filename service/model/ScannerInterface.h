// The scanner object that the scanner store hands out for a handle and that
// the exported scanner functions call. It owns its scanner, counts the opens
// of each client and lets one client at a time own the scan job. An
// interface bound to no scanner answers 6 to everything.
#pragma once

#include "service/model/DeviceInterface.h"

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

  int open(DWORD clientId);
  // No job is ended on the last close.
  int close(DWORD clientId);
  int startJob(DWORD clientId, const char* parameters);
  int endJob(DWORD clientId);
  int cancelJob(DWORD clientId);
  int exchangeData(DWORD clientId, Data& request, Data& reply);
  int exchangeData(DWORD clientId, Data& data);
  int registerForAsyncData(const AlertClient& client);
  int unregisterForAsyncData(DWORD clientId);
  int setByteArray(DWORD clientId, const char* key, const Data& value);
  int setLong(DWORD clientId, const char* key, LONG value);
  int setString(DWORD clientId, const char* key, const char* value);
  int setTransportString(const std::string& text);
  int getCurrentState(LONG& state);

  Scanner* getScanner() const { return device; }

 protected:
  void bind(Scanner* scanner);

  virtual int openImpl(DWORD clientId);
  virtual int closeImpl(DWORD clientId);
  virtual int startJobImpl(DWORD clientId, const char* parameters);
  virtual int endJobImpl(DWORD clientId);
  virtual int cancelJobImpl(DWORD clientId);
  virtual int exchangeDataImpl(DWORD clientId, Data& request, Data& reply);
  virtual int exchangeDataImpl(DWORD clientId, Data& data);
  virtual int registerForAsyncDataImpl(const AlertClient& client);
  virtual int unregisterForAsyncDataImpl(DWORD clientId);
  virtual int setByteArrayImpl(DWORD clientId, const char* key, const Data& value);
  virtual int setLongImpl(DWORD clientId, const char* key, LONG value);
  virtual int setStringImpl(DWORD clientId, const char* key, const char* value);
  virtual int setTransportStringImpl(const std::string& text);
  virtual int getCurrentStateImpl(LONG& state);

 private:
  Scanner* device = nullptr;
};
