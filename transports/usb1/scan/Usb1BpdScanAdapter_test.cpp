// The Bpd scan adapter and its end points: the packet reader over a pipe
// whose transfers are cut anywhere, and the adapter against the simulated
// scanner (requests, replies, events, scan data, refusals, losing the
// scanner and finding it again, also after a reopen).
#include "transports/usb1/scan/Usb1BpdScanAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "service/model/frame/Visitor.h"
#include "transports/usb1/scan/Usb1BpdScanAdapterClosed.h"
#include "transports/usb1/scan/Usb1BpdScanAdapterOpen.h"
#include "transports/usb1/scan/Usb1BpdScanControlReadEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanControlWriteEndPoint.h"
#include "transports/usb1/scan/Usb1BpdScanDataReadEndPoint.h"
#include "transports/usb1/testing/BpdScanTesting.h"

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

sim::Bytes packet(unsigned char type, const sim::Bytes& payload) {
  const auto size = static_cast<DWORD>(payload.size());
  sim::Bytes bytes = {type, 0, 0, 0, static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                      static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)};
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

sim::Bytes textBytes(const std::string& text) { return sim::Bytes(text.begin(), text.end()); }

// A data pipe whose transfers the test scripts: each read takes at most
// `chunk` bytes of the stream (0-byte transfers where the script says so);
// with the stream used up a read waits for more or for the abort. With
// `keepTransfers`, each feed is one transfer of the device and a read takes
// no more than what is left of it, as the device's pipe gives it.
class ScriptedPipe : public Usb1BpdScanDataReadEndPoint {
 public:
  ScriptedPipe() : Usb1BpdScanDataReadEndPoint(UsbDevice()) {}

  DWORD open() override { return 0; }
  DWORD close() override { return 0; }
  DWORD abort() override {
    std::lock_guard guard(lock);
    aborted = true;
    changed.notify_all();
    return 0;
  }
  DWORD read(unsigned char* buffer, DWORD size, DWORD& count) override {
    count = 0;
    std::unique_lock guard(lock);
    if (emptyReads > 0) {
      --emptyReads;
      return 0;
    }
    changed.wait(guard, [this] { return aborted || !stream.empty() || failWhenDry != 0; });
    if (aborted) {
      aborted = false;
      return ERROR_CANCELLED;
    }
    if (stream.empty()) return failWhenDry;
    DWORD n = std::min<DWORD>({size, chunk, static_cast<DWORD>(stream.size())});
    if (keepTransfers) n = std::min<DWORD>(n, static_cast<DWORD>(transferSizes.front()));
    std::copy(stream.begin(), stream.begin() + n, buffer);
    stream.erase(stream.begin(), stream.begin() + n);
    for (DWORD left = n; left > 0;) {
      const std::size_t taken = std::min<std::size_t>(left, transferSizes.front());
      transferSizes.front() -= taken;
      left -= static_cast<DWORD>(taken);
      if (transferSizes.front() == 0) transferSizes.pop_front();
    }
    count = n;
    ++reads;
    return 0;
  }

  // Forgets an abort that no read took (the reader had already stopped).
  void clearAbort() {
    std::lock_guard guard(lock);
    aborted = false;
  }

  void feed(const sim::Bytes& bytes) {
    std::lock_guard guard(lock);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
    if (!bytes.empty()) transferSizes.push_back(bytes.size());
    changed.notify_all();
  }

  std::mutex lock;
  std::condition_variable changed;
  std::deque<unsigned char> stream;
  std::deque<std::size_t> transferSizes;
  bool keepTransfers = false;
  bool aborted = false;
  DWORD chunk = 3;
  int emptyReads = 0;
  // Once the stream is used up, reads fail with this code (0: they wait).
  DWORD failWhenDry = 0;
  int reads = 0;
};

TEST(Usb1BpdScanReadEndPointTest, ReadCompleteGathersPiecesAndStopsOnAPipeThatSendsNothing) {
  ScriptedPipe pipe;
  pipe.feed({1, 2, 3, 4, 5, 6, 7, 8});
  pipe.chunk = 3;
  unsigned char buffer[8] = {};
  DWORD count = 0;
  EXPECT_EQ(pipe.readComplete(buffer, 8, count), 0);
  EXPECT_EQ(count, 8u);
  EXPECT_EQ(pipe.reads, 3);
  EXPECT_EQ(buffer[7], 8);

  pipe.feed({9, 10});
  pipe.emptyReads = 1000;
  EXPECT_EQ(pipe.readComplete(buffer, 8, count), Usb1BpdScanReadEndPoint::kNoProgressError);
  EXPECT_EQ(pipe.emptyReads, 1000 - Usb1BpdScanReadEndPoint::kMaxEmptyReads);

  // A few empty transfers in between are no failure.
  pipe.emptyReads = 2;
  EXPECT_EQ(pipe.readComplete(buffer, 2, count), 0);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(pipe.readComplete(buffer, 0, count), 0);
  EXPECT_EQ(count, 0u);
}

class Usb1BpdScanReaderTest : public BpdScanFixture {
 protected:
  void SetUp() override {
    BpdScanFixture::SetUp();
    adapter = std::make_unique<Usb1BpdScanAdapter>(UsbDevice());
    adapter->setPeer(0, &upper);
    adapter->setPauses(0, 10, 0);
    auto owned = std::make_unique<ScriptedPipe>();
    pipe = owned.get();
    adapter->setReadEndpoint(std::move(owned));
  }
  void TearDown() override {
    adapter->stopReading();
    adapter.reset();
    BpdScanFixture::TearDown();
  }

  RecordingScanner upper;
  std::unique_ptr<Usb1BpdScanAdapter> adapter;
  ScriptedPipe* pipe = nullptr;
};

TEST_F(Usb1BpdScanReaderTest, PacketsCutAnywhereComeUpWhole) {
  const sim::Bytes image = imagePattern(70000, 3);
  const std::vector<sim::Bytes> packets = {packet(0xAA, {}), packet(0xBB, {}), packet(0xDD, image),
                                           packet(0xCC, textBytes("<response requestID=\"1\"/>")), packet(0xEE, {}),
                                           packet(0xFF, {})};
  for (DWORD chunk : {1u, 5u, 7u, 4096u}) {
    upper.clear();
    pipe->chunk = chunk;
    for (const auto& p : packets) pipe->feed(p);
    if (!adapter->isReading()) adapter->startReading();
    ASSERT_TRUE(upper.waitFor([&](const std::vector<Arrival>& all) { return all.size() >= packets.size(); }))
        << chunk;
    const auto up = upper.arrivals();
    ASSERT_EQ(up.size(), packets.size());
    for (std::size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(up[i].bytes, packets[i]) << chunk << " " << i;
  }
}

TEST_F(Usb1BpdScanReaderTest, BadHeadersAreDroppedAndReadingGoesOn) {
  pipe->chunk = 8;
  pipe->feed({0x11, 0, 0, 0, 0, 0, 0, 0});           // no packet type
  pipe->feed({0xCC, 0, 1, 0, 0, 0, 0, 0});           // reserved byte set
  pipe->feed({0xDD, 0, 0, 0, 0, 0x01, 0x80, 0x00});  // longer than any packet
  pipe->feed({0xDD, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
  const sim::Bytes good = packet(0xCC, textBytes("after the garbage"));
  pipe->feed(good);
  adapter->startReading();
  ASSERT_TRUE(upper.waitFor([](const std::vector<Arrival>& all) { return !all.empty(); }));
  const auto up = upper.arrivals();
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].bytes, good);
}

// A reader of another process that died between a header and its payload
// leaves the rest of that packet in the pipe. The next reader meets it
// first: it drops the rest of that transfer and takes up every packet the
// device sends after it, also when the rest ends at a header's size and the
// next transfer is read to drop it.
TEST_F(Usb1BpdScanReaderTest, APipeEnteredInsideAPacketTakesUpThePacketsOfTheNextTransfers) {
  const sim::Bytes message = packet(0xCC, textBytes(std::string(409, 'x') + "<event>Complete</event>"));
  const sim::Bytes data = packet(0xDD, imagePattern(32768, 4));
  const auto rest = [](const sim::Bytes& bytes, std::size_t from) {
    return sim::Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
  };
  struct Case {
    const char* name;
    sim::Bytes rest;
  };
  const Case cases[] = {
      {"a message after its header", rest(message, 8)},
      {"a message in its payload", rest(message, 8 + 101)},
      {"image data after its header", rest(data, 8)},
      {"the last eight bytes of a message", rest(message, message.size() - 8)},
      {"the last sixteen bytes of a message", rest(message, message.size() - 16)},
  };
  const std::vector<sim::Bytes> after = {packet(0xCC, textBytes("<response requestID=\"7\"/>")), packet(0xAA, {}),
                                         packet(0xBB, {}), packet(0xDD, imagePattern(5000, 5)), packet(0xFF, {})};
  pipe->keepTransfers = true;
  pipe->chunk = 200000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter->stopReading();
    pipe->clearAbort();
    upper.clear();
    pipe->feed(c.rest);
    for (const auto& p : after) pipe->feed(p);
    adapter->startReading();
    ASSERT_TRUE(upper.waitFor([&](const std::vector<Arrival>& all) { return all.size() >= after.size(); }));
    std::vector<sim::Bytes> up;
    for (const Arrival& arrival : upper.arrivals()) up.push_back(arrival.bytes);
    EXPECT_EQ(up, after);
  }
}

TEST_F(Usb1BpdScanReaderTest, WhatArrivedOfADataPacketCutShortGoesUpBeforeTheFailure) {
  const sim::Bytes whole = packet(0xDD, imagePattern(5000, 1));
  const sim::Bytes image = imagePattern(9000, 2);
  const sim::Bytes cutData = packet(0xDD, image);
  const sim::Bytes cutMessage = packet(0xCC, textBytes("<response requestID=\"2\"/>"));
  const auto head = [](const sim::Bytes& bytes, std::size_t n) {
    return sim::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
  };
  struct Case {
    const char* name;
    sim::Bytes cut;
    // What goes up between the whole packet and the failure.
    std::vector<sim::Bytes> up;
  };
  const Case cases[] = {
      {"data cut in the payload", head(cutData, 8 + 4321),
       {packet(0xDD, sim::Bytes(image.begin(), image.begin() + 4321))}},
      {"data cut one byte into the payload", head(cutData, 9), {packet(0xDD, {image[0]})}},
      {"data cut after the header", head(cutData, 8), {}},
      {"data cut in the header", head(cutData, 5), {}},
      {"a message cut short", head(cutMessage, 12), {}},
  };
  pipe->chunk = 1000;
  pipe->failWhenDry = ERROR_GEN_FAILURE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adapter->stopReading();
    pipe->clearAbort();
    upper.clear();
    pipe->feed(whole);
    pipe->feed(c.cut);
    adapter->startReading();
    ASSERT_TRUE(upper.waitFor([](const std::vector<Arrival>& all) {
      return std::any_of(all.begin(), all.end(), [](const Arrival& a) { return a.errorCode != 0; });
    }));
    const auto up = upper.arrivals();
    std::vector<sim::Bytes> beforeFailure;
    for (std::size_t i = 1; i < up.size() && up[i].errorCode == 0; ++i) beforeFailure.push_back(up[i].bytes);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up[0].bytes, whole);
    EXPECT_EQ(beforeFailure, c.up);
  }
}

TEST_F(Usb1BpdScanReaderTest, AReaderWithoutItsPipeEndsAtOnceAndStopJoinsTheOther) {
  // The control pipe was never given: its thread ends by itself; the data
  // thread waits in a read until the stop aborts it.
  adapter->startReading();
  EXPECT_TRUE(adapter->isReading());
  adapter->stopReading();
  EXPECT_FALSE(adapter->isReading());
}

class Usb1BpdScanAdapterTest : public BpdScanFixture {
 protected:
  void SetUp() override {
    BpdScanFixture::SetUp();
    record = scannerRecord();
    ASSERT_NE(record.getHandle(), 0);
    adapter = std::make_unique<Usb1BpdScanAdapter>(record);
    adapter->setPeer(0, &upper);
    adapter->setPauses(0, 20, 0);
  }
  void TearDown() override {
    adapter.reset();
    BpdScanFixture::TearDown();
  }

  void write(const std::string& text, DWORD expectedError = ERROR_SUCCESS) {
    Data framed(packet(0xCC, textBytes(text)).data(), static_cast<int>(text.size() + 8));
    adapter->doWrite(framed);
    EXPECT_EQ(framed.getErrorCode(), expectedError);
    if (expectedError == 0) {
      EXPECT_EQ(framed.getTransferred(), framed.size());
    }
  }

  bool replyArrived(int requestId) {
    return upper.waitForText("requestID=\"" + std::to_string(requestId) + "\"");
  }

  UsbDevice record;
  RecordingScanner upper;
  std::unique_ptr<Usb1BpdScanAdapter> adapter;
};

TEST_F(Usb1BpdScanAdapterTest, TheRecordNamesThePipesAsTheScannerGivesThem) {
  Usb1BpdScanControlWriteEndPoint writer(record);
  Usb1BpdScanControlReadEndPoint control(record);
  Usb1BpdScanDataReadEndPoint data(record);
  const std::string path = device->path(sim::InterfaceKind::Scanner);
  EXPECT_EQ(writer.getPath(), path + "\\0");
  EXPECT_EQ(control.getPath(), path + "\\1");
  EXPECT_EQ(data.getPath(), path);
  // The record lists the same suffixes for its pipes.
  std::vector<std::string> suffixes;
  for (const UsbEndpoint& endpoint : record.getEndpoints()) suffixes.push_back(endpoint.getDevicePathSuffix());
  EXPECT_NE(std::find(suffixes.begin(), suffixes.end(), "\\0"), suffixes.end());
  EXPECT_NE(std::find(suffixes.begin(), suffixes.end(), "\\1"), suffixes.end());
}

TEST_F(Usb1BpdScanAdapterTest, RequestsGoOutAndRepliesEventsAndScanDataComeUp) {
  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1BpdScanAdapterOpen::getInstance());
  write(addObserver(1, "Observer_System", "system", "systemUpdate"));
  ASSERT_TRUE(replyArrived(1));
  write(callMethod(2, "system", "enterHostUSBSendMode"));
  ASSERT_TRUE(upper.waitForText("Enter HostSend OK"));
  // Replies and events come as whole CC packets.
  for (const Arrival& arrival : upper.arrivals()) {
    ASSERT_GE(arrival.bytes.size(), 8u);
    EXPECT_EQ(arrival.bytes[0], 0xCC);
    EXPECT_EQ(arrival.errorCode, 0);
  }
  ASSERT_EQ(device->objectStoreRequests().size(), 2u);

  device->setBpdJob({{"ADF", imagePattern(5000, 1)}}, 1024);
  write(callMethod(3, "jobFactory", "create"));
  ASSERT_TRUE(upper.waitForText("ScanJob1"));
  write(callMethod(4, "ScanJob1", "start"));
  ASSERT_TRUE(upper.waitFor([](const std::vector<Arrival>& all) {
    return std::any_of(all.begin(), all.end(), [](const Arrival& a) { return !a.bytes.empty() && a.bytes[0] == 0xFF; });
  }));
  sim::Bytes image;
  for (const Arrival& arrival : upper.arrivals())
    if (arrival.bytes[0] == 0xDD) image.insert(image.end(), arrival.bytes.begin() + 8, arrival.bytes.end());
  EXPECT_EQ(image, imagePattern(5000, 1));
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_EQ(&adapter->getState(), &Usb1BpdScanAdapterClosed::getInstance());
  EXPECT_FALSE(adapter->isReading());
}

TEST_F(Usb1BpdScanAdapterTest, RefusalsOfEachState) {
  Data empty;
  empty.setTransferred(9);
  adapter->doWrite(empty);
  EXPECT_EQ(empty.getTransferred(), 0);
  EXPECT_EQ(empty.getErrorCode(), 0);

  write("closed", ERROR_INVALID_FUNCTION);
  Data fromAbove(std::string("x"));
  adapter->doAccept(fromAbove);
  EXPECT_EQ(fromAbove.getErrorCode(), ERROR_INVALID_FUNCTION);
  MarkingVisitor visitor;
  adapter->doAccept(visitor);
  EXPECT_EQ(visitor.getErrorCode(), 0);
  EXPECT_EQ(adapter->doClose(), 0);

  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_EQ(adapter->doOpen(), 0);
  Data again(std::string("x"));
  adapter->doAccept(again);
  EXPECT_EQ(again.getErrorCode(), ERROR_INVALID_FUNCTION);
  adapter->setWriteEndpoint(nullptr);
  write("no pipe", ERROR_INTERNAL_ERROR);
  EXPECT_EQ(adapter->doClose(), 0);
}

TEST_F(Usb1BpdScanAdapterTest, OpenFailsWithThePipesCodeAndLeavesNothingOpen) {
  const struct {
    const char* endPoint;
    DWORD refuse;
  } cases[] = {{"\\0", ERROR_ACCESS_DENIED}, {"\\1", ERROR_SHARING_VIOLATION}, {"", ERROR_NOT_READY}};
  for (const auto& c : cases) {
    sim::Fault fault;
    fault.refuseOpen = c.refuse;
    device->setFault(sim::InterfaceKind::Scanner, c.endPoint, fault);
    EXPECT_EQ(adapter->doOpen(), c.refuse) << c.endPoint;
    EXPECT_EQ(&adapter->getState(), &Usb1BpdScanAdapterClosed::getInstance());
    EXPECT_EQ(adapter->getReadEndpoint(), nullptr);
    EXPECT_EQ(adapter->getControlReadEndpoint(), nullptr);
    EXPECT_FALSE(adapter->isReading());
    device->clearFaults();
  }
  EXPECT_EQ(adapter->doOpen(), 0);
}

TEST_F(Usb1BpdScanAdapterTest, AWriteTheDeviceTakesInPiecesGoesOutWhole) {
  ASSERT_EQ(adapter->doOpen(), 0);
  sim::Fault fault;
  fault.writeTakes = 7;
  device->setFault(sim::InterfaceKind::Scanner, "\\0", fault);
  write(callMethod(11, "system", "exitHostUSBSendMode"));
  ASSERT_TRUE(replyArrived(11));
  fault.writeTakes = 0;
  fault.writeError = ERROR_GEN_FAILURE;
  device->setFault(sim::InterfaceKind::Scanner, "\\0", fault);
  write(callMethod(12, "system", "exitHostUSBSendMode"), ERROR_GEN_FAILURE);
}

TEST_F(Usb1BpdScanAdapterTest, ALostScannerIsReportedAndTakenUpAgainAfterAReopen) {
  // Closed once before: the readers of the second open still recover.
  ASSERT_EQ(adapter->doOpen(), 0);
  ASSERT_EQ(adapter->doClose(), 0);
  ASSERT_EQ(adapter->doOpen(), 0);
  ASSERT_EQ(device->replug(true), 0u);
  // Both readers report the failure.
  ASSERT_TRUE(upper.waitFor([](const std::vector<Arrival>& all) {
    return std::count_if(all.begin(), all.end(), [](const Arrival& a) { return a.errorCode != 0; }) >= 2;
  }));
  for (const Arrival& arrival : upper.arrivals())
    if (arrival.errorCode != 0) {
      EXPECT_TRUE(arrival.bytes.empty());
    }
  // Found again under the new path: once the adapter took up the new
  // record a request goes out and its reply comes back. Until then each
  // write fails at once and the readers report each failed pass.
  bool answered = false;
  for (int id = 100; id < 300 && !answered; ++id) {
    const std::string text = callMethod(id, "system", "exitHostUSBSendMode");
    Data framed(packet(0xCC, textBytes(text)).data(), static_cast<int>(text.size() + 8));
    adapter->doWrite(framed);
    if (framed.getErrorCode() == 0) {
      answered = upper.waitForText("requestID=\"" + std::to_string(id) + "\"");
      break;
    }
    const std::size_t seen = upper.arrivals().size();
    upper.waitFor([seen](const std::vector<Arrival>& all) { return all.size() > seen; }, 2s);
  }
  EXPECT_EQ(adapter->getDeviceRecord().getDevicePath(), device->path(sim::InterfaceKind::Scanner));
  EXPECT_TRUE(answered);
  EXPECT_EQ(adapter->doClose(), 0);
}

TEST_F(Usb1BpdScanAdapterTest, CloseEndsARecoveryPauseAtOnce) {
  adapter->setPauses(0, 60000, 0);
  ASSERT_EQ(adapter->doOpen(), 0);
  device->unplug();
  ASSERT_TRUE(upper.waitFor([](const std::vector<Arrival>& all) {
    return std::count_if(all.begin(), all.end(), [](const Arrival& a) { return a.errorCode != 0; }) >= 2;
  }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
