#include "transports/iplib/IpLibrary.h"

#include "transports/iplib/WinSockException.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(IpLibraryTest, ThreadsAskingAtOnceShareOneInstanceAndOneStartup) {
  std::vector<IpLibrary*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &IpLibrary::getInstance(); });
  for (auto& thread : threads) thread.join();
  for (IpLibrary* instance : seen) EXPECT_EQ(instance, seen[0]);
  EXPECT_EQ(IpLibrary::startupCount(), 1);
  EXPECT_NE(seen[0]->socket, nullptr);
  EXPECT_NE(seen[0]->shutdown, nullptr);
}

TEST(WinSockExceptionTest, DescriptionNamesTheCodeAndItsSystemText) {
  WinSockException e("Socket", 10054, "file", 1);
  EXPECT_EQ(e.getCode(), 10054);
  const std::string detail = e.getDetail();
  EXPECT_EQ(detail.rfind("WINSOCK(10054) ", 0), 0u) << detail;
  EXPECT_GT(detail.size(), std::string("WINSOCK(10054) ").size()) << detail;
}
