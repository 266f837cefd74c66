// Gives every test its own sandbox root, so that registry, named objects and
// files never leak between tests or into the user's root.
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class RootPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { root_ = std::make_unique<platform::testing::TempRoot>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { root_.reset(); }

 private:
  std::unique_ptr<platform::testing::TempRoot> root_;
};

}  // namespace

// Font lookup keeps caches for the life of the process and never frees them
// (the library has no safe teardown while fonts are in use): not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  // Tests run headless even from a desktop session: windows reach a display
  // only in the tests that start one of their own.
  unsetenv("DISPLAY");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RootPerTest);
  return RUN_ALL_TESTS();
}
