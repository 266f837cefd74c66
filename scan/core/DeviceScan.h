// One scan on a device: the scanner opened and (Cpd) locked, the settings
// set, the job started, the image's bytes taken from the client library's
// data callback into a buffer of exactly the window's size, and the job
// ended, unlocked and closed again on every way out. A scan that brings
// more or fewer bytes than its window, whose device goes away, or whose
// device reports a failure ends with the code of that cause; nothing of it
// is handed on as if it were whole.
//
// Threads: the data arrive on the client library's callback thread; the
// owner's thread starts the scan, waits for rows and ends it. Lock order:
// the registry's lock (held while a callback runs) before the scan's own.
#pragma once

#include "scan/core/ScanSettings.h"
#include "scan/core/ScannerAccess.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace scan {

// Told the percentage of the image received; false asks the scan to stop.
using ScanProgress = std::function<bool(int percent)>;

class DeviceScan {
 public:
  // How long a scan may bring nothing before its device counts as gone.
  static constexpr std::chrono::seconds kQuietLimit{30};

  DeviceScan(ScannerAccess& access, const ScanDevice& device, const ScanSettings& settings);
  // Ends what still runs (cancelled), unlocks and closes the scanner.
  ~DeviceScan();
  DeviceScan(const DeviceScan&) = delete;
  DeviceScan& operator=(const DeviceScan&) = delete;

  // Opens, locks and sets up the scanner and starts the job: SC_OK or the
  // code of the failure (the scanner then closed again).
  int start();
  // Waits until `rows` whole rows have arrived (then SC_OK), or the scan
  // ended short of them or failed (its code). `progress` is told the
  // percentage on the caller's thread as data arrive.
  int waitForRows(long long rows, const ScanProgress& progress);
  // Waits for the end of the scan: SC_OK when the whole image arrived and
  // the device closed the scan as whole.
  int waitForEnd(const ScanProgress& progress);

  const ScanSettings& settings() const { return settings_; }
  // Row y of the device's data (valid once waitForRows covered it).
  const std::uint8_t* row(long long y) const { return image_.get() + static_cast<std::size_t>(y) * rowBytes_; }

 private:
  struct Registry;
  static Registry& registry();
  static LONG onData(DWORD clientId, DWORD jobOwner, DWORD handle, DWORD type, const unsigned char* data, DWORD length);
  // On the callback thread, under the registry's lock.
  void take(DWORD type, const unsigned char* data, DWORD length);
  void takeImage(const unsigned char* data, std::size_t length);
  void endLocked(int code);
  // Waits until `done` holds (checked when `needed` bytes have come, at
  // each whole percent for `progress`, and at the end).
  int waitUntil(const std::function<bool()>& done, std::size_t needed, const ScanProgress& progress);
  int sendSettings();
  void cancel();
  void finish();

  ScannerAccess& access_;
  ScanDevice device_;
  ScanSettings settings_;
  std::size_t rowBytes_ = 0;
  std::size_t expected_ = 0;
  DWORD clientId_ = 0;
  bool opened_ = false;
  bool registered_ = false;
  bool locked_ = false;
  bool jobStarted_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  // The window's bytes as they come (not cleared first: every byte handed
  // on has come from the device).
  std::unique_ptr<std::uint8_t[]> image_;
  std::size_t received_ = 0;       // image bytes taken
  std::size_t wakeAt_ = SIZE_MAX;  // the waiter is told once received_ reaches it
  bool overflow_ = false;          // more bytes came than the window holds
  bool ended_ = false;
  int endCode_ = SC_OK;
  std::chrono::steady_clock::time_point lastData_;
};

}  // namespace scan
