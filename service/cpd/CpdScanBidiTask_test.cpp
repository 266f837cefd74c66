// The Cpd scanner's ESC exchange task on the model's test printer, through
// the fake transport: the fixture of the model's task tests.
#include "service/cpd/CpdScanBidiTask.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"
#include "service/testing/TaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Data data(const Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }

std::string hex(const Bytes& bytes) { return toHexString(bytes.data(), static_cast<int>(bytes.size())); }

Bytes bytesOf(const Data& d) { return Bytes(d.getBuffer(), d.getBuffer() + d.size()); }

using TaskTest = TaskFixture;

TEST_F(TaskTest, ScanExchangeTakesTheResponseOfTheRequestsClass) {
  // This request and the one in the next test differ only in the byte at index 6: 0x80 here, 0x00
  // there, where no response is expected.
  const Bytes request = {0x1B, 0x7E, 0x7E, 0x7E, 0x00, 0x00, 0x80, 0x00};
  const Bytes response = {0x1B, 0x7E, 0x7E, 0x7E, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02};
  // Queued before doExecute, which sends the request and returns with the reply filled.
  control->queueReply(kHandle, response, FakeReplyMode::OnTime);
  // The task is given pointers to the request and the reply, so both are declared before it and
  // outlive it.
  Data requestData = data(request);
  Data reply;
  CpdScanBidiTask task(printer.get(), connection, &requestData, &reply);
  EXPECT_EQ(task.doExecute(), 0);
  EXPECT_EQ(bytesOf(reply), response);
  EXPECT_EQ(control->getVisits(kHandle).front(), "escCommandVisitor " + hex(request));
  // Answered: later packets are ignored.
  Data later = data(response);
  task.doUpdate(later);
  EXPECT_EQ(bytesOf(reply), response);
}

TEST_F(TaskTest, ScanRequestWithoutResponseIsDoneWithTheFirstPacket) {
  const Bytes request = {0x1B, 0x7E, 0x7E, 0x7E, 0x00, 0x00, 0x00, 0x00};
  Data requestData = data(request);
  Data reply;
  CpdScanBidiTask task(printer.get(), connection, &requestData, &reply);
  Data packet = data(request);
  // The packet is handed in directly, without doExecute. The first call drops the command, the
  // second finds none, and neither copies the packet, so the reply stays empty.
  task.doUpdate(packet);
  task.doUpdate(packet);
  EXPECT_EQ(reply.size(), 0);
}

}  // namespace
