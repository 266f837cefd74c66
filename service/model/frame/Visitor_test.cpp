#include "service/model/frame/Visitor.h"

#include "export/Common/Data.h"
#include "protocols/TransportNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The base itself is abstract: a transport's manager derives from it.
class PlainVisitorManager : public VisitorManager {};

TEST(VisitorTest, BaseManagerHandsOutMarkingVisitorsForAnyName) {
  PlainVisitorManager manager;
  for (const char* name : {VisitorName::npaData, VisitorName::escCommand, "noSuchVisitor", ""}) {
    SCOPED_TRACE(name);
    Visitor* visitor = manager.doGet(name);
    ASSERT_NE(visitor, nullptr);
    auto* marking = dynamic_cast<MarkingVisitor*>(visitor);
    ASSERT_NE(marking, nullptr);
    EXPECT_FALSE(marking->isVisited());
    manager.doRelease(visitor);
  }
  manager.doRelease(nullptr);
}

TEST(VisitorTest, FieldsStartEmptyAndKeepWhatIsSet) {
  MarkingVisitor visitor;
  EXPECT_EQ(visitor.getErrorCode(), 0);
  EXPECT_EQ(visitor.getTarget(), nullptr);
  EXPECT_EQ(visitor.getData(), nullptr);
  EXPECT_EQ(visitor.getNumber(), 0);
  EXPECT_EQ(visitor.getName(), "");

  Data data(3, 0x01);
  visitor.setData(&data);
  visitor.setNumber(-7);
  visitor.setErrorCode(ERROR_TIMEOUT);
  visitor.setName(VisitorName::cache);
  auto* component = reinterpret_cast<LinkedComponent*>(&data);  // only compared, never used
  visitor.setTarget(component);
  EXPECT_EQ(visitor.getData(), &data);
  EXPECT_EQ(visitor.getNumber(), -7);
  EXPECT_EQ(visitor.getErrorCode(), ERROR_TIMEOUT);
  EXPECT_EQ(visitor.getName(), "cacheVisitor");
  EXPECT_EQ(visitor.getTarget(), component);

  // The transports' names reach the same fields.
  EXPECT_EQ(visitor.getTarget(), component);
  EXPECT_EQ(visitor.getNumber(), -7);
  EXPECT_EQ(visitor.getErrorCode(), ERROR_TIMEOUT);
  visitor.setTarget(nullptr);
  visitor.setNumber(3);
  visitor.setErrorCode(ERROR_INVALID_FUNCTION);
  EXPECT_EQ(visitor.getTarget(), nullptr);
  EXPECT_EQ(visitor.getNumber(), 3);
  EXPECT_EQ(visitor.getErrorCode(), ERROR_INVALID_FUNCTION);
}

}  // namespace
