// Gives every test its own sandbox root, so that registry, named objects and
// files never leak between tests or into the user's root.
#include "platform/base/base.h"
#include "platform/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A run of the tests in another mode of the root (the gallery's pictures on
// a display of 256 colours): PNQT_TEST_SETTINGS names root settings, as
// "displaybits=8;os=98", that every test's root starts with. A test that
// sets one itself has its own.
void seedRootSettings() {
  const char* settings = std::getenv("PNQT_TEST_SETTINGS");
  if (!settings) return;
  std::istringstream entries(settings);
  for (std::string entry; std::getline(entries, entry, ';');) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos && equals > 0)
      platform::setRootSetting(entry.substr(0, equals), entry.substr(equals + 1));
  }
}

class RootPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    root_ = std::make_unique<platform::testing::TempRoot>();
    seedRootSettings();
  }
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
