#include "transports/usb1/print/Usb1NpaPrintProtocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "transports/usb1/print/Usb1NonBlockingWriteVisitor.h"
#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

// The NPA protocol over a scripted device: the non-blocking write visitor
// that reaches the bottom "writes" the request, and the script may answer
// at once by handing packets up into the protocol.
class Usb1NpaPrintProtocolTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    writer = std::make_unique<Usb1NonBlockingWriteVisitor>();
    protocol = std::make_unique<Usb1NpaPrintProtocol>();
    protocol->setPeer(0, &upper);
    protocol->setPeer(1, &device);
    protocol->setReplyWaits(300, 1500);
    device.onVisitor = [this](Visitor& visitor) {
      Data* request = visitor.getData();
      requests.push_back(bytesOf(*request));
      request->setTransferred(request->size());
      request->setErrorCode(writeError);
      for (const auto& answer : answers) {
        Data packet = dataOf(hex(answer));
        protocol->doAccept(packet);
      }
    };
  }

  DWORD exchange(const std::string& request, int* transferred = nullptr) {
    Data data = dataOf(hex(request));
    protocol->doWriteNpa(data);
    if (transferred) *transferred = data.getTransferred();
    return data.getErrorCode();
  }

  RecordingPeer upper;
  ScriptedLower device;
  std::unique_ptr<Usb1NonBlockingWriteVisitor> writer;
  std::unique_ptr<Usb1NpaPrintProtocol> protocol;
  std::vector<sim::Bytes> requests;
  std::vector<std::string> answers;
  DWORD writeError = ERROR_SUCCESS;
};

TEST_F(Usb1NpaPrintProtocolTest, ARequestWithoutAnswerReturnsOnceWritten) {
  int transferred = 0;
  EXPECT_EQ(exchange("A5 00 06 00 05 00 00 00 00", &transferred), 0);
  EXPECT_EQ(transferred, 9);
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Usb1NpaPrintProtocolTest, TheMatchingReplyEndsTheWaitAfterGoingUp) {
  answers = {"A5 00 06 50 05 00 00 00 07"};
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), 0);
  ASSERT_EQ(upper.packets().size(), 1u);
  EXPECT_EQ(upper.packets()[0], hex("A5 00 06 50 05 00 00 00 07"));
}

TEST_F(Usb1NpaPrintProtocolTest, NoReplyFailsWith1460) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), ERROR_TIMEOUT);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
}

TEST_F(Usb1NpaPrintProtocolTest, OtherRepliesAndAlertsDoNotEndTheWait) {
  answers = {"A5 00 06 50 05 01 00 00 07", "A5 00 09 50 F0 73 01 01 10 01 10 00"};
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), ERROR_TIMEOUT);
  EXPECT_EQ(upper.packets().size(), 2u);
}

TEST_F(Usb1NpaPrintProtocolTest, KeepWaitingExtendsTheWaitUpToTheTotalLimit) {
  // The device asks for more time every 100 ms (less than the 300 ms
  // window); once given a count, it answers after that many more alerts.
  std::mutex lock;
  std::condition_variable changed;
  bool stop = false;
  int alerts = 0;
  int answerAt = -1;  // never
  std::thread busyDevice([&] {
    std::unique_lock guard(lock);
    while (!stop) {
      const bool reply = answerAt >= 0 && alerts >= answerAt;
      guard.unlock();
      Data alert = dataOf(hex(reply ? "A5 00 06 50 05 00 00 00 09" : "A5 00 05 40 FF 80 00 00"));
      protocol->doAccept(alert);
      guard.lock();
      if (reply) break;
      ++alerts;
      // The device's own pace; the end of the test wakes it at once.
      changed.wait_for(guard, 100ms, [&] { return stop; });
    }
  });
  // A device that never stops asking fails the request at the total limit.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), ERROR_TIMEOUT);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 1400ms);
  EXPECT_LT(took, 10s);
  EXPECT_TRUE(protocol->isBusy());
  // One that answers in the end, after several windows, succeeds.
  device.onVisitor = [&](Visitor& visitor) {
    Data* request = visitor.getData();
    request->setTransferred(request->size());
  };
  protocol->setReplyWaits(300, 60000);
  {
    std::lock_guard guard(lock);
    answerAt = alerts + 7;
  }
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), 0);
  {
    std::lock_guard guard(lock);
    stop = true;
  }
  changed.notify_all();
  busyDevice.join();
}

TEST_F(Usb1NpaPrintProtocolTest, AFailedWriteIsNotWaitedFor) {
  writeError = ERROR_GEN_FAILURE;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), ERROR_GEN_FAILURE);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);
}

TEST_F(Usb1NpaPrintProtocolTest, WithoutTheWriteVisitorTheRequestFailsWith1359) {
  writer.reset();
  EXPECT_EQ(exchange("A5 00 06 50 05 00 00 00 00"), ERROR_INTERNAL_ERROR);
  EXPECT_TRUE(requests.empty());
}

}  // namespace
