#include "legacy/core/BidiRequests.h"

#include <gtest/gtest.h>

namespace legacy {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(BidiRequestsTest, FunctionsGiveTheirCannedRequests) {
  struct Case {
    DWORD function;
    Bytes request;
  };
  const Case cases[] = {
      {0, {0xA5, 0x00, 0x00}},
      {1, {0xA5, 0x00, 0x03, 0x50, 0x04, 0x00}},
      {13, {0xA5, 0x00, 0x03, 0x50, 0x04, 0x0C}},
      {19, {0xA5, 0x00, 0x04, 0x50, 0x01, 0x03, 0x00}},
      {60, {0xA5, 0x00, 0x06, 0x50, 0x03, 0x03, 0x00, 0x00, 0x00}},
      {67, {0xA5, 0x00, 0x04, 0x50, 0xE0, 0xE1, 0x04}},
      {90, {0xA5, 0x00, 0x07, 0x50, 0xE0, 0xEB, 0x01, 0x00, 0xC9, 0x02}},
      {136, {0xA5, 0x00, 0x07, 0x50, 0xE0, 0xEB, 0x01, 0x00, 0xC9, 0x08}},
      {144, {0xA5, 0x00, 0x04, 0x50, 0xE0, 0xE7, 0x10}},
      {147, {0xA5, 0x00, 0x01, 0x50}},
      {160, {0xA5, 0x00, 0x05, 0x50, 0xE0, 0x0A, 0x1D, 0x70}},
      {167, {0xA5, 0x00, 0x07, 0x50, 0xE0, 0xEB, 0x00, 0x00, 0x00, 0xB2}},
      {171, {0xA5, 0x00, 0x05, 0x50, 0xE0, 0x81, 0x00, 0xFF}},
      {176, {0xA5, 0x00, 0x04, 0x50, 0xE0, 0x73, 0x06}},
      {180, {0xA5, 0x00, 0x04, 0x50, 0xE0, 0x73, 0x08}},
  };
  for (const Case& c : cases) EXPECT_EQ(cannedRequest(c.function), c.request) << c.function;
  // Every request states its own length and none is longer than 10 bytes.
  for (DWORD f = 0; f <= 181; ++f) {
    const Bytes request = cannedRequest(f);
    if (request.empty()) continue;
    EXPECT_EQ(request.size(), request[2] + 3u) << f;
    EXPECT_LE(request.size(), 10u) << f;
  }
}

TEST(BidiRequestsTest, FunctionsWithoutARequestAreRefused) {
  for (DWORD f : {14u, 15u, 17u, 22u, 31u, 47u, 57u, 98u, 181u, 182u, 0xFFFFu})
    EXPECT_FALSE(buildBidiRequest(f, nullptr, 0).has_value()) << f;
}

TEST(BidiRequestsTest, ExtraBytesAreAppendedAndCountedUpTo512Bytes) {
  const unsigned char extra[] = {0xAA, 0xBB};
  EXPECT_EQ(*buildBidiRequest(1, extra, 2), (Bytes{0xA5, 0x00, 0x05, 0x50, 0x04, 0x00, 0xAA, 0xBB}));
  const Bytes big(512 - 6, 0x11);
  const auto fits = buildBidiRequest(1, big.data(), static_cast<DWORD>(big.size()));
  ASSERT_EQ(fits->size(), 512u);
  EXPECT_EQ((*fits)[1], 0x01);
  EXPECT_EQ((*fits)[2], 0xFD);
  // One byte more and the extra data is left out.
  const Bytes tooBig(512 - 5, 0x11);
  EXPECT_EQ(buildBidiRequest(1, tooBig.data(), static_cast<DWORD>(tooBig.size()))->size(), 6u);
  EXPECT_EQ(buildBidiRequest(1, nullptr, 9)->size(), 6u);
  // The pass-through sends the caller's packet as it is.
  const unsigned char own[] = {0xA5, 0x00, 0x01, 0x77};
  EXPECT_EQ(*buildBidiRequest(kPassThroughFunction, own, 4), Bytes(own, own + 4));
}

TEST(BidiRequestsTest, RepliesLoseTheirHeaderAndNeverReadPastTheBytesReceived) {
  struct Case {
    DWORD function;
    std::size_t capacity;
    std::size_t replyLength;
    std::size_t body;
  };
  const Case cases[] = {
      {64, 64, 9, 4},     {64, 64, 0, 0},  {64, 64, 5, 0},   {64, 64, 1, 0},  {64, 64, 4, 0},
      {170, 64, 9, 9},    {170, 64, 3, 3}, {64, 8, 900, 3},  {170, 8, 900, 8}, {64, 0, 12, 0},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> reply(std::max<std::size_t>(c.capacity, 1));
    for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(bidiReplyBody(c.function, reply.data(), c.capacity, c.replyLength), c.body)
        << c.function << " " << c.replyLength;
    if (c.function != kPassThroughFunction && c.body > 0) {
      EXPECT_EQ(reply[0], 5);
    }
  }
}

}  // namespace
}  // namespace legacy
