/*
 * Puts a test printer on the fake transport; the transport is registered before the connection is
 * requested, and the control is fetched last.
 */
#include "service/testing/TaskFixture.h"

#include "protocols/TransportNames.h"

namespace {

constexpr DWORD kIdleWait = 10000;

}  // namespace

void TaskFixture::SetUp() {
  ServiceFixture::SetUp();
  fake_transport::registerTransport();
  printer = std::make_unique<TestPrinter>();
  printer->setTransportString(fake_transport::deviceText(kHandle, "CpdPrinter"));
  printer->setBidiAllowedFlag(true);
  connection = printer->getConnection(ConnectionName::bidi);
  control = fake_transport::control();
  ASSERT_NE(control, nullptr);
}

void TaskFixture::TearDown() {
  // TearDown also runs after a failed SetUp, where control can be null.
  if (control) control->waitIdle(kIdleWait);
  printer->releaseConnection(connection);
  printer.reset();
  ServiceFixture::TearDown();
}
