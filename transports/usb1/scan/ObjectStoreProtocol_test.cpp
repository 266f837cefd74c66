/*
 * Runs the object-store protocol between a scripted device below and a recording peer above, with
 * no USB and no second thread. Each test fills `answers`, sends one request, and the device feeds
 * those answers back into the protocol from inside the write. The outcome is then read from the
 * request's error code.
 */
#include "transports/usb1/scan/ObjectStoreProtocol.h"

#include "transports/usb1/testing/PrintTesting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace usb1_testing;
using namespace std::chrono_literals;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

Data text(const std::string& value) { return Data(value); }

class ObjectStoreProtocolTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    protocol.setPeer(0, &upper);
    protocol.setPeer(1, &device);
    protocol.setReplyWait(300);
    // The answers go up on the writing thread before the write returns, so a reply can arrive
    // before the request side begins to wait and must still count.
    device.onWrite = [this](std::size_t) {
      for (const auto& answer : answers) {
        Data packet = text(answer);
        protocol.doAccept(packet);
      }
    };
  }

  // Lets the scripted base handle the write first, so the hook sees a write count that already
  // includes this one.
  struct Device : ScriptedLower {
    void doWrite(Data& data) override {
      ScriptedLower::doWrite(data);
      if (onWrite) onWrite(writes.size());
    }
    std::function<void(std::size_t)> onWrite;
  };

  RecordingPeer upper;
  Device device;
  ObjectStoreProtocol protocol;
  std::vector<std::string> answers;
};

TEST_F(ObjectStoreProtocolTest, TheRepliesIdEndsTheWaitWhateverCameBefore) {
  // Id 12 belongs to another request and the event has no id; just the third packet matches 1000.
  // It is an exception, yet the request's code stays 0, because the code tells that a reply came
  // and not what it says.
  answers = {kHead + "<response requestID=\"12\"><IntegerElem>0</IntegerElem></response>",
             kHead + "<event><StringElem>x</StringElem></event>",
             kHead + "<exception requestID=\"1000\"><StringElem>bad</StringElem></exception>"};
  Data request = text("<method requestID=\"1000\"><name>start</name></method>");
  protocol.doWriteObjectStore(request);
  EXPECT_EQ(request.getErrorCode(), 0);
  // Every packet went up.
  EXPECT_EQ(upper.packets().size(), 3u);
}

TEST_F(ObjectStoreProtocolTest, NoReplyFailsWith1460) {
  answers = {kHead + "<response requestID=\"12\"><IntegerElem>0</IntegerElem></response>"};
  Data request = text("<method requestID=\"1000\"/>");
  const auto start = std::chrono::steady_clock::now();
  protocol.doWriteObjectStore(request);
  EXPECT_EQ(request.getErrorCode(), ERROR_TIMEOUT);
  // The wait is set to 300 ms; the bound of 290 leaves 10 ms for timer rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
}

TEST_F(ObjectStoreProtocolTest, AFailedWriteIsNotWaitedFor) {
  // `answers` is empty here, so a wait would end in ERROR_TIMEOUT; the write's own code shows that
  // none replaced it.
  device.errorOf = [](std::size_t) { return ERROR_GEN_FAILURE; };
  Data request = text("<method requestID=\"5\"/>");
  protocol.doWriteObjectStore(request);
  EXPECT_EQ(request.getErrorCode(), ERROR_GEN_FAILURE);
}

TEST_F(ObjectStoreProtocolTest, RequestIdsAreReadFromTheRequest) {
  // 99999999999 is above 2147483647, the largest 32-bit int, and reads as 0 like a missing id, not
  // as a truncated number.
  const struct {
    const char* request;
    int id;
  } cases[] = {{"<m requestID=\"1000\"/>", 1000}, {"<m requestID=\"x\"/>", 0}, {"<m/>", 0},
               {"<m requestID=\"99999999999\"/>", 0}};
  for (const auto& c : cases) EXPECT_EQ(ObjectStoreProtocol::requestIdOf(text(c.request)), c.id) << c.request;
}

}  // namespace
