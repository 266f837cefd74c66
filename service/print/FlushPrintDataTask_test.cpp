// The one-shot tasks (the print writer's flush, a property, the start of NPA
// mode) on the model's test printer, through the fake transport: the
// fixture of the model's task tests.
#include "service/print/FlushPrintDataTask.h"

#include "export/Common/Data.h"
#include "protocols/NpaCommands.h"
#include "protocols/TransportNames.h"
#include "service/model/settings/PropertyKeys.h"
#include "service/model/tasks/SetPropertyTask.h"
#include "service/model/tasks/StartNpaModeTask.h"
#include "service/testing/TaskFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TaskTest = TaskFixture;

TEST_F(TaskTest, OneShotTasksCarryTheirDataThroughTheirVisitor) {
  control->setVisitorResult(VisitorName::flushPrintBuffer, 31);
  FlushPrintDataTask flush(printer.get(), connection);
  EXPECT_EQ(flush.doExecute(), 31);

  SetPropertyTask property(printer.get(), connection, "<Portname>USB002</Portname>", PropertyKey::Portname);
  EXPECT_EQ(property.doExecute(), 0);

  StartNpaModeTask start(printer.get(), connection);
  EXPECT_EQ(start.doExecute(), 0);

  StartNpaModeCommand command;
  const Data text(std::string("<Portname>USB002</Portname>"));
  EXPECT_EQ(control->getVisits(kHandle),
            (std::vector<std::string>{"flushPrintBufferVisitor",
                                      std::string(PropertyKey::Portname) + " " + toHexString(text.getBuffer(), text.size()),
                                      "startNpaModeVisitor " + toHexString(command.getPacket().getBuffer(),
                                                                           command.getPacket().size())}));
}

}  // namespace
