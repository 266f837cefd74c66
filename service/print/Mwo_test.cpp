// The print writer against a printer whose writes a test scripts: the
// synchronous first write, queueing, the water marks, partial writes,
// purge, failures that are reported instead of lost, and a stop that does
// not wait for ever.
#include "service/print/Mwo.h"

#include "export/Common/Data.h"
#include "service/model/frame/Printer.h"
#include "service/testing/CpdTesting.h"
#include "service/testing/FakeTransportHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using cpd_testing::Bytes;
using cpd_testing::bytesOf;
using cpd_testing::data;

// A printer whose writePrintData records what it was given, takes at most
// chunk bytes per call (consumed and counted, as a print connection does),
// answers scripted results and can be held inside a write until the test
// lets it go.
class ScriptedPrinter : public Printer {
 public:
  DWORD doGetCurrentState(LONG& state) override {
    state = 3;
    return 0;
  }

  DWORD writePrintData(Data& d) override {
    std::unique_lock<std::mutex> guard(mutex);
    ++calls;
    threads.push_back(std::this_thread::get_id());
    changed.notify_all();
    changed.wait(guard, [&] { return !held; });
    DWORD result = 0;
    if (!results.empty()) {
      result = results.front();
      results.pop_front();
    }
    if (result != 0) {
      d.setErrorCode(result);
      d.setTransferred(0);
      return result;
    }
    const int taken = chunk > 0 && d.size() > chunk ? chunk : d.size();
    written.insert(written.end(), d.getBuffer(), d.getBuffer() + taken);
    d.consume(taken, false);
    d.setTransferred(taken);
    return 0;
  }

  void hold() {
    std::lock_guard<std::mutex> guard(mutex);
    held = true;
  }
  void letGo() {
    {
      std::lock_guard<std::mutex> guard(mutex);
      held = false;
    }
    changed.notify_all();
  }
  // True when the writer has entered at least that many writes in time.
  bool waitForCalls(int count) {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, std::chrono::milliseconds(cpd_testing::kWait), [&] { return calls >= count; });
  }
  void script(const std::vector<int>& values) {
    std::lock_guard<std::mutex> guard(mutex);
    results.insert(results.end(), values.begin(), values.end());
  }
  Bytes takeWritten() {
    std::lock_guard<std::mutex> guard(mutex);
    Bytes taken;
    taken.swap(written);
    return taken;
  }
  int getCalls() {
    std::lock_guard<std::mutex> guard(mutex);
    return calls;
  }
  std::thread::id threadOfCall(int index) {
    std::lock_guard<std::mutex> guard(mutex);
    return threads.at(index);
  }

  int chunk = 0;

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  int calls = 0;
  std::deque<int> results;
  Bytes written;
  std::vector<std::thread::id> threads;
};

Bytes block(unsigned char value, int size = 16) { return Bytes(static_cast<std::size_t>(size), value); }

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class MwoTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    writer = std::make_unique<Mwo>();
    writer->setPrinter(&printer);
  }
  void TearDown() override {
    printer.letGo();
    writer.reset();
    ServiceFixture::TearDown();
  }

  DWORD print(const Bytes& bytes) {
    Data d = data(bytes);
    const DWORD result = writer->print(d);
    lastTransferred = d.getTransferred();
    return result;
  }

  ScriptedPrinter printer;
  std::unique_ptr<Mwo> writer;
  int lastTransferred = -1;
};

TEST_F(MwoTest, FirstPrintIsWrittenOnTheCallersThreadThenTheWriterTakesOver) {
  EXPECT_EQ(print(block(1)), 0);
  EXPECT_EQ(printer.getCalls(), 1);
  EXPECT_EQ(printer.threadOfCall(0), std::this_thread::get_id());
  EXPECT_FALSE(writer->isRunning());

  EXPECT_EQ(print(block(2)), 0);
  EXPECT_EQ(lastTransferred, 16);
  EXPECT_TRUE(writer->isRunning());
  EXPECT_EQ(print(block(3)), 0);
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_FALSE(writer->isRunning());
  EXPECT_EQ(printer.takeWritten(), joined({block(1), block(2), block(3)}));
  EXPECT_NE(printer.threadOfCall(1), std::this_thread::get_id());

  // The writer starts again for the next job.
  EXPECT_EQ(print(block(4)), 0);
  EXPECT_TRUE(writer->isRunning());
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_EQ(printer.takeWritten(), block(4));
}

// The buffers of a finished job are kept for the next job of any writer,
// so that its first buffers need no fresh memory; but only up to a bound.
TEST_F(MwoTest, TheNextJobOfAnotherWriterTakesTheBuffersAFinishedJobLeft) {
  print({});
  const Bytes big = block(7, 64 * 1024);
  // Held, so that the queue holds its buffers at the same time.
  printer.hold();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(print(big), 0);
  printer.letGo();
  EXPECT_EQ(writer->stop(), 0);
  const std::size_t kept = Mwo::getPooledBytes();
  EXPECT_GE(kept, 3 * big.size());

  Mwo other;
  other.setPrinter(&printer);
  Data first = data(block(8));
  EXPECT_EQ(other.print(first), 0);  // the synchronous first write
  Data second = data(big);
  EXPECT_EQ(other.print(second), 0);
  EXPECT_LE(Mwo::getPooledBytes(), kept - big.size());
  EXPECT_EQ(other.stop(), 0);
  EXPECT_EQ(printer.takeWritten(), joined({big, big, big, block(8), big}));
}

TEST_F(MwoTest, ThePoolOfBuffersKeptBetweenJobsIsBounded) {
  print({});
  const Bytes large = block(9, 256 * 1024);
  printer.hold();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(print(large), 0);
  printer.letGo();
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_LE(Mwo::getPooledBytes(), std::size_t{2} << 20);
  EXPECT_GE(Mwo::getPooledBytes(), std::size_t{1} << 20);
}

TEST_F(MwoTest, PartlyTakenBufferIsFinishedInOrder) {
  print({});
  printer.chunk = 3;
  Bytes first(10), second(7);
  for (int i = 0; i < 10; ++i) first[i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 7; ++i) second[i] = static_cast<unsigned char>(100 + i);
  EXPECT_EQ(print(first), 0);
  EXPECT_EQ(print(second), 0);
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_EQ(printer.takeWritten(), joined({first, second}));
  // 1 synchronous call, 4 for ten bytes, 3 for seven.
  EXPECT_EQ(printer.getCalls(), 1 + 4 + 3);
}

TEST_F(MwoTest, PurgeDropsQueuedAndLaterBuffersUntilStop) {
  print(block(1));
  printer.hold();
  print(block(2));
  ASSERT_TRUE(printer.waitForCalls(2));
  print(block(3));
  print(block(4));
  EXPECT_EQ(writer->purge(), 0);
  print(block(5));
  printer.letGo();
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_EQ(writer->getQueueSize(), 0);
  // The buffer in progress was finished; the rest never reached the printer.
  EXPECT_EQ(printer.takeWritten(), joined({block(1), block(2)}));
  // Stop ended the purge.
  print(block(6));
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_EQ(printer.takeWritten(), block(6));
}

TEST_F(MwoTest, CallerIsHeldAboveTheHighWaterMarkAndRefusedWhenNoRoomComes) {
  DWORD high = 0, low = 0;
  Mwo::getWaterMarks(high, low);
  ASSERT_EQ(high, 10u);
  ASSERT_EQ(low, 5u);
  print(block(0));
  // One write through the writer measures the device (a fast one).
  print(block(1));
  ASSERT_TRUE(printer.waitForCalls(2));
  printer.hold();
  print(block(2));
  ASSERT_TRUE(printer.waitForCalls(3));
  // block 2 stays at the head while it is written: 10 buffers in all.
  for (unsigned char i = 3; i < 12; ++i) ASSERT_EQ(print(block(i)), 0);
  EXPECT_EQ(writer->getQueueSize(), 10);
  // The 11th is queued after its wait; the next one finds no room: 122.
  EXPECT_EQ(print(block(12)), 0);
  EXPECT_EQ(lastTransferred, 16);
  EXPECT_EQ(writer->getQueueSize(), 11);
  EXPECT_EQ(print(block(13)), 122);
  EXPECT_EQ(lastTransferred, 0);
  printer.letGo();
  EXPECT_EQ(writer->stop(), 0);
  Bytes expected;
  for (unsigned char i = 0; i <= 12; ++i) {
    const Bytes b = block(i);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(printer.takeWritten(), expected);
}

// A caller held for room in a full queue while the device takes the data
// in pieces, or goes away: the printer gets exactly the data of the calls
// that answered 0, in order, and a call that did not answer 0 reported
// nothing transferred. The device lets go only once the caller waits (or
// has given up waiting).
TEST_F(MwoTest, ACallerHeldForRoomLosesNothingWhenTheDeviceTakesPiecesOrGoesAway) {
  struct Case {
    const char* name;
    int chunk;
    DWORD error;
  };
  for (const Case c : {Case{"pieces", 5, 0}, Case{"gone", 0, ERROR_DEVICE_NOT_CONNECTED}}) {
    SCOPED_TRACE(c.name);
    writer = std::make_unique<Mwo>();
    writer->setPrinter(&printer);
    printer.chunk = 0;
    printer.takeWritten();
    const int callsBefore = printer.getCalls();
    Bytes accepted;
    auto send = [&](unsigned char value) {
      const Bytes bytes = block(value);
      if (print(bytes) == 0) {
        EXPECT_EQ(lastTransferred, 16);
        accepted.insert(accepted.end(), bytes.begin(), bytes.end());
      } else {
        EXPECT_EQ(lastTransferred, 0);
      }
    };
    send(0);
    send(1);
    ASSERT_TRUE(printer.waitForCalls(callsBefore + 2));
    printer.hold();
    send(2);
    ASSERT_TRUE(printer.waitForCalls(callsBefore + 3));
    for (unsigned char value = 3; value <= 12; ++value) send(value);
    ASSERT_EQ(writer->getQueueSize(), 11);
    printer.chunk = c.chunk;
    if (c.error) printer.script({static_cast<int>(c.error)});

    std::atomic<bool> waiterDone{false};
    DWORD waiterResult = 0;
    int waiterTransferred = -1;
    std::thread waiter([&] {
      Data d = data(block(13));
      waiterResult = writer->print(d);
      waiterTransferred = d.getTransferred();
      waiterDone = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(cpd_testing::kWait);
    while (writer->getRoomWaiters() == 0 && !waiterDone && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    printer.letGo();
    waiter.join();
    const DWORD stopped = writer->stop();

    if (waiterResult == 0) {
      EXPECT_EQ(waiterTransferred, 16);
      const Bytes last = block(13);
      accepted.insert(accepted.end(), last.begin(), last.end());
    } else {
      EXPECT_EQ(waiterTransferred, 0);
    }
    if (c.error == 0) {
      EXPECT_EQ(stopped, 0u);
      EXPECT_EQ(printer.takeWritten(), accepted);
    } else {
      // The data queued behind the lost block never reached the device, the
      // job fails, and the held caller is told instead of being queued.
      EXPECT_EQ(stopped, c.error);
      EXPECT_NE(waiterResult, 0u);
      EXPECT_EQ(printer.takeWritten(), joined({block(0), block(1)}));
    }
  }
}

TEST_F(MwoTest, RefusedDataIsReportedAtTheNextWriteAndAtStop) {
  // A busy device gets every attempt; one that is gone gets none more.
  struct Case {
    DWORD error;
    int attempts;
  };
  for (const Case c : {Case{1460, 3}, Case{29, 3}, Case{31, 1}, Case{2, 1}, Case{1167, 1}}) {
    SCOPED_TRACE(c.error);
    writer = std::make_unique<Mwo>();
    writer->setPrinter(&printer);
    writer->setLimits(3, 1, cpd_testing::kWait);
    const int callsBefore = printer.getCalls();
    print(block(1));
    printer.script(std::vector<int>(static_cast<std::size_t>(c.attempts), c.error));
    EXPECT_EQ(print(block(2)), 0);
    // The writer gives up; the next write hears of it.
    ASSERT_TRUE(writer->waitIdle(cpd_testing::kWait));
    EXPECT_EQ(print(block(3)), c.error);
    EXPECT_EQ(lastTransferred, 0);
    EXPECT_EQ(printer.getCalls() - callsBefore, 1 + c.attempts);
    // Later data goes out again, but the job does not end as a success.
    EXPECT_EQ(print(block(4)), 0);
    EXPECT_EQ(writer->stop(), c.error);
    EXPECT_EQ(printer.takeWritten(), joined({block(1), block(4)}));
    // The next job starts clean.
    EXPECT_EQ(print(block(5)), 0);
    EXPECT_EQ(writer->stop(), 0);
    printer.takeWritten();
  }
}

// A caller's data whose copy into the queue the test holds: its bytes are
// read only by that copy, which the writer makes with its lock let go.
class HeldCopyData : public Data {
 public:
  explicit HeldCopyData(const Bytes& bytes) : Data(bytes.data(), static_cast<int>(bytes.size())) {}

  const unsigned char* getBuffer() const override {
    std::unique_lock<std::mutex> guard(mutex);
    copying = true;
    changed.notify_all();
    changed.wait_for(guard, std::chrono::milliseconds(cpd_testing::kWait), [&] { return released; });
    return Data::getBuffer();
  }
  bool waitForCopy() {
    std::unique_lock<std::mutex> guard(mutex);
    return changed.wait_for(guard, std::chrono::milliseconds(cpd_testing::kWait), [&] { return copying; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> guard(mutex);
      released = true;
    }
    changed.notify_all();
  }

 private:
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  mutable bool copying = false;
  bool released = false;
};

// The device goes away while a caller's buffer is being copied into the
// queue: that buffer follows lost data, so it must not reach the device
// (on a channel opened again it would print after a hole), and its caller
// is told of the failure instead of having it taken.
TEST_F(MwoTest, DataQueuedWhileTheDeviceFailsIsRefusedAndNeverWritten) {
  print(block(1));
  printer.hold();
  printer.script({ERROR_DEVICE_NOT_CONNECTED});
  EXPECT_EQ(print(block(2)), 0);
  ASSERT_TRUE(printer.waitForCalls(2));

  HeldCopyData late(block(3));
  DWORD lateResult = 0;
  std::thread caller([&] { lateResult = writer->print(late); });
  const bool copying = late.waitForCopy();
  // The write of block 2 fails and the writer drops what it holds.
  printer.letGo();
  const bool idle = writer->waitIdle(cpd_testing::kWait);
  late.release();
  caller.join();
  ASSERT_TRUE(copying);
  ASSERT_TRUE(idle);

  EXPECT_EQ(lateResult, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_EQ(late.getTransferred(), 0);
  EXPECT_EQ(writer->stop(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_EQ(printer.getCalls(), 2);
  EXPECT_EQ(printer.takeWritten(), block(1));
}

TEST_F(MwoTest, FailureLeftForTheEndOfTheJobIsAnsweredByStop) {
  writer->setLimits(2, 1, cpd_testing::kWait);
  print(block(1));
  printer.script({122, 122});
  // The writer is held in its first attempt until the job's last block is
  // queued, so that it gives up only after the last write.
  printer.hold();
  EXPECT_EQ(print(block(2)), 0);
  ASSERT_TRUE(printer.waitForCalls(2));
  EXPECT_EQ(print(block(3)), 0);
  printer.letGo();
  EXPECT_EQ(writer->stop(), 122);
  EXPECT_EQ(printer.takeWritten(), block(1));
}

TEST_F(MwoTest, StopGivesUpOnAWriteThatNeverComesBack) {
  writer->setLimits(3, 1, 500);
  print(block(1));
  printer.hold();
  print(block(2));
  ASSERT_TRUE(printer.waitForCalls(2));
  print(block(3));
  EXPECT_EQ(writer->stop(), 1460);
  // The stuck write ends; the writer finishes on its own and is replaced.
  printer.letGo();
  EXPECT_EQ(print(block(4)), 0);
  EXPECT_EQ(writer->stop(), 0);
  EXPECT_EQ(printer.takeWritten(), joined({block(1), block(2), block(4)}));
}

TEST_F(MwoTest, WaterMarksAreTakenOnlyAsAValidPair) {
  struct Case {
    DWORD high;
    DWORD low;
    DWORD expectedHigh;
    DWORD expectedLow;
  };
  for (const Case& c : {Case{3, 5, 10, 5}, Case{0, 0, 10, 5}, Case{20, 8, 20, 8}, Case{6, 6, 20, 8}}) {
    cpd_testing::setSetting("MwoBufferHwm", c.high);
    cpd_testing::setSetting("MwoBufferLwm", c.low);
    Mwo another;
    DWORD high = 0, low = 0;
    Mwo::getWaterMarks(high, low);
    EXPECT_EQ(high, c.expectedHigh) << c.high << "/" << c.low;
    EXPECT_EQ(low, c.expectedLow) << c.high << "/" << c.low;
  }
}

}  // namespace
