#include "objectstore/ObjectStoreCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

Data dataOf(const std::string& text) { return Data(text); }

ReplyHeader headerOf(const std::string& text) {
  return readReplyHeader(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

const std::string kHead = "<?xml version=\"1.0\"?>\r\n";

TEST(ReadReplyHeaderTest, TypesIdsAndResults) {
  const struct {
    std::string text;
    int type;
    std::uint32_t requestId;
    const char* result;
  } cases[] = {
      {kHead + "<response requestID=\"1000\"><IntegerElem>0</IntegerElem></response>", 1, 1000, "0"},
      {kHead + "<response requestID=\"1000abc\"><StringElem>job7</StringElem></response>", 1, 1000, "job7"},
      {kHead + "<response requestID=\"1000\"><MapElem/></response>", 1, 1000, ""},
      {kHead + "<response requestID=\"x\"/>", 1, 0, ""},
      {kHead + "<response requestID=\"99999999999\"/>", 1, 4294967295u, ""},
      {kHead + "<exception requestID=\"12\"><StringElem>bad</StringElem></exception>", 3, 12, ""},
      {kHead + "<method name=\"event\" requestID=\"1000\"><arg name=\"observer\">o</arg></method>", 2, 0, ""},
      {kHead + "<other/>", 2, 0, ""},
      {" " + kHead + "<response requestID=\"1\"/>", 0, 0, ""},
      {"<response requestID=\"1\"/>", 0, 0, ""},
      {kHead + "<response requestID=\"1\">", 0, 0, ""},
      {kHead + "<response requestID=\"1\"><IntegerElem>zz</IntegerElem></response>", 0, 0, ""},
      {"", 0, 0, ""},
      {"<", 0, 0, ""},
  };
  for (const auto& c : cases) {
    const ReplyHeader header = headerOf(c.text);
    EXPECT_EQ(header.type, c.type) << c.text;
    EXPECT_EQ(header.requestId, c.requestId) << c.text;
    EXPECT_EQ(header.resultText, c.result) << c.text;
  }
}

TEST(ReadReplyHeaderTest, LongMessagesAreNoReplies) {
  std::string text = kHead + "<response requestID=\"5\">";
  const std::string tail = "</response>";
  std::string exactly = text + std::string(10000 - text.size() - tail.size(), ' ') + tail;
  ASSERT_EQ(exactly.size(), 10000u);
  EXPECT_EQ(headerOf(exactly).type, ReplyHeader::response);
  std::string longer = text + std::string(10001 - text.size() - tail.size(), ' ') + tail;
  EXPECT_EQ(headerOf(longer).type, ReplyHeader::noReply);
  EXPECT_EQ(readReplyHeader(nullptr, 4).type, ReplyHeader::noReply);
}

TEST(ObjectStoreCommandTest, MatchesItsOwnReplyOnly) {
  const Data response = dataOf(kHead + "<response requestID=\"1000\"><IntegerElem>0</IntegerElem></response>");
  const Data exception = dataOf(kHead + "<exception requestID=\"1000\"/>");
  const Data event = dataOf(kHead + "<method name=\"event\" requestID=\"1000\"/>");
  const Data unreadable = dataOf(kHead + "<response requestID=\"1000\">");
  ObjectStoreCommand command(1000);
  ObjectStoreCommand other(1001);
  bool isException = true;
  EXPECT_TRUE(command.isReply(response, isException));
  EXPECT_FALSE(isException);
  EXPECT_TRUE(command.matches(response));
  EXPECT_FALSE(other.matches(response));
  EXPECT_TRUE(command.isReply(exception, isException));
  EXPECT_TRUE(isException);
  EXPECT_FALSE(other.isReply(exception, isException));
  EXPECT_FALSE(isException);
  EXPECT_FALSE(command.isReply(event, isException));
  EXPECT_FALSE(command.matches(unreadable));
  EXPECT_FALSE(command.matches(Data()));
  EXPECT_EQ(command.getRequestId(), 1000);
}

TEST(ObjectStoreCommandTest, ReadsTheUnreadBytesOfTheBuffer) {
  Data packet = dataOf("junk" + kHead + "<response requestID=\"3\"/>");
  packet.consume(4, false);
  EXPECT_TRUE(ObjectStoreCommand(3).matches(packet));
}

TEST(NextRequestIdTest, FirstIdIsAThousandMultipleThenCountsUp) {
  // Each test runs in a process of its own: this is the process's first id.
  const int first = nextRequestId();
  EXPECT_EQ(first % 1000, 0);
  EXPECT_GE(first, 1000);
  EXPECT_LE(first, 499000);
  EXPECT_EQ(nextRequestId(), first + 1);
  EXPECT_EQ(nextRequestId(), first + 2);
}

TEST(NextRequestIdTest, ManyThreadsNeverShareAnId) {
  constexpr int kThreads = 8;
  constexpr int kIdsPerThread = 20000;
  std::vector<std::vector<int>> ids(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&ids, t] {
      ids[t].reserve(kIdsPerThread);
      for (int i = 0; i < kIdsPerThread; ++i) ids[t].push_back(nextRequestId());
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<int> all;
  for (const auto& list : ids) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "an id was issued twice";
  // No id was lost either: they form one run.
  EXPECT_EQ(all.back() - all.front(), kThreads * kIdsPerThread - 1);
  EXPECT_GT(all.front(), 0);
}

}  // namespace
