// The accumulating buffer on its own: blocks held until they no longer fit,
// oversized blocks refused, the monitor's flush after a quiet interval, and
// a stop that joins the monitor without waiting out its pause.
#include "transports/usb1/scan/AccumulatingBufferTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "export/Common/Data.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kBound{5000};

// Records every flushed block.
class RecordingTarget : public AccumulatingBufferTarget {
 public:
  RecordingTarget(int size, bool monitor, DWORD interval) : AccumulatingBufferTarget(size, monitor, interval) {}
  ~RecordingTarget() override { endMonitorThread(); }

  DWORD doFlush() override {
    std::lock_guard guard(mutex);
    if (getByteCount() > 0) blocks.emplace_back(getBuffer(), getBuffer() + getByteCount());
    clear();
    changed.notify_all();
    return 0;
  }

  std::vector<std::vector<unsigned char>> flushed() {
    std::lock_guard guard(mutex);
    return blocks;
  }
  bool waitForBlocks(std::size_t count, milliseconds timeout = kBound) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return blocks.size() >= count; });
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<unsigned char>> blocks;
};

Data block(int size, unsigned char fill) { return Data(size, fill); }

TEST(AccumulatingBufferTargetTest, BlocksUpToTheMaximumAreTakenLargerOnesRefused) {
  struct Case {
    int size;
    DWORD result;
    int transferred;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {64, 0, 64}, {65, ERROR_INSUFFICIENT_BUFFER, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    RecordingTarget target(64, false, 250);
    Data data = block(c.size, 0x11);
    EXPECT_EQ(target.doWrite(data), c.result);
    EXPECT_EQ(data.getTransferred(), c.transferred);
    target.flush();
    const auto flushed = target.flushed();
    if (c.transferred == 0) {
      EXPECT_TRUE(flushed.empty());
    } else {
      ASSERT_EQ(flushed.size(), 1u);
      EXPECT_EQ(flushed[0].size(), static_cast<std::size_t>(c.size));
    }
  }
}

TEST(AccumulatingBufferTargetTest, ARefusedBlockLeavesWhatIsHeld) {
  RecordingTarget target(16, false, 250);
  Data first = block(10, 0x01);
  ASSERT_EQ(target.doWrite(first), 0u);
  Data large = block(17, 0x02);
  EXPECT_EQ(target.doWrite(large), ERROR_INSUFFICIENT_BUFFER);
  target.flush();
  const auto flushed = target.flushed();
  ASSERT_EQ(flushed.size(), 1u);
  EXPECT_EQ(flushed[0], std::vector<unsigned char>(10, 0x01));
}

TEST(AccumulatingBufferTargetTest, ABlockThatDoesNotFitFlushesTheHeldBytesFirst) {
  RecordingTarget target(100, false, 250);
  Data a = block(40, 0xA1), b = block(40, 0xB2), c = block(40, 0xC3);
  ASSERT_EQ(target.doWrite(a), 0u);
  ASSERT_EQ(target.doWrite(b), 0u);
  EXPECT_TRUE(target.flushed().empty());
  ASSERT_EQ(target.doWrite(c), 0u);
  auto flushed = target.flushed();
  ASSERT_EQ(flushed.size(), 1u);
  std::vector<unsigned char> expected(40, 0xA1);
  expected.insert(expected.end(), 40, 0xB2);
  EXPECT_EQ(flushed[0], expected);
  // The block that caused the flush is held alone.
  target.flush();
  flushed = target.flushed();
  ASSERT_EQ(flushed.size(), 2u);
  EXPECT_EQ(flushed[1], std::vector<unsigned char>(40, 0xC3));
}

TEST(AccumulatingBufferTargetTest, TheMonitorFlushesOnceTheIntervalHasPassedWithoutData) {
  constexpr DWORD kInterval = 60;
  RecordingTarget target(1000, true, kInterval);
  ASSERT_TRUE(target.isMonitoring());
  const auto start = Clock::now();
  Data data = block(5, 0x42);
  ASSERT_EQ(target.doWrite(data), 0u);
  ASSERT_TRUE(target.waitForBlocks(1));
  const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  // The tick count is coarser than the test clock.
  EXPECT_GE(waited.count() + 20, static_cast<long long>(kInterval));
  const auto flushed = target.flushed();
  ASSERT_EQ(flushed.size(), 1u);
  EXPECT_EQ(flushed[0], std::vector<unsigned char>(5, 0x42));
}

TEST(AccumulatingBufferTargetTest, StoppingEndsTheMonitorWithoutWaitingOutItsPause) {
  // An interval far longer than the test: the stop must not wait for it.
  RecordingTarget target(100, true, 60000);
  const auto start = Clock::now();
  EXPECT_EQ(target.stopMonitorThread(), 0);
  EXPECT_LT(Clock::now() - start, milliseconds(2000));
  // A second stop, and one of a target that never had a monitor, answer at once.
  EXPECT_EQ(target.stopMonitorThread(), 0);
  RecordingTarget plain(100, false, 250);
  EXPECT_FALSE(plain.isMonitoring());
  EXPECT_EQ(plain.stopMonitorThread(), 0);
}

TEST(AccumulatingBufferTargetTest, TheBaseFlushDoesNothing) {
  struct Plain : AccumulatingBufferTarget {
    Plain() : AccumulatingBufferTarget(8, false, 250) {}
  } plain;
  EXPECT_EQ(plain.doFlush(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(plain.flush(), ERROR_INVALID_FUNCTION);
}

}  // namespace
