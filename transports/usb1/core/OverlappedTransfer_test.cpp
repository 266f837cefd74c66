// The overlapped transfer against a device peer that holds, answers or
// answers only at the cancel: a transfer the wait gives up on is always over
// (cancelled or completed) when the call returns, and bytes that went before
// the cancel landed are counted.
#include "transports/usb1/core/OverlappedTransfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr auto kBound = std::chrono::seconds(10);

// What the device does with a transfer.
enum class Answer {
  Hold,              // nothing until the host cancels
  AtOnce,            // the whole transfer at once
  PartAtTheCancel,   // nothing until the cancel, then part of it
};

class Pipe : public platform::DevicePeerHandler {
 public:
  // Not acknowledging: writes are over once their bytes left the host.
  explicit Pipe(Answer answer, bool acknowledging = true) : answer(answer), acknowledging(acknowledging) {}

  DWORD onOpen(platform::DevicePeerConnection&, bool& acknowledgeWrites) override {
    acknowledgeWrites = acknowledging;
    return 0;
  }
  void onRead(platform::DevicePeerConnection& connection, std::uint32_t request, DWORD size) override {
    if (answer == Answer::AtOnce) connection.completeRead(request, 0, kReply.data(), std::min<std::size_t>(size, kReply.size()));
  }
  void onWrite(platform::DevicePeerConnection& connection, std::uint32_t request, std::vector<BYTE> bytes) override {
    {
      std::lock_guard guard(mutex);
      ++writes;
      written.insert(written.end(), bytes.begin(), bytes.end());
    }
    arrived.notify_all();
    if (acknowledging && answer == Answer::AtOnce) connection.completeWrite(request, 0, static_cast<DWORD>(bytes.size()));
  }
  void onCancel(platform::DevicePeerConnection& connection, std::uint32_t request) override {
    {
      std::lock_guard guard(mutex);
      ++cancels;
    }
    if (answer != Answer::PartAtTheCancel) return;
    if (connection.endPoint() == "\\1")
      connection.completeRead(request, 0, kReply.data(), 3);
    else
      connection.completeWrite(request, 0, 3);
  }

  int cancelCount() {
    std::lock_guard guard(mutex);
    return cancels;
  }

  bool waitForWrite() {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, kBound, [&] { return writes > 0; });
  }

  bool waitForBytes(std::size_t count) {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, kBound, [&] { return written.size() >= count; });
  }
  std::vector<BYTE> bytesWritten() {
    std::lock_guard guard(mutex);
    return written;
  }

  static inline const std::vector<BYTE> kReply{1, 2, 3, 4, 5, 6, 7, 8};

 private:
  const Answer answer;
  const bool acknowledging;
  std::mutex mutex;
  std::condition_variable arrived;
  int cancels = 0;
  int writes = 0;
  std::vector<BYTE> written;
};

struct Handles {
  HANDLE file = INVALID_HANDLE_VALUE;
  HANDLE completion = nullptr;
  HANDLE stop = nullptr;
  ~Handles() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (completion) CloseHandle(completion);
    if (stop) CloseHandle(stop);
  }
};

class OverlappedTransferTest : public ::testing::Test {
 protected:
  void publish(Answer answer, bool acknowledging = true) {
    pipe = std::make_shared<Pipe>(answer, acknowledging);
    platform::DeviceInterfaceRecord record;
    record.interfaceClass = GUID{0x6bdd1fc6, 0x810f, 0x11d0, {0xbe, 0xc7, 0x08, 0x00, 0x2b, 0xe2, 0x09, 0x2f}};
    record.instanceId = "USB\\VID_0C5D&PID_7E12\\TRANSFER1";
    record.endPoints = {"\\1", "\\2"};
    ASSERT_EQ(node.publish(record, pipe), 0u);
  }
  // "\1" is read, "\2" written.
  void open(Handles& handles, const char* endPoint) {
    handles.file = CreateFileA((node.path() + endPoint).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(handles.file, INVALID_HANDLE_VALUE) << GetLastError();
    handles.completion = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    handles.stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_TRUE(handles.completion && handles.stop);
  }

  std::shared_ptr<Pipe> pipe;
  platform::DeviceNode node;
};

using End = OverlappedTransfer::End;

struct Case {
  const char* name;
  Answer answer;
  bool reading;
  bool stopBefore;  // the stop is signalled before the start
  DWORD timeout;
  End end;
  DWORD error;
  DWORD transferred;
  bool cancelled;   // the device saw the cancel
};

const Case kCases[] = {
    {"ReadAnsweredAtOnce", Answer::AtOnce, true, false, 10000, End::Completed, 0, 8, false},
    {"WriteTakenAtOnce", Answer::AtOnce, false, false, 10000, End::Completed, 0, 8, false},
    {"HeldReadEndsByTheStop", Answer::Hold, true, true, 10000, End::Stopped, ERROR_OPERATION_ABORTED, 0, true},
    {"HeldReadEndsByTheTimeOut", Answer::Hold, true, false, 50, End::TimedOut, ERROR_OPERATION_ABORTED, 0, true},
    {"HeldWriteEndsByTheTimeOut", Answer::Hold, false, false, 50, End::TimedOut, ERROR_OPERATION_ABORTED, 0, true},
    // The device answers instead of cancelling: the bytes count.
    {"ReadAnsweredAtTheCancelKeepsItsBytes", Answer::PartAtTheCancel, true, true, 10000, End::Stopped, 0, 3, true},
    {"WriteTakenInPartAtTheCancelCountsThePart", Answer::PartAtTheCancel, false, false, 50, End::TimedOut, 0, 3,
     true},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OverlappedTransferCases : public OverlappedTransferTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OverlappedTransferCases, EndsWithTheTransferOverAndItsCount) {
  const Case& c = GetParam();
  publish(c.answer);
  Handles handles;
  open(handles, c.reading ? "\\1" : "\\2");
  if (c.stopBefore) SetEvent(handles.stop);
  std::vector<BYTE> buffer(8, 0xEE);
  const std::vector<BYTE> outgoing = Pipe::kReply;
  const OverlappedTransfer::Wait wait{handles.stop, c.timeout};
  const OverlappedTransfer::Result result =
      c.reading ? OverlappedTransfer::read(handles.file, handles.completion, buffer.data(), 8, wait)
                : OverlappedTransfer::write(handles.file, handles.completion, outgoing.data(), 8, wait);
  EXPECT_EQ(result.end, c.end);
  EXPECT_EQ(result.error, c.error);
  EXPECT_EQ(result.transferred, c.transferred);
  EXPECT_EQ(result.cancelError, 0u);
  EXPECT_EQ(pipe->cancelCount() > 0, c.cancelled);
  if (c.reading) {
    // The bytes are in the buffer when the call returns, and only those.
    for (DWORD i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], i < c.transferred ? Pipe::kReply[i] : 0xEE) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OverlappedTransferCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlappedTransferTest, AStopThatComesFirstWinsOverADeviceThatAnswersAtOnce) {
  publish(Answer::AtOnce);
  Handles handles;
  open(handles, "\\1");
  SetEvent(handles.stop);
  std::vector<BYTE> buffer(8);
  const auto result =
      OverlappedTransfer::read(handles.file, handles.completion, buffer.data(), 8, {handles.stop, INFINITE, true});
  EXPECT_EQ(result.end, End::Stopped);
  EXPECT_TRUE(result.waited);
}

TEST_F(OverlappedTransferTest, ALostDeviceFailsTheTransferWithoutAWait) {
  publish(Answer::Hold);
  Handles handles;
  open(handles, "\\1");
  node.withdraw();
  std::vector<BYTE> buffer(8);
  const auto result = OverlappedTransfer::read(handles.file, handles.completion, buffer.data(), 8, {handles.stop, 10000});
  EXPECT_NE(result.end, End::TimedOut);
  EXPECT_EQ(result.error, ERROR_GEN_FAILURE);
}

// Without a completion event the transfer is waited for on the handle: the
// device's later answer ends it with its count, and a device lost while it
// waits ends it with the failure instead of leaving it waiting.
TEST_F(OverlappedTransferTest, AWriteWithoutEventIsWaitedForOnTheHandle) {
  publish(Answer::AtOnce);
  Handles handles;
  open(handles, "\\2");
  const std::vector<BYTE> outgoing = Pipe::kReply;
  const auto result = OverlappedTransfer::write(handles.file, nullptr, outgoing.data(), 8, {});
  EXPECT_EQ(result.end, End::Completed);
  EXPECT_EQ(result.error, 0u);
  EXPECT_EQ(result.transferred, 8u);
}

// A write whose bytes all left within WriteFile (a device that does not
// acknowledge) ends with its count, with or without an event, and a write
// after the device was lost fails with the loss.
TEST_F(OverlappedTransferTest, AWriteThatLeftAtOnceEndsWithItsCountAndALostDeviceFailsTheNext) {
  publish(Answer::AtOnce, false);
  Handles handles;
  open(handles, "\\2");
  const std::vector<BYTE> outgoing = Pipe::kReply;
  for (HANDLE completion : {handles.completion, static_cast<HANDLE>(nullptr)}) {
    const OverlappedTransfer::Wait wait =
        completion ? OverlappedTransfer::Wait{handles.stop, 10000} : OverlappedTransfer::Wait{};
    const auto result = OverlappedTransfer::write(handles.file, completion, outgoing.data(), 8, wait);
    EXPECT_EQ(result.end, End::Completed);
    EXPECT_TRUE(result.waited);
    EXPECT_EQ(result.error, 0u);
    EXPECT_EQ(result.transferred, 8u);
  }
  ASSERT_TRUE(pipe->waitForBytes(16));
  std::vector<BYTE> twice = Pipe::kReply;
  twice.insert(twice.end(), Pipe::kReply.begin(), Pipe::kReply.end());
  EXPECT_EQ(pipe->bytesWritten(), twice);
  EXPECT_EQ(pipe->cancelCount(), 0);

  node.withdraw();
  // The loss may be seen by the write itself or only by its result.
  OverlappedTransfer::Result result;
  for (int i = 0; i < 100 && result.error == 0; ++i)
    result = OverlappedTransfer::write(handles.file, nullptr, outgoing.data(), 8, {});
  EXPECT_EQ(result.error, ERROR_GEN_FAILURE);
}

TEST_F(OverlappedTransferTest, AWriteWithoutEventEndsWhenTheDeviceIsLostWhileItWaits) {
  publish(Answer::Hold);
  Handles handles;
  open(handles, "\\2");
  std::thread unplug([&] {
    if (pipe->waitForWrite()) node.withdraw();
  });
  const std::vector<BYTE> outgoing = Pipe::kReply;
  const auto result = OverlappedTransfer::write(handles.file, nullptr, outgoing.data(), 8, {});
  unplug.join();
  EXPECT_EQ(result.end, End::Completed);
  EXPECT_TRUE(result.waited);
  EXPECT_EQ(result.error, ERROR_GEN_FAILURE);
  EXPECT_EQ(result.transferred, 0u);
}

}  // namespace
