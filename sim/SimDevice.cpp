#include "sim/SimDevice.h"

#include <algorithm>
#include <cstdio>

namespace sim {

using platform::DevicePeerConnection;

namespace {

const char* kindName(InterfaceKind kind) {
  switch (kind) {
    case InterfaceKind::Printer: return "printer";
    case InterfaceKind::UsbDevice: return "usbdevice";
    case InterfaceKind::Scanner: return "scanner";
    case InterfaceKind::Hid: return "hid";
  }
  return "";
}

std::string faultKey(InterfaceKind kind, const std::string& endPoint) {
  return std::string(kindName(kind)) + platform::toUpperAscii(endPoint);
}

bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::string hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

}  // namespace

// Transfers the device has for one pipe, and the host's reads waiting there.
struct SimDevice::PendingRead {
  DevicePeerConnection* connection;
  std::uint32_t id;
  DWORD size;
  std::chrono::steady_clock::time_point readyAt;
};

struct SimDevice::Channel {
  std::deque<Bytes> transfers;
  std::deque<PendingRead> reads;
  // A panel report is read whole or cut; a pipe gives what is left of a
  // transfer to the next read.
  bool reports = false;
  bool scanData = false;
};

// One published interface: its node and the handler of its connections.
class SimDevice::Interface final : public platform::DevicePeerHandler {
 public:
  Interface(SimDevice& device, InterfaceKind kind) : device_(device), kind_(kind) {}

  InterfaceKind kind() const { return kind_; }
  platform::DeviceNode& node() { return node_; }

  DWORD onOpen(DevicePeerConnection& connection, bool& acknowledgeWrites) override {
    std::lock_guard lock(device_.mutex_);
    ++device_.counters_["opens"];
    const Fault fault = faultFor(connection.endPoint());
    acknowledgeWrites = fault.stallWrites || fault.writeTakes || fault.writeError;
    device_.changedLocked();
    return fault.refuseOpen;
  }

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

  void onWrite(DevicePeerConnection& connection, std::uint32_t id, Bytes bytes) override {
    std::lock_guard lock(device_.mutex_);
    if (device_.vanishing_) return;
    const Fault fault = faultFor(connection.endPoint());
    if (fault.stallWrites) device_.heldWrites_.push_back({&connection, id});  // taken, never acknowledged
    if (fault.writeError) {
      connection.completeWrite(id, fault.writeError, 0);
      return;
    }
    if (fault.writeTakes && bytes.size() > fault.writeTakes) bytes.resize(fault.writeTakes);
    if (fault.writeTakes && !fault.stallWrites)
      connection.completeWrite(id, ERROR_SUCCESS, static_cast<DWORD>(bytes.size()));
    if (device_.config_.recordTransfers) device_.received_.push_back({kind_, connection.endPoint(), bytes});
    const std::string endPoint = platform::toUpperAscii(connection.endPoint());
    if ((kind_ == InterfaceKind::Printer || kind_ == InterfaceKind::UsbDevice) && endPoint == "\\PIPE00") {
      device_.onPrinterWrite(bytes);
    } else if (kind_ == InterfaceKind::Scanner && device_.config_.scanner == Generation::Cpd && endPoint == "\\1") {
      device_.onEscWrite(bytes);
    } else if (kind_ == InterfaceKind::Scanner && device_.config_.scanner == Generation::Bpd && endPoint == "\\0") {
      device_.onObjectStoreWrite(bytes);
    }
    device_.changedLocked();
  }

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

  void onClose(DevicePeerConnection& connection) override {
    std::lock_guard lock(device_.mutex_);
    forget(connection, nullptr);
  }

 private:
  Fault faultFor(const std::string& endPoint) const {
    const auto found = device_.faults_.find(faultKey(kind_, endPoint));
    return found == device_.faults_.end() ? Fault{} : found->second;
  }

  // Drops a cancelled request (or every request of a closed connection).
  void forget(DevicePeerConnection& connection, const std::uint32_t* id) {
    for (auto& [name, channel] : device_.channels_)
      std::erase_if(channel->reads, [&](const PendingRead& r) {
        return r.connection == &connection && (!id || r.id == *id);
      });
    std::erase_if(device_.heldWrites_, [&](const HeldWrite& w) {
      return w.connection == &connection && (!id || w.id == *id);
    });
  }

  SimDevice& device_;
  const InterfaceKind kind_;
  platform::DeviceNode node_;
};

// ================================================================= life

SimDevice::SimDevice() = default;

SimDevice::SimDevice(const Config& config) : config_(config) {}

SimDevice::~SimDevice() {
  {
    std::lock_guard lock(schedulerMutex_);
    stopping_ = true;
  }
  schedulerChanged_.notify_all();
  if (scheduler_.joinable()) scheduler_.join();
  unplug();
}

void SimDevice::setConfig(const Config& config) {
  std::lock_guard plug(plugMutex_);
  std::lock_guard lock(mutex_);
  config_ = config;
}

DWORD SimDevice::plugIn() {
  std::lock_guard plug(plugMutex_);
  if (!interfaces_.empty()) return ERROR_BUSY;
  const Identity& id = config_.identity;
  const std::string ids = "VID_" + hex4(id.vendorId) + "&PID_" + hex4(id.productId);
  const std::string tail = pathGeneration_ ? "&" + std::to_string(pathGeneration_) : std::string();

  std::vector<std::pair<std::unique_ptr<Interface>, platform::DeviceInterfaceRecord>> planned;
  const auto plan = [&](InterfaceKind kind, platform::DeviceInterfaceRecord record) {
    planned.emplace_back(std::make_unique<Interface>(*this, kind), std::move(record));
  };
  if (config_.printer != Generation::None) {
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
    record.instanceId = "USB\\" + ids + "\\" + id.serialNumber + tail;
    record.endPoints = {"", "\\PIPE00", "\\PIPE01"};
    record.parameters = {platform::DeviceParameter::dword("Port Number", id.portNumber)};
    if (config_.usbDeviceInterface) {
      platform::DeviceInterfaceRecord generic = record;
      generic.interfaceClass = GUID_DEVINTERFACE_USB_DEVICE;
      plan(InterfaceKind::UsbDevice, generic);
    }
    plan(InterfaceKind::Printer, record);
  }
  if (config_.scanner != Generation::None) {
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID_DEVINTERFACE_IMAGE;
    record.instanceId = "USB\\" + ids + "&MI_01\\" + id.serialNumber + tail;
    record.endPoints = {""};
    std::vector<usb::Pipe> pipes = config_.scannerPipes;
    if (pipes.empty() && config_.scanner == Generation::Cpd)
      pipes = {{512, 0x81, 2}, {512, 0x02, 2}};
    if (pipes.empty() && config_.scanner == Generation::Bpd)
      pipes = {{512, 0x01, 2}, {512, 0x82, 2}, {512, 0x83, 2}};
    for (std::size_t i = 0; i < pipes.size(); ++i) record.endPoints.push_back("\\" + std::to_string(i));
    plan(InterfaceKind::Scanner, record);
  }
  if (config_.hid) {
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID_DEVINTERFACE_HID;
    record.instanceId = "HID\\" + ids + "&MI_02\\" + id.serialNumber + tail;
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
      for (auto& done : interfaces_) done->node().withdraw();
      interfaces_.clear();
      return error;
    }
    interfaces_.push_back(std::move(interface));
  }
  std::lock_guard lock(mutex_);
  vanishing_ = false;
  ++counters_["plugIns"];
  changedLocked();
  return ERROR_SUCCESS;
}

void SimDevice::unplug(bool forget) {
  std::lock_guard plug(plugMutex_);
  if (interfaces_.empty()) return;
  // The nodes' threads call back into the device; they stop before the lock is taken.
  for (auto& interface : interfaces_) interface->node().withdraw(forget);
  interfaces_.clear();
  std::lock_guard lock(mutex_);
  // A device that loses power loses what it had not sent yet.
  for (auto& [name, channel] : channels_) {
    channel->transfers.clear();
    channel->reads.clear();
  }
  heldWrites_.clear();
  escStream_.clear();
  objectStoreStream_.clear();
  bpdJob_ = {};
  ++counters_["disconnects"];
  changedLocked();
}

DWORD SimDevice::replug(bool newPath) {
  unplug();
  if (newPath) ++pathGeneration_;
  return plugIn();
}

bool SimDevice::isPlugged() const {
  std::lock_guard plug(plugMutex_);
  return !interfaces_.empty();
}

std::string SimDevice::path(InterfaceKind kind) const {
  std::lock_guard plug(plugMutex_);
  for (const auto& interface : interfaces_)
    if (interface->kind() == kind) return interface->node().path();
  return {};
}

// ================================================================ channels

SimDevice::Channel& SimDevice::channel(InterfaceKind kind, const std::string& endPoint) {
  const std::string ep = platform::toUpperAscii(endPoint);
  std::string name;
  if ((kind == InterfaceKind::Printer || kind == InterfaceKind::UsbDevice) && ep == "\\PIPE01")
    name = "printer-in";
  else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Cpd && ep == "\\0")
    name = "scan-in";
  else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Bpd && ep == "\\1")
    name = "control-in";
  else if (kind == InterfaceKind::Scanner && config_.scanner == Generation::Bpd && (ep.empty() || ep == "\\2"))
    name = "data-in";
  else if (kind == InterfaceKind::Hid && ep.empty())
    name = "hid-in";
  else
    name = "idle:" + faultKey(kind, endPoint);  // a pipe that never sends
  auto& slot = channels_[name];
  if (!slot) {
    slot = std::make_unique<Channel>();
    slot->reports = name == "hid-in";
    slot->scanData = name == "scan-in" || name == "data-in";
  }
  return *slot;
}

void SimDevice::queueLocked(Channel& channel, Bytes transfer) {
  channel.transfers.push_back(std::move(transfer));
  serveLocked(channel);
}

void SimDevice::serveLocked(Channel& channel) {
  if (vanishing_) return;
  const auto now = std::chrono::steady_clock::now();
  while (!channel.reads.empty() && !channel.transfers.empty()) {
    const PendingRead read = channel.reads.front();
    if (read.readyAt > now) break;  // a scheduled serve comes back for it
    channel.reads.pop_front();
    Bytes& front = channel.transfers.front();
    const std::size_t size = std::min<std::size_t>(read.size, front.size());
    read.connection->completeRead(read.id, ERROR_SUCCESS, front.data(), size);
    if (channel.scanData) sendScanBytesLocked(size);
    if (channel.reports || size == front.size())
      channel.transfers.pop_front();
    else
      front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(size));
    if (channel.reports) ++counters_["hidReports"];
  }
  changedLocked();
}

void SimDevice::changedLocked() {
  ++changes_;
  changed_.notify_all();
  if (changeListener_) changeListener_();
}

// =============================================================== printer

void SimDevice::onPrinterWrite(const Bytes& bytes) {
  std::vector<Bytes> packets;
  if (!bytes.empty() && bytes[0] == 0xA5 && npa::splitPackets(bytes, packets)) {
    for (const Bytes& packet : packets) {
      if (packet == npa::kReadBreak) {
        // Sent back so that a read blocked on the pipe ends: every read
        // waiting now gets it, or the next read when none waits.
        ++counters_["readBreaks"];
        Channel& in = channel(InterfaceKind::Printer, "\\PIPE01");
        if (in.reads.empty()) {
          in.transfers.push_front(packet);
        } else {
          while (!in.reads.empty()) {
            const PendingRead read = in.reads.front();
            in.reads.pop_front();
            read.connection->completeRead(read.id, ERROR_SUCCESS, packet.data(), std::min<std::size_t>(read.size, packet.size()));
          }
        }
        continue;
      }
      if (startsWith(packet, npa::kStartNpaModePrefix)) {
        npaRequests_.push_back(packet);
        ++counters_["npaMode"];
        continue;
      }
      if (packet[4] == 0x00) {  // print data wrapped for a Bpd printer
        ++counters_["wrappedPackets"];
        Channel& in = channel(InterfaceKind::Printer, "\\PIPE01");
        if (refuseWrapped_ > 0) {
          --refuseWrapped_;
          ++counters_["refusedPackets"];
          queueLocked(in, npa::wrappedDataAnswer(false));
          continue;
        }
        counters_["printBytes"] += packet.size() - 5;
        if (config_.recordPrintData) printData_.insert(printData_.end(), packet.begin() + 5, packet.end());
        queueLocked(in, npa::wrappedDataAnswer(true));
        continue;
      }
      onNpaRequest(packet);
    }
  } else {
    if (bytes.size() == 4096 && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
      ++counters_["nulBlocks"];
      if (cancelAcknowledgeAfter_ > 0 && ++nulBlocksSinceAck_ >= cancelAcknowledgeAfter_) {
        nulBlocksSinceAck_ = 0;
        queueLocked(channel(InterfaceKind::Printer, "\\PIPE01"), npa::cancelAcknowledgedAlert());
      }
    }
    if (std::search(bytes.begin(), bytes.end(), npa::kEndOfJob.begin(), npa::kEndOfJob.end()) != bytes.end())
      ++counters_["endOfJobMarkers"];
    counters_["printBytes"] += bytes.size();
    if (config_.recordPrintData) printData_.insert(printData_.end(), bytes.begin(), bytes.end());
  }
  if (printDisconnect_.armed && counters_["printBytes"] >= printDisconnect_.after) {
    printDisconnect_.armed = false;
    reappearLater(printDisconnect_.reappear, printDisconnect_.newPath);
  }
}

void SimDevice::onNpaRequest(const Bytes& request) {
  npaRequests_.push_back(request);
  if (request.size() < 6 || !(request[3] & 0x10)) return;  // no answer expected

  Bytes reply;
  const std::uint8_t command = request[4], sub = request[5];
  if (command == 0x01 && sub == 0x00) {
    reply = npa::deviceSummaryReply(config_.maxPacketSize, config_.identity.model, config_.identity.serialNumber);
  } else if (command == 0x05 && sub == 0x00) {
    ++counters_["jobs"];
    reply = npa::jobStartReply(nextJobId_++);
  } else if (command == 0x05 && sub == 0x01) {
    reply = npa::jobEndReply(request);
  } else if (command == 0x05 && sub == 0x02) {
    const bool done = jobsPending_ <= 0;
    if (!done) --jobsPending_;
    reply = npa::jobsCompletedReply(done, static_cast<std::uint16_t>(counters_["jobs"]));
  } else if (command == 0xE0 && sub == 0x81 && request.size() >= 10 && request[7] == 0x02 && request[8] == 0x00 &&
             request[9] == 0x16) {
    reply = npa::serialNumberReply(config_.identity.serialNumber);
  } else if (command == 0xE0 && sub == 0x81) {
    reply = npa::cacheReply(0x00, 0x0000);
  } else {
    reply = npa::echoReply(request);
  }

  for (auto& rule : npaRules_) {
    if (rule.times == 0 || !startsWith(request, rule.prefix)) continue;
    if (rule.times > 0) --rule.times;
    if (rule.action == NpaRule::Action::Drop) return;
    if (rule.action == NpaRule::Action::Reject) reply = npa::rejected(reply);
    if (rule.action == NpaRule::Action::Reply && !rule.reply.empty()) reply = rule.reply;
    Channel& in = channel(InterfaceKind::Printer, "\\PIPE01");
    for (int i = 0; i < rule.keepWaiting; ++i) queueLocked(in, npa::kKeepWaiting);
    if (rule.delay.count() > 0) {
      schedule(rule.delay, [this, reply] {
        std::lock_guard lock(mutex_);
        sendNpaReply(reply);
      });
      return;
    }
    break;
  }
  sendNpaReply(reply);
}

void SimDevice::sendNpaReply(const Bytes& reply) { queueLocked(channel(InterfaceKind::Printer, "\\PIPE01"), reply); }

Bytes SimDevice::deviceIdLocked() const {
  std::string text = config_.identity.deviceId;
  if (text.empty()) {
    text = config_.printer == Generation::Bpd
               ? "MFG:SIMULATED;CMD:BPD,PCL3GUI;MDL:" + config_.identity.model + ";CLS:PRINTER;"
               : "MFG:SIMULATED;CMD:CPDNPA00,PCL3GUI,DW-PCL;MDL:" + config_.identity.model + ";CLS:PRINTER;";
  }
  Bytes id;
  id.reserve(text.size() + 2);
  if (config_.identity.deviceIdLengthPrefix) {
    const std::size_t length = text.size() + 2;
    id.push_back(static_cast<std::uint8_t>(length >> 8));
    id.push_back(static_cast<std::uint8_t>(length));
  }
  for (char c : text) id.push_back(static_cast<std::uint8_t>(c));
  return id;
}

Bytes SimDevice::ioControlLocked(InterfaceKind kind, DWORD code, const Bytes& input, DWORD& error) const {
  error = ERROR_SUCCESS;
  if ((kind == InterfaceKind::Printer || kind == InterfaceKind::UsbDevice) && code == IOCTL_USBPRINT_GET_1284_ID)
    return deviceIdLocked();
  if (kind == InterfaceKind::Scanner && code == IOCTL_GET_USB_DESCRIPTOR && input.size() >= 4) {
    switch (input[0]) {
      case USB_DEVICE_DESCRIPTOR_TYPE:
        return usb::deviceDescriptor(config_.identity.vendorId, config_.identity.productId);
      case USB_CONFIGURATION_DESCRIPTOR_TYPE: return usb::configurationDescriptor();
      case USB_STRING_DESCRIPTOR_TYPE:
        switch (input[1]) {
          case 0: return usb::stringDescriptor(0, {});
          case 1: return usb::stringDescriptor(1, "SIMULATED");
          case 2: return usb::stringDescriptor(2, config_.identity.model);
          case 3: return usb::stringDescriptor(3, config_.identity.serialNumber);
          case 4:
            return usb::stringDescriptor(4, config_.scanner == Generation::Cpd ? config_.scannerConfiguration
                                                                               : std::string("BPD SCANNER"));
          default: break;
        }
        break;
      default: break;
    }
    error = ERROR_GEN_FAILURE;  // the device stalls the request
    return {};
  }
  if (kind == InterfaceKind::Scanner && code == IOCTL_GET_PIPE_CONFIGURATION) {
    std::vector<usb::Pipe> pipes = config_.scannerPipes;
    if (pipes.empty() && config_.scanner == Generation::Cpd) pipes = {{512, 0x81, 2}, {512, 0x02, 2}};
    if (pipes.empty() && config_.scanner == Generation::Bpd) pipes = {{512, 0x01, 2}, {512, 0x82, 2}, {512, 0x83, 2}};
    return usb::pipeConfiguration(pipes);
  }
  error = ERROR_INVALID_FUNCTION;
  return {};
}

// ============================================================ Cpd scanner

void SimDevice::onEscWrite(const Bytes& bytes) {
  escStream_.insert(escStream_.end(), bytes.begin(), bytes.end());
  Channel& in = channel(InterfaceKind::Scanner, "\\0");
  for (const auto& request : esc::takeRequests(escStream_)) {
    const Bytes& r = request.bytes;
    escRequests_.push_back(r);
    bool replaced = false;
    for (const auto& [prefix, reply] : escReplies_) {
      if (!startsWith(r, prefix)) continue;
      if (!reply.empty()) queueLocked(in, reply);
      replaced = true;
      break;
    }
    if (replaced) continue;
    switch (esc::classify(r)) {
      case esc::Kind::Status: queueLocked(in, esc::status(0)); break;
      case esc::Kind::ScanGo: {
        ++counters_["scanJobs"];
        const std::size_t step = std::min<std::size_t>(std::max<std::size_t>(cpdPacketSize_, 1), 65535);
        for (std::size_t at = 0; at < cpdImage_.size(); at += step) {
          const std::size_t n = std::min(step, cpdImage_.size() - at);
          queueLocked(in, esc::scanData(Bytes(cpdImage_.begin() + static_cast<std::ptrdiff_t>(at),
                                              cpdImage_.begin() + static_cast<std::ptrdiff_t>(at + n))));
        }
        queueLocked(in, esc::status(cpdFinalStatus_));
        break;
      }
      case esc::Kind::ScanAbort:
        // Scan data not yet read is thrown away; the status says the scan ended.
        std::erase_if(in.transfers, [](const Bytes& t) { return startsWith(t, {0x1B, 0x73, 0x64}) || startsWith(t, {0x1B, 0x53, 0x53}); });
        queueLocked(in, esc::status(0));
        break;
      case esc::Kind::Version: queueLocked(in, esc::version("SIMSCAN 1.0")); break;
      case esc::Kind::StatusGet:
      case esc::Kind::SameHeader:
      case esc::Kind::Fax: {
        Bytes answer(r.begin(), r.begin() + 4);
        answer.resize(8, 0);
        queueLocked(in, answer);
        break;
      }
      case esc::Kind::CopyData: queueLocked(in, esc::copyData({0, 0, 0, 0})); break;
      case esc::Kind::DeviceParameters: queueLocked(in, esc::deviceParameters({0, 0})); break;
      case esc::Kind::NetworkScan: queueLocked(in, esc::networkScanStatus()); break;
      case esc::Kind::Unknown: break;
    }
  }
}

void SimDevice::sendScanBytesLocked(std::size_t bytes) {
  scanBytesSent_ += bytes;
  counters_["scanBytes"] = scanBytesSent_;
  if (scanDisconnect_.armed && scanBytesSent_ >= scanDisconnect_.after) {
    scanDisconnect_.armed = false;
    reappearLater(scanDisconnect_.reappear, scanDisconnect_.newPath);
  }
}

// ============================================================ Bpd scanner

void SimDevice::onObjectStoreWrite(const Bytes& bytes) {
  objectStoreStream_.insert(objectStoreStream_.end(), bytes.begin(), bytes.end());
  std::vector<std::string> messages;
  objectstore::takeMessages(objectStoreStream_, messages);  // garbage empties the stream
  for (const auto& xml : messages) onObjectStoreRequest(xml);
}

void SimDevice::onObjectStoreRequest(const std::string& xml) {
  objectStoreRequests_.push_back(xml);
  objectstore::Request request;
  if (!objectstore::parseRequest(xml, request)) return;
  Channel& control = channel(InterfaceKind::Scanner, "\\1");
  const auto send = [&](const std::string& text) {
    queueLocked(control, objectstore::frame(objectstore::PacketType::Message, bytesOf(text)));
  };
  const auto observerOf = [&](const std::string& object, const std::string& event) -> const std::string* {
    const auto found = observers_.find(object + "/" + event);
    return found == observers_.end() ? nullptr : &found->second;
  };
  const long id = request.requestId;
  const std::string object = request.args["objName"];
  if (request.verb == "addObserver") {
    observers_[object + "/" + request.args["event"]] = request.args["observer"];
    send(objectstore::response(id, 0));
    return;
  }
  if (request.verb == "removeObserver") {
    observers_.erase(object + "/" + request.args["event"]);
    send(objectstore::response(id, 0));
    return;
  }
  if (request.verb != "callMethod") {
    send(objectstore::exception(id, "unsupported request"));
    return;
  }
  const std::string method = request.args["method"];
  if (std::find(failedMethods_.begin(), failedMethods_.end(), method) != failedMethods_.end()) {
    send(objectstore::exception(id, "failed"));
    return;
  }
  const std::string* systemObserver = observerOf("system", "systemUpdate");
  if (object == "system" && method == "enterHostUSBSendMode") {
    send(objectstore::response(id, hostMode_ == HostMode::Refuse ? -1 : 0));
    if (systemObserver && (hostMode_ == HostMode::Enter || hostMode_ == HostMode::Fail))
      send(objectstore::systemEvent(*systemObserver,
                                    hostMode_ == HostMode::Enter ? "Enter HostSend OK" : "Enter HostSend Fail"));
  } else if (object == "system" && method == "exitHostUSBSendMode") {
    send(objectstore::response(id, 0));
    if (systemObserver) send(objectstore::systemEvent(*systemObserver, "HostSend Exited"));
  } else if (object == "jobFactory" && method == "create") {
    bpdJob_ = {};
    bpdJob_.name = "ScanJob" + std::to_string(++jobNumber_);
    send(objectstore::responseText(id, bpdJob_.name));
  } else if (!bpdJob_.name.empty() && object == bpdJob_.name && method == "start") {
    send(objectstore::response(id, 0));
    ++counters_["scanJobs"];
    bpdJob_.running = true;
    bpdJob_.page = 0;
    if (const auto* observer = observerOf(bpdJob_.name, "stateChanged"))
      send(objectstore::jobEvent(*observer, bpdJob_.name, "stateChanged", "Warming", "ScanJob"));
    queueLocked(channel(InterfaceKind::Scanner, ""), objectstore::frame(objectstore::PacketType::JobStart, {}));
    runBpdJobStep();
  } else if (!bpdJob_.name.empty() && object == bpdJob_.name && method == "cancel") {
    send(objectstore::response(id, 0));
    if (bpdJob_.running) {
      Channel& data = channel(InterfaceKind::Scanner, "");
      data.transfers.clear();
      queueLocked(data, objectstore::frame(objectstore::PacketType::JobEnd, {}));
      bpdJob_.running = false;
      if (const auto* observer = observerOf(bpdJob_.name, "stateChanged"))
        send(objectstore::jobEvent(*observer, bpdJob_.name, "stateChanged", "Complete", "ScanJob"));
    }
  } else if (!bpdJob_.name.empty() && object == bpdJob_.name + ".scanJob" && method == "done") {
    send(objectstore::response(id, 0));
    if (bpdJob_.waitingForDone) {
      bpdJob_.waitingForDone = false;
      runBpdJobStep();
    }
  } else {
    send(objectstore::exception(id, "no such object or method"));
  }
}

// Sends the pages of the running job up to the next wait for "done" (after
// a flatbed page that has another page after it) or to the end of the job.
void SimDevice::runBpdJobStep() {
  Channel& data = channel(InterfaceKind::Scanner, "");
  Channel& control = channel(InterfaceKind::Scanner, "\\1");
  const auto event = [&](const std::string& name, const std::string& value) {
    const auto found = observers_.find(bpdJob_.name + "/" + name);
    if (found == observers_.end()) return;
    queueLocked(control, objectstore::frame(objectstore::PacketType::Message,
                                            bytesOf(objectstore::jobEvent(found->second, bpdJob_.name, name, value, "ScanJob"))));
  };
  while (bpdJob_.running && !bpdJob_.waitingForDone && bpdJob_.page < bpdPages_.size()) {
    const ScanPage& page = bpdPages_[bpdJob_.page++];
    event("pageScanned", page.source);
    queueLocked(data, objectstore::frame(objectstore::PacketType::PageStart, {}));
    const std::size_t step = std::min<std::size_t>(std::max<std::size_t>(bpdPacketSize_, 1), 0x17FFF);
    for (std::size_t at = 0; at < page.image.size(); at += step) {
      const std::size_t n = std::min(step, page.image.size() - at);
      queueLocked(data, objectstore::frame(objectstore::PacketType::ScanData,
                                           Bytes(page.image.begin() + static_cast<std::ptrdiff_t>(at),
                                                 page.image.begin() + static_cast<std::ptrdiff_t>(at + n))));
    }
    queueLocked(data, objectstore::frame(objectstore::PacketType::PageEnd, {}));
    if (page.source == "Flatbed" && bpdJob_.page < bpdPages_.size()) {
      bpdJob_.waitingForDone = true;
      event("stateChanged", "Wait Next Original");
    }
  }
  if (bpdJob_.running && !bpdJob_.waitingForDone) {
    queueLocked(data, objectstore::frame(objectstore::PacketType::JobEnd, {}));
    bpdJob_.running = false;
    event("stateChanged", "Complete");
  }
}

// ============================================================== scripting

void SimDevice::setFault(InterfaceKind kind, const std::string& endPoint, const Fault& fault) {
  std::lock_guard lock(mutex_);
  faults_[faultKey(kind, endPoint)] = fault;
  if (!fault.stallWrites) {
    // Writes held by a stall are acknowledged now, whole (the count is cut
    // to each write's size).
    for (const auto& held : heldWrites_) held.connection->completeWrite(held.id, ERROR_SUCCESS, 0xFFFFFFFF);
    heldWrites_.clear();
  }
}

void SimDevice::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
  for (const auto& held : heldWrites_) held.connection->completeWrite(held.id, ERROR_SUCCESS, 0xFFFFFFFF);
  heldWrites_.clear();
}

void SimDevice::addNpaRule(const NpaRule& rule) {
  std::lock_guard lock(mutex_);
  npaRules_.push_back(rule);
}

void SimDevice::clearNpaRules() {
  std::lock_guard lock(mutex_);
  npaRules_.clear();
}

void SimDevice::sendOnPrinterPipe(const Bytes& packet) {
  std::lock_guard lock(mutex_);
  queueLocked(channel(InterfaceKind::Printer, "\\PIPE01"), packet);
}

void SimDevice::setJobsPending(int count) {
  std::lock_guard lock(mutex_);
  jobsPending_ = count;
}

void SimDevice::setCancelAcknowledgeAfter(int nulBlocks) {
  std::lock_guard lock(mutex_);
  cancelAcknowledgeAfter_ = nulBlocks;
  nulBlocksSinceAck_ = 0;
}

void SimDevice::refuseWrappedPackets(int count) {
  std::lock_guard lock(mutex_);
  refuseWrapped_ = count;
}

void SimDevice::disconnectAfterPrintBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter, bool newPath) {
  std::lock_guard lock(mutex_);
  printDisconnect_ = {counters_["printBytes"] + bytes, reappearAfter, newPath, true};
}

void SimDevice::disconnectAfterScanBytes(std::size_t bytes, std::chrono::milliseconds reappearAfter, bool newPath) {
  std::lock_guard lock(mutex_);
  scanDisconnect_ = {scanBytesSent_ + bytes, reappearAfter, newPath, true};
}

void SimDevice::setCpdScan(const Bytes& image, std::size_t packetSize, std::uint8_t finalStatus) {
  std::lock_guard lock(mutex_);
  cpdImage_ = image;
  cpdPacketSize_ = packetSize;
  cpdFinalStatus_ = finalStatus;
}

void SimDevice::setEscReply(const Bytes& prefix, const Bytes& reply) {
  std::lock_guard lock(mutex_);
  for (auto& [known, answer] : escReplies_)
    if (known == prefix) {
      answer = reply;
      return;
    }
  escReplies_.emplace_back(prefix, reply);
}

void SimDevice::setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize) {
  std::lock_guard lock(mutex_);
  bpdPages_ = pages;
  bpdPacketSize_ = packetSize;
}

void SimDevice::setHostMode(HostMode mode) {
  std::lock_guard lock(mutex_);
  hostMode_ = mode;
}

void SimDevice::failMethod(const std::string& method) {
  std::lock_guard lock(mutex_);
  failedMethods_.push_back(method);
}

void SimDevice::queueHidReport(const Bytes& report) {
  std::lock_guard lock(mutex_);
  queueLocked(channel(InterfaceKind::Hid, ""), report);
}

void SimDevice::reappearLater(std::chrono::milliseconds after, bool newPath) {
  vanishing_ = true;
  // Never on a node's own thread: unplugging waits for those threads.
  schedule(std::chrono::milliseconds(0), [this, after, newPath] {
    unplug();
    if (after.count() < 0) return;
    schedule(after, [this, newPath] {
      if (newPath) {
        std::lock_guard plug(plugMutex_);
        ++pathGeneration_;
      }
      plugIn();
    });
  });
}

// ============================================================== recording

std::vector<Received> SimDevice::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

Bytes SimDevice::printData() const {
  std::lock_guard lock(mutex_);
  return printData_;
}

std::vector<Bytes> SimDevice::npaRequests() const {
  std::lock_guard lock(mutex_);
  return npaRequests_;
}

std::vector<Bytes> SimDevice::escRequests() const {
  std::lock_guard lock(mutex_);
  return escRequests_;
}

std::vector<std::string> SimDevice::objectStoreRequests() const {
  std::lock_guard lock(mutex_);
  return objectStoreRequests_;
}

std::size_t SimDevice::count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = counters_.find(name);
  return found == counters_.end() ? 0 : found->second;
}

void SimDevice::clearRecords() {
  std::lock_guard lock(mutex_);
  received_.clear();
  printData_.clear();
  npaRequests_.clear();
  escRequests_.clear();
  objectStoreRequests_.clear();
  counters_.clear();
  scanBytesSent_ = 0;
}

bool SimDevice::waitUntil(const std::function<bool(const SimDevice&)>& condition,
                          std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      seen = changes_;
    }
    if (condition(*this)) return true;
    std::unique_lock lock(mutex_);
    if (!changed_.wait_until(lock, deadline, [&] { return changes_ != seen; })) {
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

void SimDevice::runScheduler() {
  std::unique_lock lock(schedulerMutex_);
  while (!stopping_) {
    if (scheduled_.empty()) {
      schedulerChanged_.wait(lock);
      continue;
    }
    const auto next = scheduled_.begin()->first;
    if (std::chrono::steady_clock::now() < next) {
      schedulerChanged_.wait_until(lock, next);
      continue;
    }
    auto action = std::move(scheduled_.begin()->second);
    scheduled_.erase(scheduled_.begin());
    lock.unlock();
    action();
    lock.lock();
  }
}

}  // namespace sim
