/*
 * Runs one scan across two threads. start() opens the scanner, enters the scan in the registry,
 * registers the callback, sends the settings and starts the job. onData() then finds the scan by
 * client id and handle and passes each packet to take(), which fills image_ or records the end,
 * while the owner sleeps in waitUntil(). mutex_ guards the byte count, the overflow and end state
 * and the time of the last packet. finish() undoes whatever the step flags record, after a failed
 * start as well as from the destructor.
 */
#include "scan/core/DeviceScan.h"

#include "scan/core/ScanLog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>

namespace scan {

namespace {

// The data kinds a Bpd scanner's callback carries.
constexpr DWORD kBpdImage = 0x1000;
constexpr DWORD kBpdJobAlert = 0x2000;
constexpr DWORD kBpdState = 0x4000;

const Bytes kLock = {0x1B, 0x44, 0x53, 0x4C, 0, 0, 0, 0};
const Bytes kUnlock = {0x1B, 0x44, 0x53, 0x55, 0, 0, 0, 0};

// How long the end of an abort or of a job is waited for on the way out.
constexpr std::chrono::seconds kEndWait{10};

// The length is tested first, so the marker bytes and the code in data[3] are read only from a
// packet that has them.
bool isStatus(const unsigned char* data, DWORD length) {
  return length >= 8 && data[0] == 0x1B && data[1] == 0x53 && data[2] == 0x53;
}

bool isScanData(const unsigned char* data, DWORD length) {
  return length >= 8 && data[0] == 0x1B && data[1] == 0x73 && data[2] == 0x64;
}

// The code of a status reply to a request, or of a missing one.
int codeOfReply(const Bytes& reply) {
  if (reply.size() < 8 || reply[0] != 0x1B || reply[1] != 0x53 || reply[2] != 0x53) return SC_ERROR_DEVICE;
  return codeOfStatus(reply[3]);
}

}  // namespace

// The scans in progress by (client id, scanner handle): the data callback
// has no context of its own.
struct DeviceScan::Registry {
  std::mutex lock;
  std::map<std::pair<DWORD, DWORD>, DeviceScan*> scans;
};

DeviceScan::Registry& DeviceScan::registry() {
  static Registry made;
  return made;
}

LONG DeviceScan::onData(DWORD clientId, DWORD, DWORD handle, DWORD type, const unsigned char* data, DWORD length) {
  Registry& scans = registry();
  // Held throughout take(): finish() needs the same lock to remove the entry, so the scan cannot
  // be destroyed while a packet is being delivered to it.
  std::lock_guard guard(scans.lock);
  const auto found = scans.scans.find({clientId, handle});
  if (found != scans.scans.end() && data) found->second->take(type, data, length);
  return 0;
}

DeviceScan::DeviceScan(ScannerAccess& access, const ScanDevice& device, const ScanSettings& settings)
    : access_(access), device_(device), settings_(settings) {
  rowBytes_ = static_cast<std::size_t>(settings_.deviceRowBytes());
  expected_ = static_cast<std::size_t>(settings_.imageBytes());
}

DeviceScan::~DeviceScan() { finish(); }

int DeviceScan::start() {
  // A failed allocation becomes a return code here, before the scanner is opened, so nothing has
  // to be undone.
  image_.reset(new (std::nothrow) std::uint8_t[expected_ ? expected_ : 1]);
  if (!image_) return SC_ERROR_PHYSICAL_MEMORY;
  QmxClient& client = access_.client();
  const DWORD opened = client.openScanner(device_.handle);
  if (opened != ERROR_SUCCESS) {
    scwLog(1, "DeviceScan: " + device_.name + " does not open, rc=" + std::to_string(opened));
    return SC_ERROR_BUSY;
  }
  opened_ = true;
  clientId_ = client.currentClientId();
  {
    Registry& scans = registry();
    std::lock_guard guard(scans.lock);
    // Entered before the callback is registered, since a packet that finds no entry is dropped.
    scans.scans[{clientId_, device_.handle}] = this;
  }
  // A Bpd device registers for its three kinds, 0x7000 together, which take() tells apart by type.
  // Otherwise the mask is 1 and packets are told apart by their leading bytes.
  const DWORD mask = device_.generation == Generation::Bpd ? (kBpdImage | kBpdJobAlert | kBpdState) : 1;
  const DWORD registered = client.registerForAsyncDataScanner(device_.handle, mask, &DeviceScan::onData);
  if (registered != ERROR_SUCCESS) {
    scwLog(1, "DeviceScan: no data registration on " + device_.name + ", rc=" + std::to_string(registered));
    finish();
    return SC_ERROR_DEVICE_LOST;
  }
  registered_ = true;
  const int set = sendSettings();
  if (set != SC_OK) {
    finish();
    return set;
  }
  {
    std::lock_guard guard(mutex_);
    // Starts the quiet period. A default time point could already lie more than kQuietLimit back
    // and end the first wait at once.
    lastData_ = std::chrono::steady_clock::now();
  }
  const DWORD started = client.startJobScanner(device_.handle, "");
  if (started != ERROR_SUCCESS) {
    scwLog(1, "DeviceScan: the scan does not start on " + device_.name + ", rc=" + std::to_string(started));
    finish();
    return SC_ERROR_DEVICE;
  }
  jobStarted_ = true;
  if (scwLogEnabled(8))
    scwLog(8, "DeviceScan: scanning " + device_.name + " " + std::to_string(settings_.width()) + "x" +
                  std::to_string(settings_.height()) + " pixels at " + std::to_string(settings_.xDpi) + "x" +
                  std::to_string(settings_.yDpi) + " dpi, format " + std::to_string(settings_.format) + ", " +
                  std::to_string(expected_) + " bytes");
  return SC_OK;
}

int DeviceScan::sendSettings() {
  QmxClient& client = access_.client();
  if (device_.generation == Generation::Bpd) {
    // Bpd settings go by name and need no lock, so locked_ stays false and finish() sends no
    // unlock.
    for (const auto& [name, value] : bpdJobParameters(settings_)) {
      const DWORD set = client.setJobLongScanner(device_.handle, name.c_str(), value);
      if (set != ERROR_SUCCESS) {
        scwLog(1, "DeviceScan: the job parameter " + name + " was not taken, rc=" + std::to_string(set));
        return SC_ERROR_DEVICE;
      }
    }
    return SC_OK;
  }
  Bytes reply;
  int code = access_.exchange(device_, kLock, reply);
  if (code == SC_OK) code = codeOfReply(reply);
  if (code != SC_OK) {
    scwLog(1, "DeviceScan: the scanner of " + device_.name + " is not ours, code " + std::to_string(code));
    return code;
  }
  // Set before the settings are sent, so that a refused one still leads to the unlock in finish().
  locked_ = true;
  for (const Bytes& command : escSettingCommands(settings_)) {
    code = access_.exchange(device_, command, reply);
    if (code == SC_OK) code = codeOfReply(reply);
    if (code != SC_OK) {
      scwLog(1, "DeviceScan: the setting " + std::string(1, static_cast<char>(command[2])) + " was refused, code " +
                    std::to_string(code));
      return code;
    }
  }
  return SC_OK;
}

void DeviceScan::takeImage(const unsigned char* data, std::size_t length) {
  // A block that would pass the end is dropped whole, and so is everything after it. With 1000
  // bytes expected and 900 received, a block of 200 sets overflow_ and received_ stays 900.
  if (overflow_ || received_ + length > expected_) {
    overflow_ = true;
    return;
  }
  std::memcpy(image_.get() + received_, data, length);
  received_ += length;
}

void DeviceScan::endLocked(int code) {
  // The first end wins; a later status cannot change its code.
  if (ended_) return;
  ended_ = true;
  // A good end counts only with the exact number of bytes: 990 of 1000 becomes SC_ERROR_DATA_SIZE.
  if (code == SC_OK && (overflow_ || received_ != expected_)) code = SC_ERROR_DATA_SIZE;
  endCode_ = code;
}

void DeviceScan::take(DWORD type, const unsigned char* data, DWORD length) {
  {
    std::lock_guard guard(mutex_);
    if (ended_) return;
    // Every packet before the end renews the quiet period, even one that matches no case below.
    lastData_ = std::chrono::steady_clock::now();
    if (device_.generation == Generation::Bpd) {
      const std::string text =
          type == kBpdImage ? std::string() : std::string(reinterpret_cast<const char*>(data), length);
      if (type == kBpdImage) takeImage(data, length);
      else if (type == kBpdJobAlert && text == "Job.End") endLocked(SC_OK);
      else if (type == kBpdJobAlert && (text == "Scan.Error" || text == "Job.DataTimeout"))
        endLocked(SC_ERROR_DEVICE_LOST);
      else if (type == kBpdState && text == "Scanner.CommError") endLocked(SC_ERROR_DEVICE_LOST);
    } else if (isScanData(data, length)) {
      // The payload length is stored low byte first: 0x00, 0x02 means 512. It is capped at what
      // follows the 8-byte header, so a packet of 264 bytes yields 256.
      const std::size_t payload = static_cast<std::size_t>(data[3] | (data[4] << 8));
      takeImage(data + 8, std::min<std::size_t>(payload, length - 8));
    } else if (isStatus(data, length)) {
      endLocked(codeOfStatus(data[3]));
    }
    // The waiter hears of what it waits for only, not of every packet.
    if (!ended_ && !overflow_ && received_ < wakeAt_) return;
  }
  changed_.notify_all();
}

int DeviceScan::waitUntil(const std::function<bool()>& done, std::size_t needed, const ScanProgress& progress) {
  // No percentage equals -1, so 0 percent is reported too.
  int reported = -1;
  std::unique_lock lock(mutex_);
  for (;;) {
    // Woken at the bytes waited for, or at the next whole percent.
    wakeAt_ = needed;
    if (progress && expected_) {
      // The smallest byte count that shows the next percent, rounded up. With 254 of 1000 bytes,
      // 25 percent is reached, and (26 * 1000 + 99) / 100 gives 260.
      const std::size_t nextPercent = (received_ * 100 / expected_ + 1) * expected_;
      wakeAt_ = std::min(wakeAt_, (nextPercent + 99) / 100);
    }
    // Tested before the failures, so rows that have fully arrived are still granted when the scan
    // has since ended with an error.
    if (done()) return SC_OK;
    if (overflow_) {
      // cancel() locks mutex_ itself, and a std::mutex must not be locked twice by one thread.
      lock.unlock();
      cancel();
      return SC_ERROR_DATA_SIZE;
    }
    // A good end code without done() means that more rows were asked for than the image holds.
    if (ended_) return endCode_ != SC_OK ? endCode_ : SC_ERROR_DATA_SIZE;
    const int percent = expected_ ? static_cast<int>(received_ * 100 / expected_) : 0;
    // 100 is left to waitForEnd(), which reports it only after a whole scan.
    if (progress && percent != reported && percent < 100) {
      reported = percent;
      // Released during the caller's function so that packets can still be taken. The state may
      // change meanwhile, hence the fresh pass through the loop.
      lock.unlock();
      const bool goOn = progress(percent);
      if (!goOn) {
        cancel();
        return SC_ERROR_CANCELLED;
      }
      lock.lock();
      continue;
    }
    const auto quietUntil = lastData_ + kQuietLimit;
    // take() renews lastData_ without always notifying, so a timeout alone proves nothing. If a
    // wait begun at 0 s expires at 30 s but a packet came at 20 s, the loop waits on until 50 s.
    if (changed_.wait_until(lock, quietUntil) == std::cv_status::timeout &&
        std::chrono::steady_clock::now() >= lastData_ + kQuietLimit && !ended_) {
      lock.unlock();
      scwLog(1, "DeviceScan: nothing came from " + device_.name + " for " + std::to_string(kQuietLimit.count()) +
                    " seconds");
      cancel();
      return SC_ERROR_DEVICE_LOST;
    }
  }
}

int DeviceScan::waitForRows(long long rows, const ScanProgress& progress) {
  const std::size_t needed = static_cast<std::size_t>(rows) * rowBytes_;
  return waitUntil([&] { return received_ >= needed && !overflow_; }, needed, progress);
}

int DeviceScan::waitForEnd(const ScanProgress& progress) {
  // No byte count reaches SIZE_MAX, so this wait is woken by percent steps, an overflow or the
  // end.
  const int code = waitUntil([&] { return ended_ && endCode_ == SC_OK; }, SIZE_MAX, progress);
  if (code == SC_OK && progress) progress(100);
  return code;
}

void DeviceScan::cancel() {
  if (!jobStarted_) return;
  {
    std::lock_guard guard(mutex_);
    if (ended_) return;
  }
  // Called without mutex_, which the callback needs to record the confirming status.
  access_.client().cancelJobScanner(device_.handle);
  std::unique_lock lock(mutex_);
  // The device confirms the abort with a status; a device that is gone
  // does not, and the wait ends at its bound.
  changed_.wait_for(lock, kEndWait, [&] { return ended_; });
  if (!ended_) {
    // Marking the end here makes take() ignore whatever still arrives.
    ended_ = true;
    endCode_ = SC_ERROR_CANCELLED;
  }
}

// Each flag is cleared once its step is undone, so the destructor repeats nothing after a failed
// start().
void DeviceScan::finish() {
  QmxClient& client = access_.client();
  if (jobStarted_) {
    bool ended = false;
    {
      std::lock_guard guard(mutex_);
      ended = ended_;
    }
    // The registry entry must still exist here, or the status that cancel() waits for would not
    // reach this scan.
    if (!ended) cancel();
    client.endJobScanner(device_.handle);
    jobStarted_ = false;
  }
  if (locked_) {
    Bytes reply;
    const int code = access_.exchange(device_, kUnlock, reply);
    if (code != SC_OK) scwLog(1, "DeviceScan: " + device_.name + " was not given back, code " + std::to_string(code));
    locked_ = false;
  }
  {
    // Taken out before the unregistration: a callback in flight ends first.
    Registry& scans = registry();
    std::lock_guard guard(scans.lock);
    const auto found = scans.scans.find({clientId_, device_.handle});
    // start() overwrites an entry with the same key, so only an entry that still points to this
    // scan is removed.
    if (found != scans.scans.end() && found->second == this) scans.scans.erase(found);
  }
  if (registered_) {
    client.unregisterForAsyncDataScanner(device_.handle);
    registered_ = false;
  }
  if (opened_) {
    client.closeScanner(device_.handle);
    opened_ = false;
  }
}

}  // namespace scan
