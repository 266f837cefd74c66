// Client-side print buffering against a scripted server: the order and
// sizes of the sends, servers that take part of a block or answer "no room
// for now", and a server that fails after some blocks. Whatever happens, no
// byte is lost without the job failing, none reaches the server twice or
// out of order, and no byte is reported written that the buffer did not
// take.
#include "client/print/PrintBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace client {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

constexpr LONG kClient = 3;
constexpr LONG kHandle = 0x2001;

// Answers a send: its result and how many bytes the server took.
struct Answer {
  DWORD result;
  LONG taken;
};
// Called with the send's number (from 0) and its size.
using Script = std::function<Answer(int send, LONG size)>;

class ScriptedServer final : public PrintServer {
 public:
  explicit ScriptedServer(Script script) : script(std::move(script)) {}

  DWORD startJobPrinter(LONG, LONG, LONG, const char*, const char*, const char*, const char*,
                        const Worker&) override {
    std::lock_guard guard(lock);
    const DWORD result = startScript ? startScript(starts, ends) : 0;
    ++starts;
    changed.notify_all();
    return result;
  }
  DWORD writePrinter(LONG clientId, LONG handle, const unsigned char* data, LONG size, LONG* taken,
                     const Worker&) override {
    EXPECT_EQ(clientId, kClient);
    EXPECT_EQ(handle, kHandle);
    std::lock_guard guard(lock);
    const Answer answer = script(static_cast<int>(sends.size()), size);
    sends.push_back(size);
    *taken = std::clamp<LONG>(answer.taken, 0, size);
    received.insert(received.end(), data, data + *taken);
    changed.notify_all();
    return answer.result;
  }
  DWORD endJobPrinter(LONG, LONG, const Worker&) override {
    std::lock_guard guard(lock);
    ++ends;
    return 0;
  }
  DWORD cancelJobPrinter(LONG, LONG, const Worker&) override {
    std::lock_guard guard(lock);
    ++cancels;
    return 0;
  }

  bool waitForBytes(std::size_t size) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, 10s, [&] { return received.size() >= size; });
  }

  Script script;
  // Answers a job start: its number (from 0) and the jobs ended so far.
  std::function<DWORD(int start, int ends)> startScript;
  int starts = 0;
  std::mutex lock;
  std::condition_variable changed;
  std::vector<LONG> sends;
  Bytes received;
  int ends = 0;
  int cancels = 0;
};

Bytes job(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Short waits, so that retries and idle flushes take milliseconds; the
// idle flush stays out of the way unless a test asks for it.
PrintBufferTimes quick() {
  PrintBufferTimes times;
  times.retryWait = 1ms;
  times.idleFlush = 1h;
  times.monitorTick = 5ms;
  return times;
}

// What a spooler does: writes the job in pieces, writing again what a write
// did not take while the answer is "no room for now".
struct Outcome {
  DWORD failure = 0;       // the first write that failed otherwise
  std::size_t reported = 0;  // bytes reported written
  DWORD end = 0;
};

Outcome printJob(PrintBuffers& buffers, const Bytes& data, std::size_t piece) {
  Outcome outcome;
  EXPECT_EQ(buffers.startJobPrinter(kClient, kHandle, 1, "queue", nullptr, nullptr, nullptr), 0u);
  for (std::size_t at = 0; at < data.size() && outcome.failure == 0;) {
    const DWORD size = static_cast<DWORD>(std::min(piece, data.size() - at));
    DWORD written = 12345;
    const DWORD result = buffers.writePrinter(kClient, kHandle, data.data() + at, size, &written);
    EXPECT_LE(written, size);
    at += written;
    outcome.reported += written;
    if (result != 0 && result != ERROR_INSUFFICIENT_BUFFER) outcome.failure = result;
  }
  outcome.end = buffers.endJobPrinter(kClient, kHandle);
  return outcome;
}

TEST(PrintBuffers, AWriteOfThreeHundredThousandBytesGoesOutInTwoFullBuffersAndTheRestAtTheEnd) {
  ScriptedServer server([](int, LONG size) { return Answer{0, size}; });
  PrintBuffers buffers(server, quick());
  const Bytes data = job(300000);
  ASSERT_EQ(buffers.startJobPrinter(kClient, kHandle, 1, "queue", nullptr, nullptr, nullptr), 0u);
  DWORD written = 0;
  ASSERT_EQ(buffers.writePrinter(kClient, kHandle, data.data(), 300000, &written), 0u);
  EXPECT_EQ(written, 300000u);
  EXPECT_EQ(server.sends, (std::vector<LONG>{131072, 131072}));
  ASSERT_EQ(buffers.endJobPrinter(kClient, kHandle), 0u);
  EXPECT_EQ(server.sends, (std::vector<LONG>{131072, 131072, 37856}));
  EXPECT_EQ(server.received, data);
  EXPECT_EQ(server.ends, 1);
}

// The buffer's copy at every distance between target and source within a
// page (those just past the source go in pieces): the target gets exactly
// the source's bytes, and nothing beside it changes.
TEST(PrintBuffers, TheBuffersCopyTakesEveryByteWhereverTargetAndSourceLie) {
  constexpr std::size_t kPage = 4096;
  constexpr std::size_t kSourceAt = 100;
  Bytes sourceRoom(3 * kPage);
  Bytes targetRoom(5 * kPage);
  const auto pageOf = [](Bytes& room) {
    const auto address = reinterpret_cast<std::uintptr_t>(room.data());
    return room.data() + (kPage - address % kPage) % kPage;
  };
  unsigned char* source = pageOf(sourceRoom) + kSourceAt;
  // A page of room before the target, for the byte that must stay.
  unsigned char* targetPage = pageOf(targetRoom) + kPage;
  const Bytes bytes = job(kPage + 904);
  std::copy(bytes.begin(), bytes.end(), source);
  for (std::size_t size : {std::size_t{1}, std::size_t{3 * 1024}, bytes.size()}) {
    for (std::size_t gap = 0; gap < kPage; ++gap) {
      unsigned char* target = targetPage + (kSourceAt + gap) % kPage;
      std::fill(target - 1, target + size + 1, 0xEE);
      copyPrintBytes(target, source, size);
      ASSERT_TRUE(std::equal(target, target + size, source)) << "gap " << gap << ", size " << size;
      ASSERT_EQ(target[-1], 0xEE) << "gap " << gap << ", size " << size;
      ASSERT_EQ(target[size], 0xEE) << "gap " << gap << ", size " << size;
    }
  }
}

// Servers that take part of what they are sent, or answer 122 now and then:
// every byte arrives once, in order, and the job ends as a success.
TEST(PrintBuffers, PartialSendsAndRefusalsForNowLoseAndRepeatNothing) {
  const struct {
    const char* name;
    Script script;
    std::size_t piece;
  } cases[] = {
      {"a third of each send", [](int, LONG size) { return Answer{0, size / 3 + 1}; }, 4096},
      {"1000 bytes a send", [](int, LONG) { return Answer{0, 1000}; }, 65536},
      {"every other send refused for now", [](int send, LONG size) {
         return send % 2 ? Answer{ERROR_INSUFFICIENT_BUFFER, 0} : Answer{0, size};
       }, 65536},
      {"122 with part taken", [](int, LONG size) { return Answer{ERROR_INSUFFICIENT_BUFFER, (size + 1) / 2}; }, 30000},
      {"nothing taken nine times in a row, then all", [](int send, LONG size) {
         return send % 10 != 9 ? Answer{0, 0} : Answer{0, size};
       }, 200000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.script);
    PrintBuffers buffers(server, quick());
    const Bytes data = job(700001);
    const Outcome outcome = printJob(buffers, data, c.piece);
    EXPECT_EQ(outcome.failure, 0u);
    EXPECT_EQ(outcome.end, 0u);
    EXPECT_EQ(outcome.reported, data.size());
    EXPECT_EQ(server.received, data);
    EXPECT_EQ(server.ends, 1);
    EXPECT_EQ(server.cancels, 0);
  }
}

// A server that fails after some blocks: what it received is the start of
// the job, the job's later writes and its end fail with the server's error,
// the job is cancelled rather than ended, and the bytes reported written are
// exactly those the server got and those held in the buffer when it failed.
TEST(PrintBuffers, AServerThatFailsAfterSomeBlocksFailsTheJobAndLosesNothingSilently) {
  for (int goodSends : {0, 1, 3}) {
    for (LONG takenByFailingSend : {0, 500}) {
      SCOPED_TRACE("good sends " + std::to_string(goodSends) + ", taken by the failing one " +
                   std::to_string(takenByFailingSend));
      ScriptedServer server([&](int send, LONG size) {
        if (send < goodSends) return Answer{0, size};
        return Answer{ERROR_DEVICE_NOT_CONNECTED, send == goodSends ? takenByFailingSend : 0};
      });
      PrintBuffers buffers(server, quick());
      const Bytes data = job(1000000);
      const Outcome outcome = printJob(buffers, data, 40000);
      EXPECT_EQ(outcome.failure, ERROR_DEVICE_NOT_CONNECTED);
      EXPECT_EQ(outcome.end, ERROR_DEVICE_NOT_CONNECTED);
      EXPECT_EQ(server.ends, 0);
      EXPECT_EQ(server.cancels, 1);
      ASSERT_LE(server.received.size(), data.size());
      EXPECT_TRUE(std::equal(server.received.begin(), server.received.end(), data.begin()));
      ASSERT_GT(server.sends.size(), static_cast<std::size_t>(goodSends));
      const LONG sentWell = std::accumulate(server.sends.begin(), server.sends.begin() + goodSends, LONG{0});
      EXPECT_EQ(server.received.size(), static_cast<std::size_t>(sentWell + takenByFailingSend));
      // Reported but not received: what the buffer held, the job's loss.
      EXPECT_GE(outcome.reported, server.received.size());
      EXPECT_LE(outcome.reported - server.received.size(), PrintBuffer::kSize);
      EXPECT_LT(outcome.reported, data.size());
    }
  }
}

TEST(PrintBuffers, AServerThatNeverTakesTheLastBlockFailsTheEndOfTheJob) {
  ScriptedServer server([](int, LONG) { return Answer{ERROR_INSUFFICIENT_BUFFER, 0}; });
  PrintBuffers buffers(server, quick());
  const Bytes data = job(5000);
  const Outcome outcome = printJob(buffers, data, 5000);
  EXPECT_EQ(outcome.failure, 0u);
  EXPECT_EQ(outcome.reported, 5000u);
  EXPECT_EQ(outcome.end, ERROR_TIMEOUT);
  EXPECT_EQ(server.sends.size(), static_cast<std::size_t>(PrintBuffer::kFlushAttempts));
  EXPECT_EQ(server.ends, 0);
  EXPECT_EQ(server.cancels, 1);
}

TEST(PrintBuffers, DataLeftIdleAreSentByTheMonitorBeforeTheJobEnds) {
  ScriptedServer server([](int, LONG size) { return Answer{0, size}; });
  PrintBufferTimes times = quick();
  times.idleFlush = 20ms;
  PrintBuffers buffers(server, times);
  const Bytes data = job(3000);
  ASSERT_EQ(buffers.startJobPrinter(kClient, kHandle, 1, "queue", nullptr, nullptr, nullptr), 0u);
  DWORD written = 0;
  ASSERT_EQ(buffers.writePrinter(kClient, kHandle, data.data(), 3000, &written), 0u);
  ASSERT_TRUE(server.waitForBytes(3000));
  EXPECT_EQ(server.received, data);
  EXPECT_EQ(server.ends, 0);
  ASSERT_EQ(buffers.endJobPrinter(kClient, kHandle), 0u);
  EXPECT_EQ(server.sends.size(), 1u);
}

// The monitor sleeps a whole tick between its looks; the end of a job
// wakes it at once rather than waiting for the tick to run out.
TEST(PrintBuffers, TheEndOfAJobStopsAMonitorInTheMiddleOfItsSleep) {
  ScriptedServer server([](int, LONG size) { return Answer{0, size}; });
  PrintBufferTimes times = quick();
  times.monitorTick = 1h;
  PrintBuffers buffers(server, times);
  const Bytes data = job(200000);
  std::promise<Outcome> ended;
  std::future<Outcome> outcome = ended.get_future();
  std::thread printing([&] { ended.set_value(printJob(buffers, data, 65536)); });
  const bool done = outcome.wait_for(10s) == std::future_status::ready;
  EXPECT_TRUE(done);
  if (!done) {
    printing.detach();  // stuck for the tick: the test has failed already
    return;
  }
  printing.join();
  const Outcome result = outcome.get();
  EXPECT_EQ(result.end, 0u);
  EXPECT_EQ(result.reported, data.size());
  EXPECT_EQ(server.received, data);
  EXPECT_EQ(server.ends, 1);
}

TEST(PrintBuffers, AHandleWithoutAStartedJobWritesStraightThrough) {
  ScriptedServer server([](int, LONG size) { return Answer{ERROR_INSUFFICIENT_BUFFER, size / 2}; });
  PrintBuffers buffers(server, quick());
  const Bytes data = job(1000);
  DWORD written = 0;
  EXPECT_EQ(buffers.writePrinter(kClient, kHandle, data.data(), 1000, &written), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(written, 500u);
  EXPECT_EQ(server.sends, std::vector<LONG>{1000});
}

// Another client's job holds the printer: the start is asked again, with
// pauses, until the printer takes it, or ten pauses between sends have
// passed.
TEST(PrintBuffers, AStartThatFindsThePrinterBusyIsAskedAgainUntilThePrinterTakesIt) {
  ScriptedServer server([](int, LONG size) { return Answer{0, size}; });
  server.startScript = [](int start, int) { return start < 3 ? static_cast<DWORD>(ERROR_BUSY) : 0u; };
  PrintBufferTimes times = quick();
  times.retryWait = 1s;  // pauses of 50, 100 and 200 ms, well inside ten seconds
  PrintBuffers buffers(server, times);
  const Bytes data = job(1000);
  const Outcome outcome = printJob(buffers, data, 1000);
  EXPECT_EQ(outcome.end, 0u);
  EXPECT_EQ(server.starts, 4);
  EXPECT_EQ(server.received, data);
}

TEST(PrintBuffers, AStartBusyForLongerThanTenPausesIsAnsweredBusy) {
  ScriptedServer server([](int, LONG size) { return Answer{0, size}; });
  server.startScript = [](int, int) { return static_cast<DWORD>(ERROR_BUSY); };
  PrintBufferTimes times = quick();
  times.retryWait = 20ms;
  PrintBuffers buffers(server, times);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(buffers.startJobPrinter(kClient, kHandle, 1, "queue", nullptr, nullptr, nullptr),
            static_cast<DWORD>(ERROR_BUSY));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_GT(server.starts, 2);
  // No buffer was made for the job that did not start: writes go through.
  DWORD written = 0;
  EXPECT_EQ(buffers.writePrinter(kClient, kHandle, job(10).data(), 10, &written), 0u);
  EXPECT_EQ(server.sends, std::vector<LONG>{10});
}

// Pauses of an hour: only the end of the job of this process that held the
// printer lets the waiting start go.
TEST(PrintBuffers, AJobEndingInTheProcessLetsAStartWaitingForThePrinterGoAtOnce) {
  constexpr LONG kOther = 0x2002;
  ScriptedServer server([](int, LONG size) { return Answer{0, size}; });
  server.startScript = [](int start, int ends) { return start > 0 && ends == 0 ? static_cast<DWORD>(ERROR_BUSY) : 0u; };
  PrintBufferTimes times = quick();
  times.retryWait = 1h;
  PrintBuffers buffers(server, times);
  ASSERT_EQ(buffers.startJobPrinter(kClient, kHandle, 1, "first", nullptr, nullptr, nullptr), 0u);
  auto waiting = std::async(std::launch::async, [&] {
    return buffers.startJobPrinter(kClient, kOther, 2, "second", nullptr, nullptr, nullptr);
  });
  {
    std::unique_lock guard(server.lock);
    ASSERT_TRUE(server.changed.wait_for(guard, 10s, [&] { return server.starts >= 2; }));
  }
  ASSERT_EQ(buffers.endJobPrinter(kClient, kHandle), 0u);
  ASSERT_EQ(waiting.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), 0u);
  EXPECT_EQ(server.starts, 3);
  EXPECT_EQ(buffers.endJobPrinter(kClient, kOther), 0u);
}

}  // namespace
}  // namespace client
