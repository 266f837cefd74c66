// A scripted communication system for the monitor's tests: the panels and
// scanners it lists, what each call answers, and every call made, shared by
// every binding the monitor makes (its own, the session server's, the
// session client's temporary ones). Reports and notifications reach the
// monitor through the callbacks it registered, as the client library's
// callback thread would deliver them.
#pragma once

#include "monitor/binding/QmxClient.h"
#include "scan/monitor/ClientFactory.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace monitor_testing {

struct FakePanel {
  std::string printer;    // the friendly name the enumeration reports
  std::string device;     // the port name
  std::string transport;  // "USB1", "DOV3"
  DWORD handle = 0;
  DWORD openResult = 0;
  DWORD registerReportsResult = 0;
  DWORD registerNotificationsResult = 0;
  LONG state = 1;
};

struct FakeScanner {
  std::string device;
  DWORD handle = 0;
  DWORD openResult = 0;
};

class FakeCommunication {
 public:
  std::vector<FakePanel> panels;
  std::vector<FakeScanner> scanners;
  DWORD localEnumResult = 0;

  // The calls made, as "name handle" (or "name text"), in order.
  std::vector<std::string> calls();
  int count(const std::string& call);
  // Delivers a report / notification to the callbacks registered for the
  // panel; false when none is registered.
  bool report(DWORD handle, const std::vector<unsigned char>& bytes);
  bool notify(DWORD handle, DWORD kind, DWORD state);
  // The scanners open now.
  std::vector<DWORD> openScanners();

  ClientFactory factory();

 private:
  friend class FakeClient;
  void record(const std::string& call);
  std::mutex lock_;
  std::vector<std::string> calls_;
  std::map<DWORD, ReportFunction> reports_;
  std::map<DWORD, NotificationCallback> notifications_;
  std::map<DWORD, int> openScanners_;
};

class FakeClient : public QmxClient {
 public:
  explicit FakeClient(std::shared_ptr<FakeCommunication> system);

  DWORD enumWindowsHids(const char* context, WindowsEnumCallback callback) override;
  DWORD enumSpecificHid(const char* name, DWORD* handle) override;
  DWORD getStringHid(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) override;
  DWORD getStringScanner(DWORD handle, const char* key, char* buffer, DWORD size, DWORD* needed) override;
  DWORD openHid(DWORD handle) override;
  DWORD closeHid(DWORD handle) override;
  DWORD registerForReportsHid(DWORD handle, ReportFunction callback) override;
  DWORD unregisterForReportsHid(DWORD handle) override;
  DWORD registerForNotificationsHid(DWORD handle, NotificationCallback callback) override;
  DWORD unregisterForNotificationsHid(DWORD handle) override;
  DWORD getCurrentStateHid(DWORD handle, LONG* state) override;
  DWORD enumSpecificScanner(const char* name, DWORD* handle) override;
  DWORD openScanner(DWORD handle) override;
  DWORD closeScanner(DWORD handle) override;

 private:
  FakePanel* panel(DWORD handle);
  std::shared_ptr<FakeCommunication> system_;
};

}  // namespace monitor_testing
