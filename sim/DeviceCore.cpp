/*
 * Plays the device's side of the printer, scan and object-store channels. Host writes enter
 * through printerWrite, escWrite and objectStoreWrite, are cut into packets or messages, recorded,
 * and answered through output_ on the printer, scan, control or data stream. ESC and object-store
 * input is gathered in a buffer across writes, while printer input is judged write by write.
 * Scripted rules, replies and failures can replace the built-in answers, and the settings, glass
 * and feeder pages held here decide what a scan sends.
 */
#include "sim/DeviceCore.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace sim {
namespace {

bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  // An empty prefix matches any bytes, so a rule or scripted reply that has one applies to every
  // request that reaches it.
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// Every print write is searched for the end-of-job marker: memchr finds the
// candidates, so that a write without the marker's first byte (most of
// them) costs a fraction of a byte-by-byte search; the simulator's reading
// side is part of every print benchmark's ceiling.
bool contains(const Bytes& bytes, const Bytes& pattern) {
  // Guards what follows: pattern[0] needs a byte to read, and the subtraction would wrap round for
  // a pattern longer than the data.
  if (pattern.empty() || bytes.size() < pattern.size()) return false;
  const std::uint8_t* at = bytes.data();
  // The last place where the pattern still fits: 10 bytes and a pattern of 4 give offset 6, so
  // memcmp stays inside the data. As that place itself counts, memchr gets one byte more than the
  // distance.
  const std::uint8_t* const last = bytes.data() + (bytes.size() - pattern.size());
  while (at <= last) {
    const void* found = std::memchr(at, pattern[0], static_cast<std::size_t>(last - at) + 1);
    if (!found) return false;
    at = static_cast<const std::uint8_t*>(found);
    if (std::memcmp(at, pattern.data(), pattern.size()) == 0) return true;
    ++at;
  }
  return false;
}

}  // namespace

// =============================================================== printer

void DeviceCore::printerWrite(const Bytes& bytes) {
  std::vector<Bytes> packets;
  // A write that starts with 0xA5 but is not accepted by splitPackets is treated as plain print
  // data, so it still counts as printed.
  if (!bytes.empty() && bytes[0] == 0xA5 && npa::splitPackets(bytes, packets)) {
    for (const Bytes& packet : packets) {
      if (packet == npa::kReadBreak) {
        // Sent back so that a read blocked on the pipe ends: every read
        // waiting now gets it, or the next read when none waits.
        ++counters_["readBreaks"];
        output_.readBreak(packet);
        continue;
      }
      if (startsWith(packet, npa::kStartNpaModePrefix)) {
        npaRequests_.push_back(packet);
        ++counters_["npaMode"];
        continue;
      }
      if (packet[4] == 0x00) {  // print data wrapped for a Bpd printer
        ++counters_["wrappedPackets"];
        // Each refusal uses up one of the scripted count. Refused data is not added to printBytes
        // or printData_, so sending it again does not count it twice.
        if (refuseWrapped_ > 0) {
          --refuseWrapped_;
          ++counters_["refusedPackets"];
          output_.send(Stream::Printer, npa::wrappedDataAnswer(false));
          continue;
        }
        // The first five bytes are not print data: a packet of 105 bytes counts as 100.
        counters_["printBytes"] += packet.size() - 5;
        if (settings_.recordPrintData) printData_.insert(printData_.end(), packet.begin() + 5, packet.end());
        output_.send(Stream::Printer, npa::wrappedDataAnswer(true));
        continue;
      }
      onNpaRequest(packet);
    }
  } else {
    printDataWrite(bytes);
  }
}

void DeviceCore::printDataWrite(const Bytes& bytes) {
  // Only a write of exactly 4096 zero bytes counts as a NUL block. With cancelAcknowledgeAfter_ at
  // 3, the third and the sixth block each send the alert; other writes in between do not restart
  // the count. The block is still counted as print data below.
  if (bytes.size() == 4096 && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) {
    ++counters_["nulBlocks"];
    if (cancelAcknowledgeAfter_ > 0 && ++nulBlocksSinceAck_ >= cancelAcknowledgeAfter_) {
      nulBlocksSinceAck_ = 0;
      output_.send(Stream::Printer, npa::cancelAcknowledgedAlert());
    }
  }
  // Counts writes, not markers: two markers in one write add one, and a marker must lie within a
  // single write to be seen.
  if (contains(bytes, npa::kEndOfJob)) ++counters_["endOfJobMarkers"];
  counters_["printBytes"] += bytes.size();
  if (settings_.recordPrintData) printData_.insert(printData_.end(), bytes.begin(), bytes.end());
}

void DeviceCore::onNpaRequest(const Bytes& request) {
  npaRequests_.push_back(request);
  // Such requests are recorded but return before the rules, so they do not use up a rule.
  if (request.size() < 6 || !(request[3] & 0x10)) return;  // no answer expected

  Bytes reply;
  const std::uint8_t command = request[4], sub = request[5];
  if (command == 0x01 && sub == 0x00) {
    reply = npa::deviceSummaryReply(settings_.maxPacketSize, settings_.identity.model, settings_.identity.serialNumber);
  } else if (command == 0x05 && sub == 0x00) {
    ++counters_["jobs"];
    reply = npa::jobStartReply(nextJobId_++);
  } else if (command == 0x05 && sub == 0x01) {
    reply = npa::jobEndReply(request);
  } else if (command == 0x05 && sub == 0x02) {
    // With jobsPending_ at 2, two queries are told "not done" and the third "done".
    const bool done = jobsPending_ <= 0;
    if (!done) --jobsPending_;
    // The number reported is the "jobs" counter, so clearRecords sets it back as well.
    reply = npa::jobsCompletedReply(done, static_cast<std::uint16_t>(counters_["jobs"]));
  } else if (command == 0xE0 && sub == 0x81 && request.size() >= 10 && request[7] == 0x02 && request[8] == 0x00 &&
             request[9] == 0x16) {
    // This narrower form of E0 81 has to be tested before the general branch below, which would
    // answer it with a cache reply.
    reply = npa::serialNumberReply(settings_.identity.serialNumber);
  } else if (command == 0xE0 && sub == 0x81) {
    reply = npa::cacheReply(0x00, printerCondition_.paperOut ? npa::kPaperOutAlertCode : 0x0000);
  } else if (command == npa::kInkLevelsCommand && sub == 0x00) {
    reply = npa::inkLevelsReply(printerCondition_.inkPercents);
  } else if (command == npa::kErrorStatusCommand && sub == 0x00) {
    std::array<std::uint8_t, 6> errors{};
    // The two conditions set bits in different bytes, so paper out and busy can be reported
    // together.
    if (printerCondition_.paperOut) errors[2] |= npa::kPaperOutErrorBit;
    if (printerCondition_.busy) errors[5] |= npa::kBusyStatusBit;
    reply = npa::errorStatusReply(errors);
  } else {
    reply = npa::echoReply(request);
  }

  // The first rule that matches and is not used up decides. A times of 2 applies twice, 0 is
  // passed over, and a negative value never runs out. The built-in reply is made beforehand
  // because Reject is derived from it, so its side effects, such as counting a job, happen even
  // when a rule drops or replaces the answer.
  for (auto& rule : npaRules_) {
    if (rule.times == 0 || !startsWith(request, rule.prefix)) continue;
    if (rule.times > 0) --rule.times;
    if (rule.action == NpaRule::Action::Drop) return;
    if (rule.action == NpaRule::Action::Reject) reply = npa::rejected(reply);
    // A Reply rule with no bytes keeps the built-in reply, which is useful for a rule that only
    // delays.
    if (rule.action == NpaRule::Action::Reply && !rule.reply.empty()) reply = rule.reply;
    if (rule.delay.count() > 0) {
      // A device busy with the request asks for time while it works: the
      // keep-waiting alerts are spread over the delay, the answer ends it.
      const int alerts = rule.keepWaiting;
      // A delay of 900 ms with two alerts sends them at 300 and 600 ms, and the answer at 900 ms.
      for (int i = 1; i <= alerts; ++i)
        output_.later(rule.delay * i / (alerts + 1), [this] { output_.send(Stream::Printer, npa::kKeepWaiting); });
      // The reply is captured by value because the local is gone when the call runs. The call also
      // holds this, so the object must outlive it.
      output_.later(rule.delay, [this, reply] { output_.send(Stream::Printer, reply); });
      return;
    }
    for (int i = 0; i < rule.keepWaiting; ++i) output_.send(Stream::Printer, npa::kKeepWaiting);
    break;
  }
  output_.send(Stream::Printer, reply);
}



std::string DeviceCore::deviceIdText() const {
  std::string text = settings_.identity.deviceId;
  if (text.empty()) {
    // Used only when no id text is configured; the CMD list depends on the printer's generation.
    text = settings_.printer == Generation::Bpd
               ? "MFG:SIMULATED;CMD:BPD,RASTER1;MDL:" + settings_.identity.model + ";CLS:PRINTER;"
               : "MFG:SIMULATED;CMD:CPDNPA00,RASTER1,RASTER2;MDL:" + settings_.identity.model + ";CLS:PRINTER;";
  }
  return text;
}

Bytes DeviceCore::deviceId() const {
  const std::string text = deviceIdText();
  Bytes id;
  id.reserve(text.size() + 2);
  if (settings_.identity.deviceIdLengthPrefix) {
    // The length includes its own two bytes and goes high byte first: a text of 300 bytes gives
    // 302, sent as 01 2E.
    const std::size_t length = text.size() + 2;
    id.push_back(static_cast<std::uint8_t>(length >> 8));
    id.push_back(static_cast<std::uint8_t>(length));
  }
  for (char c : text) id.push_back(static_cast<std::uint8_t>(c));
  return id;
}


void DeviceCore::escWrite(const Bytes& bytes) {
  // Requests are taken from the joined stream, so one that is split over two writes is still
  // found.
  escStream_.insert(escStream_.end(), bytes.begin(), bytes.end());
  for (const auto& request : esc::takeRequests(escStream_)) {
    const Bytes& r = request.bytes;
    escRequests_.push_back(r);
    bool replaced = false;
    for (const auto& [prefix, reply] : escReplies_) {
      if (!startsWith(r, prefix)) continue;
      // An empty scripted reply means silence. Either way the request goes no further, so a
      // scripted answer to a scan lock, for example, does not take the lock.
      if (!reply.empty()) output_.send(Stream::Scan, reply);
      replaced = true;
      break;
    }
    // Requests that touch the scanner's state are tried first; those it does not take are answered
    // by their kind.
    if (replaced || onScannerRequest(r)) continue;
    switch (esc::classify(r)) {
      case esc::Kind::Status: output_.send(Stream::Scan, esc::status(0)); break;
      case esc::Kind::ScanGo: {
        ++counters_["scanJobs"];
        // Pages in the feeder win over the glass, and the glass over the scripted image.
        if (!feeder_.empty()) {
          startFeederScan();
          break;
        }
        if (glass_) {
          startFlatbedScan();
          break;
        }
        // Keeps the packet size between 1 and 65535; with 0 the position would never advance.
        const std::size_t step = std::min<std::size_t>(std::max<std::size_t>(cpdPacketSize_, 1), 65535);
        // The image as it is now, its packets and then the closing status.
        output_.sendEach(Stream::Scan, [image = cpdImage_, step, status = cpdFinalStatus_, at = std::size_t{0},
                                        ended = false](Bytes& packet) mutable {
          if (ended) return false;
          // An image of 40000 bytes at a step of 16384 gives packets of 16384, 16384 and 7232
          // bytes, then the status; the call after that returns false and ends the sending.
          if (at < image->size()) {
            const std::size_t n = std::min(step, image->size() - at);
            packet = esc::scanData(image->data() + at, n);
            at += n;
            return true;
          }
          packet = esc::status(status);
          ended = true;
          return true;
        });
        break;
      }
      case esc::Kind::ScanAbort:
        // Scan data not yet read is thrown away; the status says the scan ended.
        output_.discard(Stream::Scan, [](const Bytes& t) {
          // Only packets with one of these two beginnings are removed; other answers stay queued.
          return startsWith(t, {0x1B, 0x73, 0x64}) || startsWith(t, {0x1B, 0x53, 0x53});
        });
        // Sent after the discard, so it cannot be among the packets removed.
        output_.send(Stream::Scan, esc::status(0));
        break;
      case esc::Kind::Version: output_.send(Stream::Scan, esc::version("SIMSCAN 1.0")); break;
      case esc::Kind::StatusGet:
      case esc::Kind::SameHeader:
      case esc::Kind::Fax: {
        // Repeats the first four bytes of the request and fills up with zeros to eight.
        Bytes answer(r.begin(), r.begin() + 4);
        answer.resize(8, 0);
        output_.send(Stream::Scan, answer);
        break;
      }
      case esc::Kind::CopyData: output_.send(Stream::Scan, esc::copyData({0, 0, 0, 0})); break;
      case esc::Kind::DeviceParameters: output_.send(Stream::Scan, esc::deviceParameters({0, 0})); break;
      case esc::Kind::NetworkScan: output_.send(Stream::Scan, esc::networkScanStatus()); break;
      // Stays in the record but gets no answer.
      case esc::Kind::Unknown: break;
    }
  }
}


// Handles settings and the requests that read or change the scanner's state. True means that the
// answer has been sent; false lets escWrite answer by kind. Accepted settings stay in
// scanSettings_ for the scans that follow.
bool DeviceCore::onScannerRequest(const Bytes& r) {
  const auto startsWithBytes = [&](std::initializer_list<std::uint8_t> prefix) {
    return r.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), r.begin());
  };
  switch (applyEscSetting(r, scanSettings_)) {
    case SettingResult::Taken: output_.send(Stream::Scan, esc::status(kStatusReady)); return true;
    case SettingResult::Refused: output_.send(Stream::Scan, esc::status(kStatusBadParameter)); return true;
    case SettingResult::NotASetting: break;
  }
  if (startsWithBytes({0x1B, 0x44, 0x53, 0x4C})) {  // scan lock
    // Attention outranks busy. A lock already held counts as busy, so a second lock request is
    // refused until an unlock or a reset.
    std::uint8_t status = kStatusReady;
    if (condition_.attention) status = kStatusAttention;
    else if (condition_.busy || scanLocked_) status = kStatusBusy;
    if (status == kStatusReady) scanLocked_ = true;
    ++counters_[status == kStatusReady ? "scanLocks" : "refusedLocks"];
    output_.send(Stream::Scan, esc::status(status));
    return true;
  }
  if (startsWithBytes({0x1B, 0x44, 0x53, 0x55})) {  // scan unlock
    // Unlocking succeeds whether or not the lock was held.
    scanLocked_ = false;
    ++counters_["scanUnlocks"];
    output_.send(Stream::Scan, esc::status(kStatusReady));
    return true;
  }
  if (startsWithBytes({0x1B, 0x53, 0x4B, 0x00})) {  // status: bits and warm-up seconds
    const bool feederLoaded = condition_.feederLoaded || !feeder_.empty();
    // Both numbers go low byte first. A loaded feeder and 300 seconds of warm-up give bits 0x88
    // and the answer 1B 53 4B 00 88 00 2C 01.
    const std::uint16_t bits = static_cast<std::uint16_t>((feederLoaded ? 0x80 : 0) |
                                                          (condition_.warmUpSeconds ? 0x08 : 0));
    output_.send(Stream::Scan, {0x1B, 0x53, 0x4B, 0x00, static_cast<std::uint8_t>(bits),
                                static_cast<std::uint8_t>(bits >> 8),
                                static_cast<std::uint8_t>(condition_.warmUpSeconds),
                                static_cast<std::uint8_t>(condition_.warmUpSeconds >> 8)});
    return true;
  }
  // The parameter's number is in bytes 4 and 5, low byte first. A request under eight bytes gives
  // 0 instead of reading past its end.
  const std::uint16_t parameter = r.size() >= 8 ? static_cast<std::uint16_t>(r[4] | (r[5] << 8)) : 0;
  if (startsWithBytes({0x1B, 0x44, 0x50, 0x47}) && parameter == kParameterCodePage) {
    output_.send(Stream::Scan, esc::deviceParameters({static_cast<std::uint8_t>(condition_.codePage),
                                                      static_cast<std::uint8_t>(condition_.codePage >> 8)}));
    return true;
  }
  if (startsWithBytes({0x1B, 0x44, 0x50, 0x53}) && parameter == kParameterAppList) {
    // The payload: the code page (two bytes) and the list.
    AppList list;
    // A shorter request is still recorded and counted, without a list, but is answered with the
    // bad-parameter status.
    if (r.size() >= 10) {
      list.codePage = static_cast<std::uint16_t>(r[8] | (r[9] << 8));
      list.list.assign(r.begin() + 10, r.end());
    }
    appLists_.push_back(std::move(list));
    ++counters_["appLists"];
    output_.send(Stream::Scan, esc::status(r.size() >= 10 ? kStatusReady : kStatusBadParameter));
    return true;
  }
  if (startsWithBytes({0x1B, 0x44, 0x48, 0x52}) && r[4] == kNetworkScanEndSession) {
    ++counters_["sessionEnds"];
    output_.send(Stream::Scan, esc::networkScanStatus());
    return true;
  }
  return false;
}

// The glass at the settings of the moment, as the host takes it, then the
// closing status; settings that do not make a scan end it at once.
void DeviceCore::startFlatbedScan() {
  if (!scanSettings_.valid()) {
    output_.send(Stream::Scan, esc::status(kStatusBadParameter));
    return;
  }
  // Recorded only once the settings have passed, so refused scans are not among the flatbed scans.
  flatbedScans_.push_back(scanSettings_);
  ++counters_["flatbedScans"];
  streamScan(std::make_shared<FlatbedScan>(glass_, scanSettings_));
}

// The feeder's next page, which passes through whatever becomes of the
// scan; a window the page cannot give leaves it in the feeder.
void DeviceCore::startFeederScan() {
  // The window is checked against the length of this page. The feeder must not be empty here,
  // which escWrite has tested.
  if (!scanSettings_.valid(feeder_.front()->lengthMils())) {
    output_.send(Stream::Scan, esc::status(kStatusBadParameter));
    return;
  }
  // Taken out before pop_front destroys the feeder's own pointer to the page.
  std::shared_ptr<const Glass> page = std::move(feeder_.front());
  feeder_.pop_front();
  feederScans_.push_back(scanSettings_);
  ++counters_["feederScans"];
  streamScan(std::make_shared<FlatbedScan>(std::move(page), scanSettings_));
}

// Makes packets one by one as output_ asks for them. When next has no more data, one closing
// status goes out, and ended makes the following call stop.
void DeviceCore::streamScan(std::shared_ptr<FlatbedScan> scan) {
  const std::size_t step = std::min<std::size_t>(std::max<std::size_t>(cpdPacketSize_, 1), 65535);
  output_.sendEach(Stream::Scan, [scan = std::move(scan), step, status = cpdFinalStatus_,
                                  ended = false](Bytes& packet) mutable {
    if (ended) return false;
    Bytes data;
    if (scan->next(data, step)) {
      packet = esc::scanData(data);
      return true;
    }
    packet = esc::status(status);
    ended = true;
    return true;
  });
}

void DeviceCore::loadFeeder(std::vector<std::shared_ptr<const Glass>> pages) {
  // New pages go behind those already waiting. Null pages are left out, because startFeederScan
  // uses the front page without a test.
  for (auto& page : pages)
    if (page) feeder_.push_back(std::move(page));
}

void DeviceCore::objectStoreWrite(const Bytes& bytes) {
  // Joined to what an earlier write left, so a message cut in two is handled when its rest
  // arrives.
  objectStoreStream_.insert(objectStoreStream_.end(), bytes.begin(), bytes.end());
  std::vector<std::string> messages;
  objectstore::takeMessages(objectStoreStream_, messages);  // garbage empties the stream
  for (const auto& xml : messages) onObjectStoreRequest(xml);
}

void DeviceCore::onObjectStoreRequest(const std::string& xml) {
  // Recorded before parsing, so text that cannot be parsed is on record although it gets no
  // answer.
  objectStoreRequests_.push_back(xml);
  objectstore::Request request;
  if (!objectstore::parseRequest(xml, request)) return;
  const auto send = [&](const std::string& text) {
    output_.send(Stream::Control, objectstore::frame(objectstore::PacketType::Message, bytesOf(text)));
  };
  const auto observerOf = [&](const std::string& object, const std::string& event) -> const std::string* {
    const auto found = observers_.find(object + "/" + event);
    return found == observers_.end() ? nullptr : &found->second;
  };
  const long id = request.requestId;
  const std::string object = request.args["objName"];
  if (request.verb == "addObserver") {
    // Each object and event pair, such as "system/systemUpdate", has one observer; adding another
    // replaces it.
    observers_[object + "/" + request.args["event"]] = request.args["observer"];
    send(objectstore::response(id, 0));
    return;
  }
  if (request.verb == "removeObserver") {
    // Removing an observer that was never added is answered with 0 too.
    observers_.erase(object + "/" + request.args["event"]);
    send(objectstore::response(id, 0));
    return;
  }
  if (request.verb != "callMethod") {
    send(objectstore::exception(id, "unsupported request"));
    return;
  }
  const std::string method = request.args["method"];
  // Checked before the object is looked at, so a listed method fails on every object.
  if (std::find(failedMethods_.begin(), failedMethods_.end(), method) != failedMethods_.end()) {
    send(objectstore::exception(id, "failed"));
    return;
  }
  const std::string* systemObserver = observerOf("system", "systemUpdate");
  if (object == "system" && method == "enterHostUSBSendMode") {
    // Refuse answers -1 and sends no event. Enter and Fail both answer 0 and differ only in the
    // event, which needs an observer of "systemUpdate". Any other mode answers 0 and sends no
    // event.
    send(objectstore::response(id, hostMode_ == HostMode::Refuse ? -1 : 0));
    if (systemObserver && (hostMode_ == HostMode::Enter || hostMode_ == HostMode::Fail))
      send(objectstore::systemEvent(*systemObserver,
                                    hostMode_ == HostMode::Enter ? "Enter HostSend OK" : "Enter HostSend Fail"));
  } else if (object == "system" && method == "exitHostUSBSendMode") {
    send(objectstore::response(id, 0));
    if (systemObserver) send(objectstore::systemEvent(*systemObserver, "HostSend Exited"));
  } else if (object == "jobFactory" && method == "create") {
    // A new job replaces the old one, whose name then leads to the exception at the end. The
    // number runs on, so after ScanJob4 comes ScanJob5.
    bpdJob_ = {};
    bpdJob_.name = "ScanJob" + std::to_string(++jobNumber_);
    // Settings that cannot be read are not reported here; the result is kept and makes a later
    // start from the glass fail.
    bpdJob_.settingsTaken = scanSettingsFromTree(xml, bpdJob_.settings);
    send(objectstore::responseText(id, bpdJob_.name));
  } else if (!bpdJob_.name.empty() && object == bpdJob_.name && method == "start") {
    // A Bpd page is made whole before it is sent: the device takes no page
    // past its memory.
    if (glass_ && !(bpdJob_.settingsTaken && bpdJob_.settings.valid() &&
                    bpdJob_.settings.imageBytes() <= kMaxBpdFlatbedPage)) {
      // Refused before the job counts as running. Without a glass the scripted pages are sent and
      // the settings are not checked.
      send(objectstore::response(id, -1));
      return;
    }
    send(objectstore::response(id, 0));
    ++counters_["scanJobs"];
    bpdJob_.running = true;
    bpdJob_.page = 0;
    if (glass_) {
      flatbedScans_.push_back(bpdJob_.settings);
      ++counters_["flatbedScans"];
      // The only page of its job, so runBpdJobStep ends the job after it without waiting for
      // "done".
      bpdJob_.pages = {{"Flatbed", FlatbedScan(glass_, bpdJob_.settings).all()}};
    } else {
      bpdJob_.pages = bpdPages_;
    }
    if (const auto* observer = observerOf(bpdJob_.name, "stateChanged"))
      send(objectstore::jobEvent(*observer, bpdJob_.name, "stateChanged", "Warming", "ScanJob"));
    output_.send(Stream::Data, objectstore::frame(objectstore::PacketType::JobStart, {}));
    runBpdJobStep();
  } else if (!bpdJob_.name.empty() && object == bpdJob_.name && method == "cancel") {
    send(objectstore::response(id, 0));
    if (bpdJob_.running) {
      // The discard takes everything queued on the data stream, so the JobEnd has to be sent after
      // it.
      output_.discard(Stream::Data, [](const Bytes&) { return true; });
      output_.send(Stream::Data, objectstore::frame(objectstore::PacketType::JobEnd, {}));
      bpdJob_.running = false;
      if (const auto* observer = observerOf(bpdJob_.name, "stateChanged"))
        send(objectstore::jobEvent(*observer, bpdJob_.name, "stateChanged", "Complete", "ScanJob"));
    }
  } else if (!bpdJob_.name.empty() && object == bpdJob_.name + ".scanJob" && method == "done") {
    send(objectstore::response(id, 0));
    // A "done" that nothing waits for is only answered, so a repeated one does not move the job
    // on.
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
void DeviceCore::runBpdJobStep() {
  const auto event = [&](const std::string& name, const std::string& value) {
    const auto found = observers_.find(bpdJob_.name + "/" + name);
    if (found == observers_.end()) return;
    output_.send(Stream::Control, objectstore::frame(objectstore::PacketType::Message,
                                            bytesOf(objectstore::jobEvent(found->second, bpdJob_.name, name, value, "ScanJob"))));
  };
  // With two "Flatbed" pages, the first call sends page one and stops; the call after "done" sends
  // page two and goes on to the end of the job. Pages of another source follow each other without
  // a stop.
  while (bpdJob_.running && !bpdJob_.waitingForDone && bpdJob_.page < bpdJob_.pages.size()) {
    // The index moves on here, so the test after PageEnd asks whether another page follows.
    const ScanPage& page = bpdJob_.pages[bpdJob_.page++];
    event("pageScanned", page.source);
    output_.send(Stream::Data, objectstore::frame(objectstore::PacketType::PageStart, {}));
    // Keeps the size between 1 and 0x17FFF, as 0 would loop for ever. At 32768, a page of 70000
    // bytes goes out as 32768, 32768 and 4464.
    const std::size_t step = std::min<std::size_t>(std::max<std::size_t>(bpdPacketSize_, 1), 0x17FFF);
    for (std::size_t at = 0; at < page.image.size(); at += step) {
      const std::size_t n = std::min(step, page.image.size() - at);
      output_.send(Stream::Data, objectstore::frame(objectstore::PacketType::ScanData,
                                           Bytes(page.image.begin() + static_cast<std::ptrdiff_t>(at),
                                                 page.image.begin() + static_cast<std::ptrdiff_t>(at + n))));
    }
    output_.send(Stream::Data, objectstore::frame(objectstore::PacketType::PageEnd, {}));
    if (page.source == "Flatbed" && bpdJob_.page < bpdJob_.pages.size()) {
      bpdJob_.waitingForDone = true;
      event("stateChanged", "Wait Next Original");
    }
  }
  // A job without pages comes here at once, so its JobStart is followed directly by JobEnd.
  if (bpdJob_.running && !bpdJob_.waitingForDone) {
    output_.send(Stream::Data, objectstore::frame(objectstore::PacketType::JobEnd, {}));
    bpdJob_.running = false;
    event("stateChanged", "Complete");
  }
}


// ============================================================== settings

void DeviceCore::reset() {
  // Drops the lock, half-received input and the current job. Scan settings, observers, scripts and
  // records stay.
  scanLocked_ = false;
  escStream_.clear();
  objectStoreStream_.clear();
  bpdJob_ = {};
}

void DeviceCore::setCpdScan(const Bytes& image, std::size_t packetSize, std::uint8_t finalStatus) {
  // A new object instead of a change to the old one, so a scan already being sent keeps the image
  // it started with.
  cpdImage_ = std::make_shared<const Bytes>(image);
  cpdPacketSize_ = packetSize;
  cpdFinalStatus_ = finalStatus;
}

void DeviceCore::setEscReply(const Bytes& prefix, const Bytes& reply) {
  // A known prefix gets its new answer in its old place. Since escWrite takes the first match, 1B
  // 53 entered before 1B 53 4B hides the longer one.
  for (auto& [known, answer] : escReplies_)
    if (known == prefix) {
      answer = reply;
      return;
    }
  escReplies_.emplace_back(prefix, reply);
}

void DeviceCore::setBpdJob(const std::vector<ScanPage>& pages, std::size_t packetSize) {
  bpdPages_ = pages;
  bpdPacketSize_ = packetSize;
}

std::size_t DeviceCore::count(const std::string& name) const {
  // Looks the name up without creating it; a name never counted gives 0.
  const auto found = counters_.find(name);
  return found == counters_.end() ? 0 : found->second;
}

void DeviceCore::clearRecords() {
  // Empties the records and counters only. Scripts stay, and nextJobId_ and jobNumber_ run on, so
  // the next job does not take an earlier one's name.
  printData_.clear();
  npaRequests_.clear();
  escRequests_.clear();
  objectStoreRequests_.clear();
  flatbedScans_.clear();
  feederScans_.clear();
  appLists_.clear();
  counters_.clear();
}

}  // namespace sim
