// The Cpd scan adapter over a scripted still-image interface (a device peer
// of the devices layer whose bulk-in answers the test scripts: bytes, empty
// completions, nothing until cancelled): pipes missing from the record,
// the first of two bulk-in pipes, empty transfers (not handed up, not a lost
// device; endless ones end the reader), close with a read pending, and
// writes to the bulk-out pipe.
#include "transports/usb1/scan/Usb1CpdScanAdapter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/devices/devices.h"
#include "transports/usb1/scan/Usb1ConnectionLostVisitor.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;
using std::chrono::milliseconds;

// The scanner's side: reads of "\0" get the scripted answers in turn (an
// empty answer is an empty completion); without one a read waits. With
// `emptyForEver` every read is answered at once with nothing.
class ScriptedPipes : public platform::DevicePeerHandler {
 public:
  // Counts the read before choosing an answer, so waitForReads also sees a read that is then held.
  // The lock is shared with the test's thread, which fills the answers and inspects the writes.
  void onRead(platform::DevicePeerConnection& connection, std::uint32_t request, DWORD) override {
    std::lock_guard guard(mutex);
    ++reads;
    changed.notify_all();
    if (emptyForEver) {
      connection.completeRead(request, 0, nullptr, 0);
      return;
    }
    if (answers.empty()) return;  // held until the host cancels it
    const sim::Bytes answer = answers.front();
    answers.pop_front();
    connection.completeRead(request, 0, answer.data(), answer.size());
  }
  // Keeps the pipe's name beside the bytes, so a test can tell which pipe a packet went to as well
  // as what it held.
  void onWrite(platform::DevicePeerConnection& connection, std::uint32_t, std::vector<BYTE> bytes) override {
    std::lock_guard guard(mutex);
    writes.push_back({connection.endPoint(), sim::Bytes(bytes.begin(), bytes.end())});
    changed.notify_all();
  }
  // False means the bound ran out, so a missing write fails the test instead of hanging it.
  bool waitForWrites(std::size_t count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, [&] { return writes.size() >= count; });
  }
  bool waitForReads(int count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, [&] { return reads >= count; });
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<sim::Bytes> answers;
  bool emptyForEver = false;
  int reads = 0;
  std::vector<std::pair<std::string, sim::Bytes>> writes;
};

// Above the adapter: records packets and connection-lost visitors.
class UpperPeer : public RecordingPeer {
 public:
  using RecordingPeer::doAccept;
  // Runs on whichever thread reports the loss, hence the lock. The using-declaration above keeps
  // the base's other doAccept overloads visible, which this override would otherwise hide.
  void doAccept(Visitor& visitor) override {
    std::lock_guard guard(mutex);
    if (dynamic_cast<Usb1ConnectionLostVisitor*>(&visitor)) ++lost;
    changed.notify_all();
  }
  // The count is never reset, so a loss reported before the call satisfies the wait at once.
  bool waitForLost() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kBound, [&] { return lost > 0; });
  }
  int lostCount() {
    std::lock_guard guard(mutex);
    return lost;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  int lost = 0;
};

class Usb1CpdScanAdapterTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    pipes = std::make_shared<ScriptedPipes>();
    platform::DeviceInterfaceRecord interfaceRecord;
    interfaceRecord.interfaceClass = GUID_DEVINTERFACE_IMAGE;
    interfaceRecord.instanceId = "USB\\VID_0C5D&PID_2F71&MI_02\\ADAPTER1";
    // The two pipe names must match those in the default endpoints of build, or an open through
    // the record would not reach the scripted pipes.
    interfaceRecord.endPoints = {"", "\\0", "\\1"};
    ASSERT_EQ(node.publish(interfaceRecord, pipes), 0u);
  }
  // The adapter goes first, while its upper peer and the published interface still exist, because
  // its reader thread may be using both.
  void TearDown() override {
    adapter.reset();
    node.withdraw(true);
    PrintFixture::TearDown();
  }

  // The adapter gets its device path and pipes only as this attribute text. An empty endpoint list
  // gives a record with a path but no pipes.
  std::string transportString(std::vector<UsbEndpoint> endpoints) {
    UsbDevice record;
    record.setDevice("CpdScanner");
    record.setDevicePath(node.path());
    for (const UsbEndpoint& endpoint : endpoints) record.addEndpoint(endpoint);
    return record.getAttributes();
  }
  // Replaces and thereby destroys an earlier adapter. The upper peer is set before any open, since
  // the reader thread may hand up a packet or a loss as soon as it runs.
  void build(std::vector<UsbEndpoint> endpoints = {{UsbEndpoint::BULK_IN, 64, "\\0", 0x81},
                                                   {UsbEndpoint::BULK_OUT, 64, "\\1", 0x02}}) {
    adapter = std::make_unique<Usb1CpdScanAdapter>(transportString(std::move(endpoints)));
    adapter->setPeer(0, &upper);
  }

  platform::DeviceNode node;
  std::shared_ptr<ScriptedPipes> pipes;
  UpperPeer upper;
  std::unique_ptr<Usb1CpdScanAdapter> adapter;
};

// Open needs both pipes, while a write needs only bulk-out. In the last case the open therefore
// fails with ERROR_INVALID_HANDLE and the write still returns 0, because it opens its own pipe.
TEST_F(Usb1CpdScanAdapterTest, AMissingPipeFailsOpenAndWriteWith6) {
  struct Case {
    const char* name;
    std::vector<UsbEndpoint> endpoints;
    int writeError;
  };
  const Case cases[] = {
      {"no pipes", {}, ERROR_INVALID_HANDLE},
      {"no bulk out", {{UsbEndpoint::BULK_IN, 64, "\\0", 0x81}}, ERROR_INVALID_HANDLE},
      {"no bulk in", {{UsbEndpoint::BULK_OUT, 64, "\\1", 0x02}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.endpoints);
    EXPECT_EQ(adapter->doOpen(), ERROR_INVALID_HANDLE);
    Data data(8, 0x1B);
    adapter->doWrite(data);
    EXPECT_EQ(data.getErrorCode(), c.writeError);
    // Close has to return 0 even though the open before it failed and no reader was started.
    EXPECT_EQ(adapter->doClose(), 0);
  }
}

// The sizes differ so that the result shows which record was taken: 128 is the first bulk-in pipe,
// 512 would be the second. Nothing is opened, so the second pipe need not be published.
TEST_F(Usb1CpdScanAdapterTest, OnlyTheFirstBulkInPipeIsRead) {
  build({{UsbEndpoint::BULK_IN, 128, "\\0", 0x81},
         {UsbEndpoint::BULK_IN, 512, "\\2", 0x83},
         {UsbEndpoint::BULK_OUT, 64, "\\1", 0x02}});
  EXPECT_EQ(adapter->getReadSize(), 128);
  EXPECT_TRUE(adapter->hasBulkIn());
  EXPECT_TRUE(adapter->hasBulkOut());
}

TEST_F(Usb1CpdScanAdapterTest, EmptyTransfersAreNeitherHandedUpNorALostDevice) {
  const sim::Bytes status = {0x1B, 0x53, 0x53, 0x00, 0, 0, 0, 0};
  pipes->answers = {{}, {}, status, {}};
  build();
  ASSERT_EQ(adapter->doOpen(), 0);
  ASSERT_TRUE(upper.waitForPrefix(status));
  // Four answers are scripted, so a fifth read shows that the reader carried on after the empty
  // transfer that follows the status packet. That read finds the queue empty and stays pending
  // until the close.
  ASSERT_TRUE(pipes->waitForReads(5));
  EXPECT_EQ(upper.packets(), std::vector<sim::Bytes>{status});
  EXPECT_EQ(upper.lostCount(), 0);
  EXPECT_TRUE(adapter->isReading());
  EXPECT_EQ(adapter->doClose(), 0);
  EXPECT_FALSE(adapter->isReading());
}

// The loss is awaited first, as it marks the reader's decision to give up. By then at least
// kMaxEmptyReads, that is 64, reads must have been answered, and none of them may have come up as
// a packet.
TEST_F(Usb1CpdScanAdapterTest, APipeThatAnswersOnlyNothingEndsTheReader) {
  pipes->emptyForEver = true;
  build();
  ASSERT_EQ(adapter->doOpen(), 0);
  ASSERT_TRUE(upper.waitForLost());
  EXPECT_TRUE(pipes->waitForReads(Usb1CpdScanAdapter::kMaxEmptyReads));
  EXPECT_TRUE(upper.packets().empty());
  EXPECT_EQ(adapter->doClose(), 0);
}

TEST_F(Usb1CpdScanAdapterTest, CloseEndsAPendingReadAndTheAdapterOpensAgain) {
  build();
  ASSERT_EQ(adapter->doOpen(), 0);
  // Without this wait the close could come before the reader has issued its read, and the
  // cancelling of a pending read would go untested.
  ASSERT_TRUE(pipes->waitForReads(1));
  // A second open finds the reader running.
  EXPECT_EQ(adapter->doOpen(), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(adapter->doClose(), 0);
  // The limit lies below the 3000 ms of kReaderEndWait, so passing means that the read was really
  // cancelled and not that the wait for the thread ran out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
  EXPECT_FALSE(adapter->isReading());
  // A read ended by close must not look like a lost device, or the session above would start
  // searching for a scanner that is still there.
  EXPECT_EQ(upper.lostCount(), 0);

  const sim::Bytes status = {0x1B, 0x53, 0x53, 0x01, 0, 0, 0, 0};
  {
    // The answer is queued before the second open, so the new reader's first read gets it.
    std::lock_guard guard(pipes->mutex);
    pipes->answers = {status};
  }
  ASSERT_EQ(adapter->doOpen(), 0);
  EXPECT_TRUE(upper.waitForPrefix(status));
  EXPECT_EQ(adapter->doClose(), 0);
}

TEST_F(Usb1CpdScanAdapterTest, WritesGoToTheBulkOutPipeAndALostDeviceIsReported) {
  build();
  ASSERT_EQ(adapter->doOpen(), 0);
  const sim::Bytes request = {0x1B, 0x53, 0x56, 0, 0, 0, 0, 0};
  Data data = dataOf(request);
  adapter->doWrite(data);
  EXPECT_EQ(data.getErrorCode(), 0);
  EXPECT_EQ(data.getTransferred(), 8);
  ASSERT_TRUE(pipes->waitForWrites(1));
  {
    std::lock_guard guard(pipes->mutex);
    ASSERT_EQ(pipes->writes.size(), 1u);
    EXPECT_EQ(pipes->writes[0].first, "\\1");
    EXPECT_EQ(pipes->writes[0].second, request);
  }
  // The withdrawal should meet a reader that has already begun to read, so that the loss comes
  // from the bulk-in side and not from a failed open.
  ASSERT_TRUE(pipes->waitForReads(1));
  node.withdraw();
  ASSERT_TRUE(upper.waitForLost());
  // The failed reader does not block this write: it tries the bulk-out pipe for itself and must
  // bring back an error of its own.
  Data after = dataOf(request);
  adapter->doWrite(after);
  EXPECT_NE(after.getErrorCode(), 0);
  EXPECT_EQ(adapter->doClose(), 0);
}

}  // namespace
