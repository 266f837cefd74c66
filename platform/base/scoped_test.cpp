#include "platform/base/scoped.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct Probe : platform::HandleObject {
  int* closed;
  explicit Probe(int* c) : closed(c) {}
  void onLastHandleClosed() override { ++*closed; }
};

TEST(ScopedHandle, ClosesOnceAcrossMovesAndResetsAndKeepsTheLastError) {
  int closedA = 0, closedB = 0;
  {
    platform::ScopedHandle a(platform::insertHandle(std::make_shared<Probe>(&closedA)));
    ASSERT_TRUE(a.isValid());
    platform::ScopedHandle moved(std::move(a));
    EXPECT_FALSE(a.isValid());
    platform::ScopedHandle b(platform::insertHandle(std::make_shared<Probe>(&closedB)));
    b = std::move(moved);  // closes b's first handle
    EXPECT_EQ(closedB, 1);
    EXPECT_EQ(closedA, 0);
    SetLastError(ERROR_ACCESS_DENIED);
    b.close();
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    b.close();  // nothing owned any more
  }
  EXPECT_EQ(closedA, 1);
  EXPECT_EQ(closedB, 1);
}

TEST(ScopedHandle, OwnsNeitherNullNorTheInvalidValueAndReleaseGivesUpOwnership) {
  for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    platform::ScopedHandle handle(none);
    EXPECT_FALSE(handle);
  }
  int closed = 0;
  HANDLE raw = nullptr;
  {
    platform::ScopedHandle handle(platform::insertHandle(std::make_shared<Probe>(&closed)));
    raw = handle.release();
  }
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(CloseHandle(raw));
  EXPECT_EQ(closed, 1);
}

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(ScopedFd, ClosesOnceAcrossMovesAndResetsAndKeepsErrno) {
  int raw[2];
  ASSERT_EQ(pipe(raw), 0);
  {
    platform::ScopedFd read(raw[0]);
    platform::ScopedFd write(raw[1]);
    platform::ScopedFd moved(std::move(read));
    EXPECT_FALSE(read.isValid());
    EXPECT_EQ(moved.get(), raw[0]);
    errno = ENOSPC;
    moved.reset();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(isOpen(raw[0]));
    EXPECT_TRUE(isOpen(raw[1]));
    const int kept = write.release();
    EXPECT_EQ(kept, raw[1]);
    write.reset(kept);
  }
  EXPECT_FALSE(isOpen(raw[1]));
}

}  // namespace
