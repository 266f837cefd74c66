// The fixture of the task framework's tests beside the scripted doubles of
// the scan core and the task dialogs: both found beside the framework and
// fresh, and message boxes answered OK at once. Header only (GoogleTest).
#pragma once

#include "center/testing/TaskDoubles.h"
#include "platform/base/base.h"

#include <gtest/gtest.h>

namespace center::testing {

class TaskTest : public ::testing::Test {
 protected:
  // A fixture of its own calls this first and stops on a fatal failure.
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    scan = scanCoreScript();
    dialogs = taskDialogsScript();
    ASSERT_NE(scan, nullptr) << "the scan core's double beside the framework";
    ASSERT_NE(dialogs, nullptr) << "the task dialogs' double beside the framework";
    scan->reset();  // the dialogs' script starts afresh with the test's root
  }
  ScanCoreScript* scan = nullptr;
  TaskDialogsScript* dialogs = nullptr;
};

}  // namespace center::testing
