// libFuzzer target of the utility library's exports as a host and a person
// use them: each input is a run of steps (two bytes a step: an export with
// its topic or printer state, or Escape to an open window), made by a host
// that loads the library by name and calls it on its own thread, which may
// be inside a modal loop of the library; each window that opened since the
// step before is given Escape. After each run what is left is closed, so
// the next run starts with no session. Never a crash, a leak, or a call
// that does not return.
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/utility/window/testing/ExportsDriver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Steps of one run: enough for the nested loops of several sessions, few
// enough that a run stays under a second.
constexpr std::size_t kMaxSteps = 24;

struct Host {
  ui::testing::HostDouble host{"pnqtxku.dll", "XKUFilterDllMsg"};
  platform::user::testing::UiDriver ui{5000};
  utility_testing::ExportsDriver driver{host, ui};
};

}  // namespace

// Font lookup keeps caches for the life of the process: not our leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Windows reach no display.
  unsetenv("DISPLAY");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Made once: the library stays loaded from run to run, as in a host.
  static Host* const host = new Host;
  if (!host->host.loaded()) {
    std::fprintf(stderr, "pnqtxku.dll not loaded\n");
    std::abort();
  }
  const auto steps = utility_testing::ExportsDriver::decode(data, size, kMaxSteps);
  if (!host->driver.run(steps)) {
    std::fprintf(stderr, "%s\nsteps: %s\n", host->driver.failure().c_str(),
                 utility_testing::ExportsDriver::describe(steps).c_str());
    std::abort();
  }
  return 0;
}
