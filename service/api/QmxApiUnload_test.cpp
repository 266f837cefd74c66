// The service library's unload: a library that a host frees while the
// service still runs (no last stop), or after its last stop, leaves no
// transport plug-in loaded, no thread running and nothing allocated behind.
#include "service/api/QmxApi.h"
#include "service/testing/FakeTransportHarness.h"
#include "service/testing/ServiceLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr DWORD kClient = 7;

// The threads of this process; the library's own ones end with the stop.
long threadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<long>(std::distance(begin(tasks), end(tasks)));
}

// Whatever became unreachable so far (the library's memory is unmapped
// with it), where LeakSanitizer runs.
int leakedObjects() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check();
#else
  return 0;
#endif
}

enum class Unload { WhileRunning, AfterTheLastStop };

struct UnloadCase {
  const char* name;
  Unload unload;
};

void PrintTo(const UnloadCase& unloadCase, std::ostream* out) { *out << unloadCase.name; }

class ServiceUnloadTest : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(ServiceUnloadTest, TheLibraryEndsItsServiceTransportsAndThreadsWithIt) {
  // A sanitizer's runtime starts its own background thread with the
  // process's first thread; one thread made and joined first keeps it out
  // of the count.
  std::thread([] {}).join();
  const long threadsBefore = threadCount();
  std::optional<ServiceLibrary> lib;
  lib.emplace();
  ASSERT_NE(lib->module(), nullptr);
  fake_transport::registerTransport();
  ASSERT_EQ(QMX(*lib, QmxInitialize)(), 0u);
  // A discovery loads the plug-in into the running service, whose reader
  // thread then runs.
  ASSERT_EQ(QMX(*lib, QmxDiscovery)(kClient, "FAKE", ""), 0u);
  ASSERT_TRUE(fake_transport::isLoaded());
  ASSERT_GT(threadCount(), threadsBefore);
  if (GetParam().unload == Unload::AfterTheLastStop) {
    ASSERT_EQ(QMX(*lib, QmxUninitialize)(), 0u);
  }

  lib.reset();

  EXPECT_EQ(GetModuleHandleA("PNQTserv.dll"), nullptr) << "the library stayed loaded";
  EXPECT_FALSE(fake_transport::isLoaded()) << "the transport plug-in outlived the library";
  EXPECT_EQ(threadCount(), threadsBefore) << "a thread of the service still runs";
  EXPECT_EQ(leakedObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(Unloads, ServiceUnloadTest,
                         ::testing::Values(UnloadCase{"WhileRunning", Unload::WhileRunning},
                                           UnloadCase{"AfterTheLastStop", Unload::AfterTheLastStop}),
                         [](const ::testing::TestParamInfo<UnloadCase>& info) { return info.param.name; });

}  // namespace
