/*
 * Presents a simulated USB device as device nodes that other code can open, read and write. A host
 * request arrives at an Interface on one of its node's threads, passes the faults set for its end
 * point, and reaches the DeviceCore, whose answers come back through PipeOutput into a Channel,
 * where serveLocked matches them with waiting reads. Methods ending in Locked need mutex_, which
 * guards the core, channels, faults and records. plugMutex_ guards the published interfaces and is
 * taken before mutex_ where both are needed. Delays, and a disconnect that the device starts
 * itself, run on a scheduler thread made on first use.
 */
#include "sim/SimDevice.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace sim {

using platform::DevicePeerConnection;

namespace {

// These names become part of the fault keys and of the idle channels' names, so no two kinds may
// share one.
const char* kindName(InterfaceKind kind) {
  switch (kind) {
    case InterfaceKind::Printer:
      return "printer";
    case InterfaceKind::UsbDevice:
      return "usbdevice";
    case InterfaceKind::Scanner:
      return "scanner";
    case InterfaceKind::Hid:
      return "hid";
  }
  return "";
}

// The end point is folded to upper case, so "\pipe00" and "\PIPE00" on the printer both give
// "printer\PIPE00". The kind is part of the key: a fault on the printer interface does not touch
// the same pipe opened through the generic USB interface.
std::string faultKey(InterfaceKind kind, const std::string& endPoint) {
  return std::string(kindName(kind)) + platform::toUpperAscii(endPoint);
}

// 0xC5D becomes "0C5D". The mask keeps the result at four digits, so it fits the buffer whatever
// is passed.
std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

// Picks what the core needs; the pipes, the HID settings and the choice of interfaces are used by
// SimDevice itself.
DeviceCore::Settings coreSettings(const Config& config) {
  DeviceCore::Settings settings;
  settings.identity = config.identity;
  settings.printer = config.printer;
  settings.scanner = config.scanner;
  settings.maxPacketSize = config.maxPacketSize;
  settings.recordPrintData = config.recordPrintData;
  return settings;
}

}  // namespace

// Transfers the device has for one pipe, and the host's reads waiting there.
struct SimDevice::PendingRead {
  // Not owned. onClose removes the connection's entries through forget, so no pointer to a closed
  // connection is left here.
  DevicePeerConnection* connection;
  std::uint32_t id;
  DWORD size;
  // The read must not be answered before this time: its arrival plus the end point's read delay.
  std::chrono::steady_clock::time_point readyAt;
};

struct SimDevice::Channel {
  // Each entry keeps its boundary: one read never gets bytes from two transfers, even when it has
  // room for both.
  std::deque<Bytes> transfers;
  // Answers still to be made after `transfers`, in order, each one transfer
  // at a time as the host reads (a scan's image); while there are any, plain
  // sends wait behind them.
  std::deque<std::function<bool(Bytes&)>> makers;
  std::deque<PendingRead> reads;
  // A panel report is read whole or cut; a pipe gives what is left of a
  // transfer to the next read.
  bool reports = false;
  // Bytes sent from this channel count towards the disconnect set by disconnectAfterScanBytes.
  bool scanData = false;
};

// One published interface: its node and the handler of its connections.
class SimDevice::Interface final : public platform::DevicePeerHandler {
 public:
  Interface(SimDevice& device, InterfaceKind kind) : device_(device), kind_(kind) {}

  InterfaceKind kind() const { return kind_; }
  platform::DeviceNode& node() { return node_; }

  // Decides once, for the connection's whole life, who reports its writes as done. With a write
  // fault set, the device must do it, since it alone knows the result; the choice is remembered in
  // acknowledging_ for onWrite. The return value is the error to refuse the open with, zero to
  // allow it.
  DWORD onOpen(DevicePeerConnection& connection, bool& acknowledgeWrites) override {
    std::lock_guard lock(device_.mutex_);
    ++device_.core_->counter("opens");
    const Fault fault = faultFor(connection.endPoint());
    acknowledgeWrites = fault.acknowledgeWrites || fault.stallWrites || fault.stallPrintData || fault.writeTakes ||
                        fault.writeError || fault.writeDelay.count() > 0;
    if (acknowledgeWrites) acknowledging_.insert(&connection);
    device_.changedLocked();
    return fault.refuseOpen;
  }

  // The read is queued first and then served, so that reads are answered in the order they came. A
  // delayed one is not ready in the serve below; the scheduled serve picks it up later.
  void onRead(DevicePeerConnection& connection, std::uint32_t id, DWORD size) override {
    std::lock_guard lock(device_.mutex_);
    const Fault fault = faultFor(connection.endPoint());
    Channel& channel = device_.channel(kind_, connection.endPoint());
    channel.reads.push_back({&connection, id, size, std::chrono::steady_clock::now() + fault.readDelay});
    if (fault.readDelay.count() > 0) {
      // The device and its channels outlive every scheduled action; this
      // interface may not.
      device_.schedule(fault.readDelay, [device = &device_, target = &channel] {
        std::lock_guard inner(device->mutex_);
        device->serveLocked(*target);
      });
    }
    device_.serveLocked(channel);
  }

  // The faults act in a fixed order: an error ends the write, then it is cut, then a stall or a
  // delay holds it, and only then does the device take it. A held write has therefore already been
  // cut.
  void onWrite(DevicePeerConnection& connection, std::uint32_t id, Bytes bytes) override {
    std::lock_guard lock(device_.mutex_);
    if (device_.vanishing_) return;
    // A connection opened without a write fault had each write reported whole
    // as it went: the device keeps all of it, whatever fault came since.
    const bool acknowledging = acknowledging_.count(&connection) != 0;
    const Fault fault = acknowledging ? faultFor(connection.endPoint()) : Fault{};
    if (fault.writeError) {
      connection.completeWrite(id, fault.writeError, 0);
      return;
    }
    // With writeTakes 3, "hello" is kept as "hel" and later reported as 3 bytes written; the host
    // has to send the rest again.
    if (fault.writeTakes && bytes.size() > fault.writeTakes) bytes.resize(fault.writeTakes);
    std::vector<Bytes> packets;
    // Anything that does not split completely into packets counts as print data, an empty write
    // included. stallPrintData thus lets packets through while the job's data is stuck.
    const bool printData = bytes.empty() || bytes[0] != 0xA5 || !npa::splitPackets(bytes, packets);
    if (fault.stallWrites || (fault.stallPrintData && printData)) {
      // Not taken until the stall ends (or the test lets it go); a write the
      // host cancels meanwhile never reaches the device.
      device_.heldWrites_.push_back({&connection, id, kind_, connection.endPoint(), std::move(bytes)});
      device_.changedLocked();
      return;
    }
    if (fault.writeDelay.count() > 0) {
      // Held until its time; a write the host cancels meanwhile is dropped.
      device_.heldWrites_.push_back({&connection, id, kind_, connection.endPoint(), std::move(bytes)});
      // Finds the write again by connection and id instead of holding on to it, since it may have
      // been cancelled or released by then.
      device_.schedule(fault.writeDelay, [device = &device_, held = &connection, id] {
        std::lock_guard inner(device->mutex_);
        device->releaseHeldWriteLocked(held, id);
      });
      return;
    }
    // A connection opened under a fault acknowledges its writes itself, also
    // once the fault is cleared.
    if (acknowledging) connection.completeWrite(id, ERROR_SUCCESS, static_cast<DWORD>(bytes.size()));
    device_.takeWriteLocked(kind_, connection.endPoint(), bytes);
  }

  // Output longer than the host's buffer is cut to fit, with the error code left as it is.
  void onIoControl(DevicePeerConnection& connection, std::uint32_t id, DWORD code, Bytes input,
                   DWORD outputSize) override {
    std::lock_guard lock(device_.mutex_);
    DWORD error = ERROR_SUCCESS;
    Bytes output = device_.ioControlLocked(kind_, code, input, error);
    if (output.size() > outputSize) output.resize(outputSize);
    connection.completeIoControl(id, error, output.data(), output.size());
  }

  void onCancel(DevicePeerConnection& connection, std::uint32_t id) override {
    std::lock_guard lock(device_.mutex_);
    forget(connection, &id);
  }

  // The pointer is also taken out of acknowledging_: a later connection could be given the same
  // address and would wrongly count as opened under a fault.
  void onClose(DevicePeerConnection& connection) override {
    std::lock_guard lock(device_.mutex_);
    forget(connection, nullptr);
    acknowledging_.erase(&connection);
  }

 private:
  // Returns a copy, and a default Fault, which changes nothing, for an end point without one. The
  // callers hold the device's mutex.
  Fault faultFor(const std::string& endPoint) const {
    const auto found = device_.faults_.find(faultKey(kind_, endPoint));
    return found == device_.faults_.end() ? Fault{} : found->second;
  }

  // Drops a cancelled request (or every request of a closed connection).
  void forget(DevicePeerConnection& connection, const std::uint32_t* id) {
    // Reads are kept by channel and not by connection, so every channel is searched. Ids are
    // compared together with the connection, as one id may be in use on two connections.
    for (auto& [name, channel] : device_.channels_)
      std::erase_if(channel->reads,
                    [&](const PendingRead& r) { return r.connection == &connection && (!id || r.id == *id); });
    std::erase_if(device_.heldWrites_,
                  [&](const HeldWrite& w) { return w.connection == &connection && (!id || w.id == *id); });
  }

  SimDevice& device_;
  const InterfaceKind kind_;
  platform::DeviceNode node_;
  std::set<DevicePeerConnection*> acknowledging_;  // under the device's mutex
};

// ================================================================= life

SimDevice::SimDevice() : SimDevice(Config{}) {}

// The core is constructed with a reference to the output, so output_ has to be initialised first.
SimDevice::SimDevice(const Config& config)
    : config_(config), output_(std::make_unique<PipeOutput>(*this)), core_(std::make_unique<DeviceCore>(*output_)) {
  core_->setSettings(coreSettings(config));
}

// The scheduler is stopped and joined before the unplug; otherwise a pending reappearance could
// plug the device in again while it is being destroyed. Actions not yet begun are dropped.
SimDevice::~SimDevice() {
  {
    // Set under the lock so that the scheduler cannot miss it between testing the flag and
    // starting to wait.
    std::lock_guard lock(schedulerMutex_);
    stopping_ = true;
  }
  schedulerChanged_.notify_all();
  if (scheduler_.joinable()) scheduler_.join();
  unplug();
}

// Takes both locks because plugIn reads config_ under plugMutex_ and the request handlers read it
// under mutex_. Interfaces already published keep their identity until the next plugIn.
void SimDevice::setConfig(const Config& config) {
  std::lock_guard plug(plugMutex_);
  std::lock_guard lock(mutex_);
  config_ = config;
  core_->setSettings(coreSettings(config));
}

// Plans all interfaces first and then publishes them, all or none. mutex_ is not held while
// publishing, since a host may open a node at once and onOpen needs that lock.
DWORD SimDevice::plugIn() {
  std::lock_guard plug(plugMutex_);
  if (!interfaces_.empty()) return ERROR_BUSY;
  const Identity& id = config_.identity;
  const std::string ids = "VID_" + hex4(id.vendorId) + "&PID_" + hex4(id.productId);
  // Empty for generation 0, "&2" for generation 2. Appended to each instance id, it makes the
  // device come back under a different path with the same serial number.
  const std::string tail = pathGeneration_ ? "&" + std::to_string(pathGeneration_) : std::string();

  std::vector<std::pair<std::unique_ptr<Interface>, platform::DeviceInterfaceRecord>> planned;
  const auto plan = [&](InterfaceKind kind, platform::DeviceInterfaceRecord record) {
    planned.emplace_back(std::make_unique<Interface>(*this, kind), std::move(record));
  };
  if (config_.printer != Generation::None) {
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
    record.instanceId = "USB\\" + ids + "&MI_00\\" + id.serialNumber + tail;
    // The empty end point is the interface's own path; the others are pipes named by a suffix to
    // it.
    record.endPoints = {"", "\\PIPE00", "\\PIPE01"};
    record.parameters = {platform::DeviceParameter::dword("Port Number", id.portNumber)};
    if (config_.usbDeviceInterface) {
      // The same record under another class: the host can reach the same printer pipes by either
      // path, and channel() gives both one queue.
      platform::DeviceInterfaceRecord generic = record;
      generic.interfaceClass = GUID_DEVINTERFACE_USB_DEVICE;
      plan(InterfaceKind::UsbDevice, generic);
    }
    plan(InterfaceKind::Printer, record);
  }
  if (config_.scanner != Generation::None) {
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID_DEVINTERFACE_IMAGE;
    record.instanceId = "USB\\" + ids + "&MI_02\\" + id.serialNumber + tail;
    record.endPoints = {""};
    std::vector<usb::Pipe> pipes = config_.scannerPipes;
    // Defaults for when no pipes are configured; ioControlLocked repeats them and the two must
    // agree. In a USB end point address the top bit means towards the host, so for Cpd pipe 0
    // (0x81) is read and pipe 1 (0x02) written. For Bpd pipe 0 is written and pipes 1 and 2 are
    // read. channel() and takeWriteLocked rely on these positions.
    if (pipes.empty() && config_.scanner == Generation::Cpd) pipes = {{512, 0x81, 2}, {512, 0x02, 2}};
    if (pipes.empty() && config_.scanner == Generation::Bpd) pipes = {{512, 0x01, 2}, {512, 0x82, 2}, {512, 0x83, 2}};
    // Pipes are named by their index in the list, "\0", "\1" and so on, not by their end point
    // address.
    for (std::size_t i = 0; i < pipes.size(); ++i) record.endPoints.push_back("\\" + std::to_string(i));
    plan(InterfaceKind::Scanner, record);
  }
  if (config_.hid) {
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID_DEVINTERFACE_HID;
    record.instanceId = "HID\\" + ids + "&MI_01\\" + id.serialNumber + tail;
    record.endPoints = {""};
    platform::HidIdentity hid;
    hid.vendorId = id.vendorId;
    hid.productId = id.productId;
    hid.versionNumber = 0x0100;
    hid.serialNumber = id.serialNumber;
    hid.inputReportByteLength = config_.hidReportLength;
    hid.usagePage = 0xFF00;
    hid.usage = 0x0001;
    record.hid = hid;
    plan(InterfaceKind::Hid, record);
  }
  for (auto& [interface, record] : planned) {
    // The node holds the handler; the interface outlives it.
    auto* handler = interface.get();
    const DWORD error = interface->node().publish(
        record, std::shared_ptr<platform::DevicePeerHandler>(handler, [](platform::DevicePeerHandler*) {}));
    if (error != ERROR_SUCCESS) {
      // Takes back what was published before the failure, so that the caller finds the device
      // unplugged and may try again.
      for (auto& done : interfaces_) done->node().withdraw();
      interfaces_.clear();
      return error;
    }
    interfaces_.push_back(std::move(interface));
  }
  std::lock_guard lock(mutex_);
  // Ends the state begun by reappearLater, in which writes are dropped and reads left unserved.
  vanishing_ = false;
  ++core_->counter("plugIns");
  changedLocked();
  return ERROR_SUCCESS;
}

// Does nothing on an unplugged device, so a second call does not count another disconnect.
void SimDevice::unplug(bool forget) {
  std::lock_guard plug(plugMutex_);
  if (interfaces_.empty()) return;
  // The nodes' threads call back into the device; they stop before the lock is taken.
  for (auto& interface : interfaces_) interface->node().withdraw(forget);
  interfaces_.clear();
  std::lock_guard lock(mutex_);
  // A device that loses power loses what it had not sent yet.
  for (auto& [name, channel] : channels_) {
    // The channels are emptied but stay in the map: scheduled serves hold plain pointers to them
    // and may still run after the unplug.
    channel->transfers.clear();
    channel->makers.clear();
    channel->reads.clear();
  }
  heldWrites_.clear();
  core_->reset();
  ++core_->counter("disconnects");
  changedLocked();
}

// With newPath, the first replug gives paths ending in "&1"; without it the device returns under
// the path it had.
DWORD SimDevice::replug(bool newPath) {
  unplug();
  if (newPath) ++pathGeneration_;
  return plugIn();
}

bool SimDevice::isPlugged() const {
  std::lock_guard plug(plugMutex_);
  return !interfaces_.empty();
}

// Gives an empty string when no interface of this kind is published.
std::string SimDevice::path(InterfaceKind kind) const {
  std::lock_guard plug(plugMutex_);
  for (const auto& interface : interfaces_)
    if (interface->kind() == kind) return interface->node().path();
  return {};
}

// ================================================================ channels

SimDevice::Channel& SimDevice::channel(InterfaceKind kind, const std::string& endPoint) {
  // Maps an end point to its queue by a name, so that several end points can share one: the
  // printer pipe of both printer interfaces, or the bare path and "\2" of a Bpd scanner. A channel
  // is made at first use and never removed, which keeps references to it valid.
  const std::string ep = platform::toUpperAscii(endPoint);
  std::string name;
  if ((kind == InterfaceKind::Printer || kind == InterfaceKind::UsbDevice) && ep == "\\PIPE01") name = "printer-in";
  else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Cpd && ep == "\\0") name = "scan-in";
  else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Bpd && ep == "\\1") name = "control-in";
  else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Bpd && (ep.empty() || ep == "\\2"))
    name = "data-in";
  else if (kind == InterfaceKind::Hid && ep.empty()) name = "hid-in";
  else name = "idle:" + faultKey(kind, endPoint);  // a pipe that never sends
  auto& slot = channels_[name];
  if (!slot) {
    slot = std::make_unique<Channel>();
    slot->reports = name == "hid-in";
    slot->scanData = name == "scan-in" || name == "data-in";
  }
  return *slot;
}

// A transfer sent while a scan's image is still being made must not overtake it, so it is wrapped
// as a maker and takes its place in that queue.
void SimDevice::queueLocked(Channel& channel, Bytes transfer) {
  if (channel.makers.empty()) {
    channel.transfers.push_back(std::move(transfer));
  } else {
    // A maker is called until it returns false. This one hands over its bytes on the first call
    // and ends on the second.
    channel.makers.push_back([bytes = std::move(transfer), sent = false](Bytes& out) mutable {
      if (sent) return false;
      out = std::move(bytes);
      sent = true;
      return true;
    });
  }
  serveLocked(channel);
}

void SimDevice::queueEachLocked(Channel& channel, std::function<bool(Bytes&)> next) {
  channel.makers.push_back(std::move(next));
  serveLocked(channel);
}

// Makes at most one transfer, and only when none is ready, so a large image never lies in the
// queue as a whole. Makers that have run out are removed on the way; the result is false when
// nothing is left to send.
bool SimDevice::makeTransferLocked(Channel& channel) {
  while (channel.transfers.empty() && !channel.makers.empty()) {
    Bytes made;
    if (channel.makers.front()(made)) channel.transfers.push_back(std::move(made));
    else channel.makers.pop_front();
  }
  return !channel.transfers.empty();
}

// Pairs the oldest read with the oldest transfer until one of them runs out. From a transfer of
// 512 bytes a read of 100 takes 100, and the other 412 wait for the next read. On a report channel
// the rest would be thrown away.
void SimDevice::serveLocked(Channel& channel) {
  if (vanishing_) return;
  const auto now = std::chrono::steady_clock::now();
  // The reads are tested first, so that a maker runs only when a read is there to take its result.
  while (!channel.reads.empty() && makeTransferLocked(channel)) {
    const PendingRead read = channel.reads.front();
    // Stops at the oldest read, even if later ones are ready, to keep the answers in order.
    if (read.readyAt > now) break;  // a scheduled serve comes back for it
    channel.reads.pop_front();
    Bytes& front = channel.transfers.front();
    std::size_t size = std::min<std::size_t>(read.size, front.size());
    // A scanner that vanishes after so many bytes sends no more, however
    // much the host asks for in one read.
    if (channel.scanData && scanDisconnect_.armed && scanDisconnect_.after > scanBytesSent_)
      size = std::min(size, scanDisconnect_.after - scanBytesSent_);
    // Has to come before the transfer is removed or shortened, because it reads straight from its
    // buffer.
    read.connection->completeRead(read.id, ERROR_SUCCESS, front.data(), size);
    if (channel.scanData) sendScanBytesLocked(size);
    // An empty transfer ends here too: it answers one read with zero bytes and is removed.
    if (channel.reports || size == front.size()) channel.transfers.pop_front();
    else front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(size));
    if (channel.reports) ++core_->counter("hidReports");
  }
  changedLocked();
}

// Announces a change in three ways: the counter lets waitUntil notice one that came before it
// began to wait, the condition wakes it, and the listener is called. The listener runs with mutex_
// held, on whichever thread made the change.
void SimDevice::changedLocked() {
  ++changes_;
  changed_.notify_all();
  if (changeListener_) changeListener_();
}

// ========================================================== the answers

// The core's bytes go to the pipes the host reads them from.
class SimDevice::PipeOutput final : public DeviceCore::Output {
 public:
  explicit PipeOutput(SimDevice& device) : device_(device) {}

  void send(Stream stream, Bytes bytes) override { device_.queueLocked(channelOf(stream), std::move(bytes)); }

  void sendEach(Stream stream, std::function<bool(Bytes&)> next) override {
    device_.queueEachLocked(channelOf(stream), std::move(next));
  }

  // Sent back so that a read blocked on the pipe ends: every read waiting
  // now gets it, or the next read when none waits.
  void readBreak(const Bytes& packet) override {
    Channel& in = channelOf(Stream::Printer);
    if (in.reads.empty()) {
      // Placed ahead of transfers already queued, so that the next read gets it first.
      in.transfers.push_front(packet);
      return;
    }
    while (!in.reads.empty()) {
      const PendingRead read = in.reads.front();
      in.reads.pop_front();
      // Each waiting read gets its own copy of the packet, cut to its size. A read delay is not
      // looked at here.
      read.connection->completeRead(read.id, ERROR_SUCCESS, packet.data(),
                                    std::min<std::size_t>(read.size, packet.size()));
    }
  }

  void discard(Stream stream, const std::function<bool(const Bytes&)>& which) override {
    // What is still to be made is judged as if it had been made already.
    Channel& channel = channelOf(stream);
    // Runs every maker to its end, so an image that was being made piece by piece is held in
    // memory in full until the filter below has been applied. The filter returns true for what is
    // to go.
    for (auto& maker : channel.makers)
      for (Bytes made; maker(made); made.clear()) channel.transfers.push_back(std::move(made));
    channel.makers.clear();
    std::erase_if(channel.transfers, which);
  }

  void later(std::chrono::milliseconds delay, std::function<void()> action) override {
    device_.schedule(delay, [device = &device_, action = std::move(action)] {
      std::lock_guard lock(device->mutex_);
      action();
    });
  }

 private:
  // Looked up at each call because the channel depends on the configured scanner: for a stream the
  // present scanner does not have, such as Control on a Cpd one, this gives an idle channel.
  Channel& channelOf(Stream stream) {
    switch (stream) {
      case Stream::Printer:
        return device_.channel(InterfaceKind::Printer, "\\PIPE01");
      case Stream::Scan:
        return device_.channel(InterfaceKind::Scanner, "\\0");
      case Stream::Control:
        return device_.channel(InterfaceKind::Scanner, "\\1");
      case Stream::Data:
        break;
    }
    return device_.channel(InterfaceKind::Scanner, "");
  }

  SimDevice& device_;
};

// The one way into the device for a write, whether it came directly or was held. Writes to other
// end points are recorded, if recording is on, and otherwise have no effect.
void SimDevice::takeWriteLocked(InterfaceKind kind, const std::string& endPoint, const Bytes& bytes) {
  if (config_.recordTransfers) received_.push_back({kind, endPoint, bytes});
  // Every piece of a print job comes here: the end point is compared as it
  // stands, without an upper-case copy of its name each time.
  static const std::string printerPipe = "\\PIPE00", escPipe = "\\1", objectStorePipe = "\\0";
  if ((kind == InterfaceKind::Printer || kind == InterfaceKind::UsbDevice) &&
      platform::equalsIgnoreCase(endPoint, printerPipe)) {
    core_->printerWrite(bytes);
    // Checked after the core has had the write, so a job is never cut inside one: with the limit
    // at 10, writes of 8 and 8 bytes are both taken before the device vanishes.
    checkPrintDisconnectLocked();
  } else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Cpd && endPoint == escPipe) {
    core_->escWrite(bytes);
  } else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Bpd && endPoint == objectStorePipe) {
    core_->objectStoreWrite(bytes);
  }
  changedLocked();
}

// Writes held by a stall are acknowledged whole and taken now, in the order
// they came.
void SimDevice::releaseHeldWritesLocked() {
  std::vector<HeldWrite> held;
  held.swap(heldWrites_);
  for (const auto& write : held) {
    // Taking one of these writes can itself reach the print limit and start a disconnect, so this
    // is tested for each.
    if (vanishing_) break;  // the unplug ends the rest
    write.connection->completeWrite(write.id, ERROR_SUCCESS, static_cast<DWORD>(write.bytes.size()));
    takeWriteLocked(write.kind, write.endPoint, write.bytes);
  }
}

// Finding nothing is normal: the host may have cancelled the write, or clearFaults may have
// released it before its delay was over.
void SimDevice::releaseHeldWriteLocked(const platform::DevicePeerConnection* connection, std::uint32_t id) {
  const auto found = std::find_if(heldWrites_.begin(), heldWrites_.end(),
                                  [&](const HeldWrite& w) { return w.connection == connection && w.id == id; });
  if (found == heldWrites_.end() || vanishing_) return;
  // Moved out before the entry is erased, because it is still needed afterwards.
  const HeldWrite write = std::move(*found);
  heldWrites_.erase(found);
  write.connection->completeWrite(write.id, ERROR_SUCCESS, static_cast<DWORD>(write.bytes.size()));
  takeWriteLocked(write.kind, write.endPoint, write.bytes);
}

std::size_t SimDevice::heldWrites() const {
  std::lock_guard lock(mutex_);
  return heldWrites_.size();
}

bool SimDevice::releaseOldestHeldWrite() {
  std::lock_guard lock(mutex_);
  if (heldWrites_.empty()) return false;
  releaseHeldWriteLocked(heldWrites_.front().connection, heldWrites_.front().id);
  return true;
}

// The limit is compared with the running total of printed bytes. It is disarmed first, so that one
// limit gives one disconnect.
void SimDevice::checkPrintDisconnectLocked() {
  if (printDisconnect_.armed && core_->count("printBytes") >= printDisconnect_.after) {
    printDisconnect_.armed = false;
    reappearLater(printDisconnect_.reappear, printDisconnect_.newPath);
  }
}

// ================================================================ pipes

Bytes SimDevice::ioControlLocked(InterfaceKind kind, DWORD code, const Bytes& input, DWORD& error) const {
  error = ERROR_SUCCESS;
  if ((kind == InterfaceKind::Printer || kind == InterfaceKind::UsbDevice) && code == IOCTL_USBPRINT_GET_1284_ID)
    return core_->deviceId();
  // The first input byte is the descriptor's type and the second its index. Input shorter than
  // four bytes falls through to ERROR_INVALID_FUNCTION, while an unknown type or index gives
  // ERROR_GEN_FAILURE.
  if (kind == InterfaceKind::Scanner && code == IOCTL_GET_USB_DESCRIPTOR && input.size() >= 4) {
    switch (input[0]) {
      case USB_DEVICE_DESCRIPTOR_TYPE:
        return usb::deviceDescriptor(config_.identity.vendorId, config_.identity.productId);
      case USB_CONFIGURATION_DESCRIPTOR_TYPE:
        return usb::configurationDescriptor();
      case USB_STRING_DESCRIPTOR_TYPE:
        switch (input[1]) {
          // String descriptor 0 carries the list of languages and no text, as USB defines it.
          case 0:
            return usb::stringDescriptor(0, {});
          case 1:
            return usb::stringDescriptor(1, "SIMULATED");
          case 2:
            return usb::stringDescriptor(2, config_.identity.model);
          case 3:
            return usb::stringDescriptor(3, config_.identity.serialNumber);
          case 4:
            return usb::stringDescriptor(
                4, config_.scanner == Generation::Cpd ? config_.scannerConfiguration : std::string("BPD SCANNER"));
          default:
            break;
        }
        break;
      default:
        break;
    }
    error = ERROR_GEN_FAILURE;  // the device stalls the request
    return {};
  }
  if (kind == InterfaceKind::Scanner && code == IOCTL_GET_PIPE_CONFIGURATION) {
    std::vector<usb::Pipe> pipes = config_.scannerPipes;
    // The same defaults as in plugIn, so that the pipes reported here match the end points
    // published there.
    if (pipes.empty() && config_.scanner == Generation::Cpd) pipes = {{512, 0x81, 2}, {512, 0x02, 2}};
    if (pipes.empty() && config_.scanner == Generation::Bpd) pipes = {{512, 0x01, 2}, {512, 0x82, 2}, {512, 0x83, 2}};
    return usb::pipeConfiguration(pipes);
  }
  error = ERROR_INVALID_FUNCTION;
  return {};
}

void SimDevice::sendScanBytesLocked(std::size_t bytes) {
  scanBytesSent_ += bytes;
  // The counter is a copy of scanBytesSent_, which is the total the disconnect limit is measured
  // against.
  core_->counter("scanBytes") = scanBytesSent_;
  if (scanDisconnect_.armed && scanBytesSent_ >= scanDisconnect_.after) {
    scanDisconnect_.armed = false;
    reappearLater(scanDisconnect_.reappear, scanDisconnect_.newPath);
  }
}

// ============================================================== scripting

void SimDevice::setFault(InterfaceKind kind, const std::string& endPoint, const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_[faultKey(kind, endPoint)] = fault;
  if (!fault.stallWrites && !fault.stallPrintData) releaseHeldWritesLocked();
}

// Connections opened while a write fault was set go on having their writes acknowledged by the
// device; only the effect of the fault ends.
void SimDevice::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
  releaseHeldWritesLocked();
}

// Locked like the forwarding methods below, because the node threads call into the same core under
// mutex_.
void SimDevice::addNpaRule(const NpaRule& rule) {
  std::lock_guard lock(mutex_);
  core_->addNpaRule(rule);
}

void SimDevice::clearNpaRules() {
  std::lock_guard lock(mutex_);
  core_->clearNpaRules();
}

// Goes through the output as the core's own answers do, so it queues behind what is already
// waiting on that pipe.
void SimDevice::sendOnPrinterPipe(const Bytes& packet) {
  std::lock_guard lock(mutex_);
  output_->send(Stream::Printer, packet);
}

void SimDevice::setJobsPending(int count) {
  std::lock_guard lock(mutex_);
  core_->setJobsPending(count);
}

void SimDevice::setCancelAcknowledgeAfter(int nulBlocks) {
  std::lock_guard lock(mutex_);
  core_->setCancelAcknowledgeAfter(nulBlocks);
}

void SimDevice::refuseWrappedPackets(int count) {
  std::lock_guard lock(mutex_);
  core_->refuseWrappedPackets(count);
}

// Counts from now: after 300 printed bytes, a limit of 100 is stored as a total of 400. A negative
// reappearAfter means that the device stays away.
void SimDevice::disconnectAfterPrintBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter, bool newPath) {
  std::lock_guard lock(mutex_);
  printDisconnect_ = {core_->count("printBytes") + bytes, reappearAfter, newPath, true};
}

void SimDevice::disconnectAfterScanBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter, bool newPath) {
  std::lock_guard lock(mutex_);
  scanDisconnect_ = {scanBytesSent_ + bytes, reappearAfter, newPath, true};
}

void SimDevice::setCpdScan(const Bytes& image, std::size_t packetSize, std::uint8_t finalStatus) {
  std::lock_guard lock(mutex_);
  core_->setCpdScan(image, packetSize, finalStatus);
}

void SimDevice::setEscReply(const Bytes& prefix, const Bytes& reply) {
  std::lock_guard lock(mutex_);
  core_->setEscReply(prefix, reply);
}

void SimDevice::setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize) {
  std::lock_guard lock(mutex_);
  core_->setBpdJob(pages, packetSize);
}

void SimDevice::setHostMode(HostMode mode) {
  std::lock_guard lock(mutex_);
  core_->setHostMode(mode);
}

void SimDevice::failMethod(const std::string& method) {
  std::lock_guard lock(mutex_);
  core_->failMethod(method);
}

void SimDevice::setGlass(std::shared_ptr<const Glass> glass) {
  std::lock_guard lock(mutex_);
  core_->setGlass(std::move(glass));
}

void SimDevice::loadFeeder(std::vector<std::shared_ptr<const Glass>> pages) {
  std::lock_guard lock(mutex_);
  core_->loadFeeder(std::move(pages));
}

void SimDevice::emptyFeeder() {
  std::lock_guard lock(mutex_);
  core_->emptyFeeder();
}

std::size_t SimDevice::feederPages() const {
  std::lock_guard lock(mutex_);
  return core_->feederPages();
}

void SimDevice::setScannerCondition(const ScannerCondition& condition) {
  std::lock_guard lock(mutex_);
  core_->setScannerCondition(condition);
}

ScannerCondition SimDevice::scannerCondition() const {
  std::lock_guard lock(mutex_);
  return core_->scannerCondition();
}

void SimDevice::setPrinterCondition(const PrinterCondition& condition) {
  std::lock_guard lock(mutex_);
  core_->setPrinterCondition(condition);
}

PrinterCondition SimDevice::printerCondition() const {
  std::lock_guard lock(mutex_);
  return core_->printerCondition();
}

// Each queued report answers one read; a read shorter than the report gets its beginning and the
// remainder is lost.
void SimDevice::queueHidReport(const Bytes& report) {
  std::lock_guard lock(mutex_);
  queueLocked(channel(InterfaceKind::Hid, ""), report);
}

// Called with mutex_ held. The flag takes effect at once, so that later writes are dropped even
// though the unplug itself happens a little later on the scheduler thread.
void SimDevice::reappearLater(std::chrono::milliseconds after, bool newPath) {
  vanishing_ = true;
  // Never on a node's own thread: unplugging waits for those threads.
  schedule(std::chrono::milliseconds(0), [this, after, newPath] {
    unplug();
    if (after.count() < 0) return;
    // The time away is counted from the end of the unplug. An action may schedule another because
    // the scheduler runs it without holding its own lock.
    schedule(after, [this, newPath] {
      if (newPath) {
        // The block ends the lock before plugIn, which takes plugMutex_ itself.
        std::lock_guard plug(plugMutex_);
        ++pathGeneration_;
      }
      plugIn();
    });
  });
}

// ============================================================== recording

std::vector<Received> SimDevice::received() const {
  // Returns a copy, so the caller can look through it while the device goes on recording.
  std::lock_guard lock(mutex_);
  return received_;
}

Bytes SimDevice::printData() const {
  std::lock_guard lock(mutex_);
  return core_->printData();
}

std::vector<Bytes> SimDevice::npaRequests() const {
  std::lock_guard lock(mutex_);
  return core_->npaRequests();
}

std::vector<Bytes> SimDevice::escRequests() const {
  std::lock_guard lock(mutex_);
  return core_->escRequests();
}

std::vector<std::string> SimDevice::objectStoreRequests() const {
  std::lock_guard lock(mutex_);
  return core_->objectStoreRequests();
}

std::vector<ScanSettings> SimDevice::flatbedScans() const {
  std::lock_guard lock(mutex_);
  return core_->flatbedScans();
}

std::vector<ScanSettings> SimDevice::feederScans() const {
  std::lock_guard lock(mutex_);
  return core_->feederScans();
}

std::vector<AppList> SimDevice::appLists() const {
  std::lock_guard lock(mutex_);
  return core_->appLists();
}

std::size_t SimDevice::count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return core_->count(name);
}

void SimDevice::clearRecords() {
  std::lock_guard lock(mutex_);
  received_.clear();
  core_->clearRecords();
  // Has to be cleared along with the core's counters, or the next scan would write the old total
  // back into "scanBytes".
  scanBytesSent_ = 0;
}

// The condition is called without the lock, since it asks the device through methods that take it.
// It is tested at least once, even with a timeout of 0.
bool SimDevice::waitUntil(const std::function<bool(const SimDevice&)>& condition,
                          std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      // Read before the condition is tested: a change that comes between the test and the wait
      // makes the numbers differ, so the wait returns at once instead of missing it.
      seen = changes_;
    }
    if (condition(*this)) return true;
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) {
      // Unlocked for the last test, which settles the result for a change that came just as the
      // time ran out.
      lock.unlock();
      return condition(*this);
    }
  }
}

void SimDevice::setChangeListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  changeListener_ = std::move(listener);
}

// ============================================================== scheduler

void SimDevice::schedule(std::chrono::milliseconds delay, std::function<void()> action) {
  {
    std::lock_guard lock(schedulerMutex_);
    scheduled_.emplace(std::chrono::steady_clock::now() + delay, std::move(action));
    // Made at the first delayed action: most devices never have one. Never
    // after the stop, which comes before the interfaces go.
    if (!scheduler_.joinable() && !stopping_) scheduler_ = std::thread([this] { runScheduler(); });
  }
  schedulerChanged_.notify_all();
}

// One thread runs all actions, one after the other by due time, so a slow one such as an unplug
// holds up those behind it.
void SimDevice::runScheduler() {
  std::unique_lock lock(schedulerMutex_);
  while (!stopping_) {
    if (scheduled_.empty()) {
      schedulerChanged_.wait(lock);
      continue;
    }
    const auto next = scheduled_.begin()->first;
    if (std::chrono::steady_clock::now() < next) {
      // A newly scheduled action wakes this wait early; the loop then looks at the first entry
      // again, which may now be an earlier one.
      schedulerChanged_.wait_until(lock, next);
      continue;
    }
    // Taken out of the queue before the lock is released, because the action may add entries and
    // must not be run twice.
    auto action = std::move(scheduled_.begin()->second);
    scheduled_.erase(scheduled_.begin());
    lock.unlock();
    action();
    lock.lock();
  }
}

}  // namespace sim
