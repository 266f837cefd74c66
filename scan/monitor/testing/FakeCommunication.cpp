/*
 * Answers the monitor's device calls from the panel and scanner lists a test has filled in, with
 * no hardware behind them. The clients that factory() hands out share one FakeCommunication, so a
 * callback registered through one client is fired by report() or notify() on the shared object,
 * and a scanner opened through one client can be closed through another. Calls that are logged
 * enter the log before their outcome is decided, so refused ones count too. One non-recursive
 * mutex guards the log, the callback tables and the open counts; the panel and scanner lists are
 * read without it.
 */
#include "scan/monitor/testing/FakeCommunication.h"

#include <algorithm>
#include <cstring>

namespace monitor_testing {

std::vector<std::string> FakeCommunication::calls() {
  std::lock_guard guard(lock_);
  return calls_;
}

// Matches the whole logged text, so "openHid 5" does not count "openHid 51".
int FakeCommunication::count(const std::string& call) {
  std::lock_guard guard(lock_);
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void FakeCommunication::record(const std::string& call) {
  std::lock_guard guard(lock_);
  calls_.push_back(call);
}

bool FakeCommunication::report(DWORD handle, const std::vector<unsigned char>& bytes) {
  // The callback is copied out under the lock and run after its release. It may call a client
  // again, and record() would then wait forever for a mutex its own thread holds.
  ReportFunction callback = nullptr;
  {
    std::lock_guard guard(lock_);
    auto found = reports_.find(handle);
    if (found != reports_.end()) callback = found->second;
  }
  if (!callback) return false;
  callback(7, handle, bytes.data(), static_cast<DWORD>(bytes.size()));
  return true;
}

bool FakeCommunication::notify(DWORD handle, DWORD kind, DWORD state) {
  NotificationCallback callback = nullptr;
  {
    std::lock_guard guard(lock_);
    auto found = notifications_.find(handle);
    if (found != notifications_.end()) callback = found->second;
  }
  if (!callback) return false;
  callback(handle, kind, state, nullptr, 0, 7);
  return true;
}

std::vector<DWORD> FakeCommunication::openScanners() {
  std::lock_guard guard(lock_);
  std::vector<DWORD> open;
  // A closed scanner keeps its entry with a count of 0, so the count decides and not the presence
  // of the key.
  for (const auto& [handle, count] : openScanners_)
    if (count > 0) open.push_back(handle);
  return open;
}

ClientFactory FakeCommunication::factory() {
  // The tests keep the system alive for as long as the monitor lives.
  std::shared_ptr<FakeCommunication> self(this, [](FakeCommunication*) {});
  // The name passed to the factory is ignored: every binding gets a new client on the same system.
  return [self](const std::string&) { return std::make_unique<FakeClient>(self); };
}

FakeClient::FakeClient(std::shared_ptr<FakeCommunication> system)
    : QmxClient("fake.dll", std::string(), false), system_(std::move(system)) {}

FakePanel* FakeClient::panel(DWORD handle) {
  // Handle 0 matches nothing, even a panel whose handle was left at its default of 0. The pointer
  // leads into the vector, so it holds only until panels is resized.
  for (FakePanel& each : system_->panels)
    if (each.handle == handle && handle != 0) return &each;
  return nullptr;
}

DWORD FakeClient::enumWindowsHids(const char* context, WindowsEnumCallback callback) {
  const std::string filter = context ? context : "";
  system_->record("enumWindowsHids " + filter);
  // The scripted failure hits the local listing alone; other filters still list their panels, so a
  // test can fail one half of an enumeration.
  if (filter == "LOCAL_TRANSPORT" && system_->localEnumResult != 0) return system_->localEnumResult;
  for (const FakePanel& each : system_->panels) {
    const bool local = each.transport == "USB1";
    // Comparing the two truths picks the side: "LOCAL_TRANSPORT" lists USB1 panels, and a filter
    // that is neither of the two names lists the others. A DOV3 panel under "LOCAL_TRANSPORT"
    // gives true == false and is skipped.
    if (filter == "ALL_TRANSPORT" || (filter == "LOCAL_TRANSPORT") == local)
      callback(7, each.printer.c_str(), each.device.c_str());
  }
  return 0;
}

DWORD FakeClient::enumSpecificHid(const char* name, DWORD* handle) {
  for (const FakePanel& each : system_->panels)
    if (name && each.device == name) {
      *handle = each.handle;
      return 0;
    }
  return ERROR_NOT_FOUND;
}

DWORD FakeClient::getStringHid(DWORD handle, const char*, char* buffer, DWORD size, DWORD* needed) {
  FakePanel* found = panel(handle);
  // The key is not looked at: each query answers with the panel's transport.
  if (!found) return ERROR_INVALID_HANDLE;
  *needed = static_cast<DWORD>(found->transport.size() + 1);
  // The needed size is already set here, so a caller can retry with a larger buffer. "USB1" needs
  // 5 bytes with its terminator.
  if (size < *needed) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, found->transport.c_str(), *needed);
  return 0;
}

DWORD FakeClient::getStringScanner(DWORD handle, const char*, char* buffer, DWORD size, DWORD* needed) {
  system_->record("getStringScanner " + std::to_string(handle));
  // The scanner store knows scanners only.
  for (const FakeScanner& each : system_->scanners)
    if (each.handle == handle) {
      // Any key gets this text. A panel's handle falls through to the error unless a scanner has
      // the same one.
      const std::string text = "DOV3";
      *needed = static_cast<DWORD>(text.size() + 1);
      if (size < *needed) return ERROR_INSUFFICIENT_BUFFER;
      std::memcpy(buffer, text.c_str(), *needed);
      return 0;
    }
  return ERROR_INVALID_HANDLE;
}

DWORD FakeClient::openHid(DWORD handle) {
  system_->record("openHid " + std::to_string(handle));
  FakePanel* found = panel(handle);
  // Only the result is scripted; whether a panel is open is not tracked, so closing one that was
  // never opened also succeeds.
  return found ? found->openResult : ERROR_INVALID_HANDLE;
}

DWORD FakeClient::closeHid(DWORD handle) {
  system_->record("closeHid " + std::to_string(handle));
  return panel(handle) ? 0 : ERROR_INVALID_HANDLE;
}

DWORD FakeClient::registerForReportsHid(DWORD handle, ReportFunction callback) {
  system_->record("registerForReportsHid " + std::to_string(handle));
  FakePanel* found = panel(handle);
  if (!found) return ERROR_INVALID_HANDLE;
  if (found->registerReportsResult != 0) return found->registerReportsResult;
  // Taken only now because record() above locks the same mutex. A second registration for the
  // panel replaces the first callback.
  std::lock_guard guard(system_->lock_);
  system_->reports_[handle] = callback;
  return 0;
}

DWORD FakeClient::unregisterForReportsHid(DWORD handle) {
  system_->record("unregisterForReportsHid " + std::to_string(handle));
  std::lock_guard guard(system_->lock_);
  // Erasing a missing entry does nothing, so unregistering twice still reports success.
  system_->reports_.erase(handle);
  return 0;
}

DWORD FakeClient::registerForNotificationsHid(DWORD handle, NotificationCallback callback) {
  system_->record("registerForNotificationsHid " + std::to_string(handle));
  FakePanel* found = panel(handle);
  if (!found) return ERROR_INVALID_HANDLE;
  if (found->registerNotificationsResult != 0) return found->registerNotificationsResult;
  std::lock_guard guard(system_->lock_);
  system_->notifications_[handle] = callback;
  return 0;
}

DWORD FakeClient::unregisterForNotificationsHid(DWORD handle) {
  system_->record("unregisterForNotificationsHid " + std::to_string(handle));
  std::lock_guard guard(system_->lock_);
  system_->notifications_.erase(handle);
  return 0;
}

DWORD FakeClient::getCurrentStateHid(DWORD handle, LONG* state) {
  FakePanel* found = panel(handle);
  if (!found) return ERROR_INVALID_HANDLE;
  *state = found->state;
  return 0;
}

DWORD FakeClient::enumSpecificScanner(const char* name, DWORD* handle) {
  for (const FakeScanner& each : system_->scanners)
    if (name && each.device == name) {
      *handle = each.handle;
      return 0;
    }
  return ERROR_NOT_FOUND;
}

DWORD FakeClient::openScanner(DWORD handle) {
  system_->record("openScanner " + std::to_string(handle));
  for (const FakeScanner& each : system_->scanners)
    if (each.handle == handle) {
      if (each.openResult != 0) return each.openResult;
      std::lock_guard guard(system_->lock_);
      // Opens are counted, so two opens need two closes before openScanners() drops the handle. A
      // refused open leaves the count alone.
      ++system_->openScanners_[handle];
      return 0;
    }
  return ERROR_INVALID_HANDLE;
}

DWORD FakeClient::closeScanner(DWORD handle) {
  system_->record("closeScanner " + std::to_string(handle));
  std::lock_guard guard(system_->lock_);
  auto found = system_->openScanners_.find(handle);
  // A close without a matching open is refused, which keeps the count from going below 0.
  if (found == system_->openScanners_.end() || found->second == 0) return ERROR_INVALID_FUNCTION;
  --found->second;
  return 0;
}

}  // namespace monitor_testing
