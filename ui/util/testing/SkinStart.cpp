// The test skin's start-up code: it leaves a mark in the environment, which
// a skin loaded as data (resources only) must never leave.
#include "platform/base/base.h"

namespace {
[[maybe_unused]] const bool started = SetEnvironmentVariableA("PNQT_TEST_SKIN_STARTED", "1");
}  // namespace
