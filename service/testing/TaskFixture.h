// The fixture of the task tests: the model's test printer on the fake
// transport (device kHandle), its bidi connection held for the test, and
// the fake's control. At the end the fake's reader is let finish before
// the connection goes.
#pragma once

#include "service/testing/FakeTransportControl.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/TestDevices.h"

#include <memory>

class LinkedComponent;

class TaskFixture : public ServiceFixture {
 protected:
  static constexpr DWORD kHandle = 40;

  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<TestPrinter> printer;
  LinkedComponent* connection = nullptr;
  FakeTransportControl* control = nullptr;
};
