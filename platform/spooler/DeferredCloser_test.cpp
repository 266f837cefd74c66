#include "platform/spooler/DeferredCloser.h"

#include "platform/base/scoped.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::ScopedFd;
using platform::spooler::DeferredCloser;

// A pipe whose write end is handed over: its read end sees the end of data
// once that end is closed.
struct Pipe {
  Pipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    readEnd.reset(ends[0]);
    writeEnd.reset(ends[1]);
  }
  // Whether the write end is closed, waiting at most `milliseconds`.
  bool closedWithin(int milliseconds) const {
    pollfd ready{readEnd.get(), POLLIN, 0};
    if (::poll(&ready, 1, milliseconds) != 1) return false;
    char byte = 0;
    return ::read(readEnd.get(), &byte, 1) == 0;
  }
  ScopedFd readEnd;
  ScopedFd writeEnd;
};

TEST(DeferredCloserTest, ClosesEachDescriptorHandedOver) {
  DeferredCloser closer;
  for (int i = 0; i < 3; ++i) {
    Pipe pipe;
    closer.close(std::move(pipe.writeEnd));
    EXPECT_FALSE(pipe.writeEnd);
    EXPECT_TRUE(pipe.closedWithin(10000)) << "descriptor " << i;
  }
}

TEST(DeferredCloserTest, ClosesEverythingHandedOverBeforeItEnds) {
  std::vector<Pipe> pipes(8);
  {
    DeferredCloser closer;
    for (Pipe& pipe : pipes) closer.close(std::move(pipe.writeEnd));
  }
  for (const Pipe& pipe : pipes) EXPECT_TRUE(pipe.closedWithin(0));
}

}  // namespace
