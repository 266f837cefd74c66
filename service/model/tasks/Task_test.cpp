#include "service/model/tasks/BidiTask.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "service/model/tasks/ClientNpaRequestFilter.h"
#include "service/model/tasks/GenericBidiTask.h"
#include "service/testing/TaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr DWORD kWait = 10000;

const Bytes kRequest = {0xA5, 0x00, 0x03, 0x50, 0x10, 0x20};
const Bytes kReply = {0xA5, 0x00, 0x05, 0x00, 0x10, 0x20, 0xAA, 0xBB};
const Bytes kRejectedReply = {0xA5, 0x00, 0x03, 0x80, 0x10, 0x20};
const Bytes kOtherReply = {0xA5, 0x00, 0x05, 0x00, 0x11, 0x20, 0x01, 0x02};

Data data(const Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }

std::string hex(const Bytes& bytes) { return toHexString(bytes.data(), static_cast<int>(bytes.size())); }

Bytes bytesOf(const Data& d) { return Bytes(d.getBuffer(), d.getBuffer() + d.size()); }

using TaskTest = TaskFixture;

TEST_F(TaskTest, BidiExchangeTakesTheMatchingReply) {
  control->queueReply(kHandle, kReply, FakeReplyMode::OnTime);
  Data request = data(kRequest);
  Data reply(3, 0x55);
  BidiTask task(printer.get(), connection, &request, &reply);
  EXPECT_EQ(task.doExecute(), 0);
  EXPECT_EQ(bytesOf(reply), kReply);
  EXPECT_EQ(control->getVisits(kHandle), (std::vector<std::string>{std::string("npaDataVisitor ") + hex(kRequest)}));
  EXPECT_EQ(printer->getObserverCount(), 0);
}

TEST_F(TaskTest, OnlyTheFirstMatchingPacketBecomesTheReply) {
  Data request = data(kRequest);
  Data reply;
  BidiTask task(printer.get(), connection, &request, &reply);
  Data other = data(kOtherReply);
  task.doUpdate(other);
  EXPECT_EQ(reply.size(), 0);
  Data first = data(kReply);
  task.doUpdate(first);
  Data second = data(kRejectedReply);
  task.doUpdate(second);
  EXPECT_EQ(bytesOf(reply), kReply);
}

TEST_F(TaskTest, RejectedCommandGives22) {
  control->queueReply(kHandle, kRejectedReply, FakeReplyMode::OnTime);
  Data request = data(kRequest);
  Data reply;
  BidiTask task(printer.get(), connection, &request, &reply);
  EXPECT_EQ(task.doExecute(), 22);
  EXPECT_EQ(bytesOf(reply), kRejectedReply);
}

TEST_F(TaskTest, WithoutBidiNothingIsSentAndTheReplyStays) {
  printer->setBidiAllowedFlag(false);
  control->queueReply(kHandle, kReply, FakeReplyMode::OnTime);
  Data request = data(kRequest);
  Data reply(2, 0x11);
  BidiTask task(printer.get(), connection, &request, &reply);
  EXPECT_EQ(task.doExecute(), 1);
  EXPECT_EQ(bytesOf(reply), (Bytes{0x11, 0x11}));
  EXPECT_TRUE(control->getVisits(kHandle).empty());
}

TEST_F(TaskTest, NoAnswerAndVisitorFailureAreTheTransportsResults) {
  struct Case {
    const char* name;
    bool reply;
    int visitorResult;
    int expected;
  };
  for (const Case& c : {Case{"no reply", false, 0, 1460}, Case{"visitor failed", true, 2, 2}}) {
    SCOPED_TRACE(c.name);
    control->reset();
    control->setVisitorResult(VisitorName::npaData, c.visitorResult);
    if (c.reply) control->queueReply(kHandle, kReply, FakeReplyMode::OnTime);
    Data request = data(kRequest);
    Data reply(2, 0x11);
    BidiTask task(printer.get(), connection, &request, &reply);
    EXPECT_EQ(task.doExecute(), c.expected);
    EXPECT_EQ(reply.size(), 0);
    EXPECT_EQ(printer->getObserverCount(), 0);
  }
}

// A reply that arrives after the transport gave up waiting finds the task
// gone: it is not written into the caller's buffers, which no longer exist
// (the sanitizer build would catch the write).
TEST_F(TaskTest, LateReplyIsNeverWrittenAfterTheCallerReturned) {
  control->queueReply(kHandle, kReply, FakeReplyMode::Late);
  auto request = std::make_unique<Data>(data(kRequest));
  auto reply = std::make_unique<Data>();
  auto task = std::make_unique<BidiTask>(printer.get(), connection, request.get(), reply.get());
  EXPECT_EQ(task->doExecute(), 1460);
  EXPECT_EQ(reply->size(), 0);
  task.reset();
  reply.reset();
  request.reset();
  const int before = control->getDeliveryCount();
  control->releaseLateReplies();
  ASSERT_TRUE(control->waitIdle(kWait));
  EXPECT_EQ(control->getDeliveryCount(), before + 1);
  EXPECT_EQ(printer->getObserverCount(), 0);
}

TEST_F(TaskTest, GenericExchangeReportsTheVisitorOrTheRequestsResult) {
  Data request = data(kRequest);
  Data reply(1, 0);
  control->setVisitorResult(VisitorName::objectStoreData, 2);
  GenericBidiTask failing(printer.get(), connection, &request, &reply, VisitorName::objectStoreData);
  EXPECT_EQ(failing.doExecute(), 2);
  control->setVisitorResult(VisitorName::objectStoreData, 0);
  control->queueReply(kHandle, kReply, FakeReplyMode::NoReply);
  GenericBidiTask timedOut(printer.get(), connection, &request, &reply, VisitorName::objectStoreData);
  EXPECT_EQ(timedOut.doExecute(), 1460);
  Data fresh = data(kRequest);
  control->queueReply(kHandle, kReply, FakeReplyMode::OnTime);
  GenericBidiTask answered(printer.get(), connection, &fresh, &reply, VisitorName::objectStoreData);
  EXPECT_EQ(answered.doExecute(), 0);
  // The base takes no packet as its reply.
  EXPECT_EQ(reply.size(), 0);
}

TEST(ClientNpaRequestFilterTest, OnlyCompleteUnreservedRequestsPass) {
  struct Case {
    Bytes packet;
    bool allowed;
  };
  const Case cases[] = {
      {{0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00}, false},  // job start
      {{0xA5, 0x00, 0x06, 0x50, 0x05, 0x01, 0x00, 0x00, 0x00}, false},  // job end
      {{0xA5, 0x00, 0x06, 0x50, 0x05, 0x02, 0x00, 0x00, 0x00}, true},
      {{0xA5, 0x00, 0x07, 0x50, 0x05, 0x02, 0x00, 0x00, 0x00}, false},  // length field does not match
      {{0xA5, 0x00, 0x06, 0x70, 0x05, 0x02, 0x00, 0x00, 0x00}, false},  // more packets follow
      {{0xA5, 0x00, 0x06, 0x50, 0xE0, 0x73, 0x01, 0x00, 0x00}, false},  // reserved request
      {{0xA5, 0x00, 0x07, 0x50, 0xE0, 0x73, 0x01, 0x00, 0x00, 0x00}, true},
      {{0xA5, 0x00, 0x02, 0x50, 0x05}, true},
      {{0xA5, 0x00, 0x01, 0x50}, false},
      {{0x1B, 0x00, 0x03, 0x50, 0x10, 0x20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.packet));
    EXPECT_EQ(isClientNpaRequestAllowed(c.packet.data(), static_cast<int>(c.packet.size())), c.allowed);
  }
  EXPECT_FALSE(isNpaRequestAllowed(nullptr, 9));
}

}  // namespace
