#include "service/model/frame/LinkedComponent.h"

#include "export/Common/Data.h"
#include "service/model/frame/Device.h"
#include "service/model/frame/NullDevice.h"
#include "service/model/frame/Visitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts opens and closes and answers scripted results.
class CountingComponent : public LinkedComponent {
 public:
  DWORD doOpen() override {
    ++opens;
    return openResult;
  }
  DWORD doClose() override {
    ++closes;
    return closeResult;
  }
  DWORD openResult = 0;
  DWORD closeResult = 0;
  int opens = 0;
  int closes = 0;
};

// Notes every visitor that reaches it.
class RecordingComponent : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Visitor&) override { ++visits; }
  int visits = 0;
};

// A transport component that lets visitors pass through.
class SessionComponent : public LinkedComponent {
 public:
  using LinkedComponent::doAccept;
  void doAccept(Visitor& visitor) override { visitor.doAtSession(*this, getPeer(0)); }
};

class PlainVisitor : public Visitor {};

class PlainDevice : public Device {};

TEST(LinkedComponentTest, PeersAreChosenByIndexAndOnlyZeroAndOneAreSet) {
  LinkedComponent component;
  LinkedComponent upper;
  LinkedComponent lower;
  EXPECT_TRUE(component.setPeer(0, &upper));
  EXPECT_TRUE(component.setPeer(1, &lower));
  EXPECT_FALSE(component.setPeer(2, &upper));
  EXPECT_FALSE(component.setPeer(-1, &upper));
  EXPECT_EQ(component.getPeer(0), &upper);
  EXPECT_EQ(component.getPeer(1), &lower);
  EXPECT_EQ(component.getPeer(5), &lower);
}

TEST(LinkedComponentTest, FailedFirstOpenCountsNoUserAndIsTriedAgain) {
  CountingComponent component;
  component.openResult = 170;
  EXPECT_EQ(component.open(), ERROR_BUSY);
  EXPECT_EQ(component.getOpenCount(), 0);
  EXPECT_EQ(component.open(), ERROR_BUSY);
  EXPECT_EQ(component.opens, 2);
  component.openResult = 0;
  EXPECT_EQ(component.open(), 0);
  EXPECT_EQ(component.getOpenCount(), 1);
}

TEST(LinkedComponentTest, FirstUserOpensAndLastUserCloses) {
  CountingComponent component;
  component.closeResult = 31;
  EXPECT_EQ(component.open(), 0);
  EXPECT_EQ(component.open(), 0);
  EXPECT_EQ(component.opens, 1);
  EXPECT_EQ(component.close(), 0);
  EXPECT_EQ(component.getOpenCount(), 1);
  EXPECT_EQ(component.closes, 0);
  EXPECT_EQ(component.close(), ERROR_GEN_FAILURE);
  EXPECT_EQ(component.closes, 1);
  // A close without a user neither closes nor leaves a debt that would let
  // the next open skip the open.
  EXPECT_EQ(component.close(), 0);
  EXPECT_EQ(component.closes, 1);
  EXPECT_EQ(component.open(), 0);
  EXPECT_EQ(component.opens, 2);
}

TEST(LinkedComponentTest, BaseTakesNoDataAndNoVisitors) {
  LinkedComponent component;
  Data data(2, 0);
  component.doAccept(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_INVALID_FUNCTION);
  Data written(2, 0);
  component.doWrite(written);
  EXPECT_EQ(written.getErrorCode(), ERROR_INVALID_FUNCTION);
  PlainVisitor visitor;
  component.doAccept(visitor);
  EXPECT_EQ(visitor.getErrorCode(), ERROR_INVALID_FUNCTION);
  EXPECT_EQ(component.doOpen(), 0);
  EXPECT_EQ(component.doClose(), 0);
  component.setName("bidi");
  component.setNumber(7);
  EXPECT_EQ(component.getName(), "bidi");
  EXPECT_EQ(component.getNumber(), 7);
}

TEST(LinkedComponentTest, NullDeviceAnswersInvalidHandle) {
  NullDevice& null = NullDevice::getInstance();
  EXPECT_EQ(null.getName(), "null");
  EXPECT_EQ(null.open(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(null.getOpenCount(), 0);
  Data data(1, 0);
  null.doAccept(data);
  EXPECT_EQ(data.getErrorCode(), ERROR_INVALID_HANDLE);
  Data written(1, 0);
  null.doWrite(written);
  EXPECT_EQ(written.getErrorCode(), ERROR_INVALID_HANDLE);
  PlainVisitor visitor;
  null.doAccept(visitor);
  EXPECT_EQ(visitor.getErrorCode(), ERROR_INVALID_HANDLE);
}

TEST(LinkedComponentTest, VisitorPassesAwayFromTheSideItCameFrom) {
  struct Case {
    bool fromUpper;
    int upperVisits;
    int lowerVisits;
  };
  for (const Case& c : {Case{true, 0, 1}, Case{false, 1, 0}}) {
    SCOPED_TRACE(c.fromUpper);
    SessionComponent session;
    RecordingComponent upper;
    RecordingComponent lower;
    session.setPeer(0, &upper);
    session.setPeer(1, &lower);
    PlainVisitor visitor;
    visitor.setTarget(c.fromUpper ? static_cast<LinkedComponent*>(&upper) : &lower);
    session.doAccept(visitor);
    EXPECT_EQ(upper.visits, c.upperVisits);
    EXPECT_EQ(lower.visits, c.lowerVisits);
    EXPECT_EQ(visitor.getTarget(), &session);
  }
}

TEST(LinkedComponentTest, VisitEndsWhereTheChainEnds) {
  SessionComponent session;
  PlainDevice device;
  session.setPeer(0, &device);
  PlainVisitor visitor;
  visitor.setTarget(&device);
  session.doAccept(visitor);  // towards peer 1, which is not set
  EXPECT_EQ(visitor.getErrorCode(), 0);
  // A base visitor at a device does nothing.
  device.doAccept(visitor);
  EXPECT_EQ(visitor.getErrorCode(), 0);
}

}  // namespace
