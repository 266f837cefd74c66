/*
 * Runs errorName over a table of numbers and expected texts: constants must come back under their
 * own names, and numbers without a name in unsigned decimal, so 0xFFFFFFFF reads "4294967295" and
 * not "-1".
 */
#include "platform/base/errornames.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorNameTest, NamesTheNumbersOfThePlatformAndGivesOthersInDecimal) {
  const struct {
    DWORD code;
    const char* name;
  } cases[] = {
      {ERROR_SUCCESS, "ERROR_SUCCESS"},
      {ERROR_INVALID_FUNCTION, "ERROR_INVALID_FUNCTION"},
      {ERROR_TIMEOUT, "ERROR_TIMEOUT"},
      {ERROR_INSUFFICIENT_BUFFER, "ERROR_INSUFFICIENT_BUFFER"},
      {ERROR_IO_DEVICE, "ERROR_IO_DEVICE"},
      {ERROR_HOST_UNREACHABLE, "ERROR_HOST_UNREACHABLE"},
      {ERROR_PRINT_MONITOR_IN_USE, "ERROR_PRINT_MONITOR_IN_USE"},
      {123456u, "123456"},
      {0xFFFFFFFFu, "4294967295"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::errorName(c.code), c.name) << c.code;
}

}  // namespace
