#include "transports/esc/FilterEscCommands.h"

#include <gtest/gtest.h>

#include "service/model/testing/ComponentProbe.h"

namespace {

using model_testing::Bytes;
using model_testing::bytesOf;

Data dataOf(const Bytes& bytes) { return Data(bytes.data(), static_cast<int>(bytes.size())); }

class FilterEscCommandsTest : public ::testing::Test {};

// Runs the chunks through a filter and collects every command handed out.
std::vector<Bytes> cut(const std::vector<Bytes>& chunks, int* left = nullptr) {
  FilterEscCommands filter;
  std::vector<Bytes> commands;
  for (const auto& chunk : chunks) {
    filter.addData(dataOf(chunk));
    for (;;) {
      Data command;
      if (!filter.getNext(command)) {
        EXPECT_EQ(command.getTransferred(), 0);
        break;
      }
      commands.push_back(bytesOf(command));
    }
  }
  if (left) *left = filter.getStreamSize();
  return commands;
}

Bytes command(std::size_t payload) {
  // A generic ESC header with its payload length in bytes 4-5.
  Bytes bytes = {
      0x1B, 0x7A, 0x7A, 0x7A, static_cast<std::uint8_t>(payload & 0xFF), static_cast<std::uint8_t>(payload >> 8),
      0x00, 0x00};
  for (std::size_t i = 0; i < payload; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

TEST_F(FilterEscCommandsTest, DropsWhatCannotStartACommand) {
  Bytes stream = {0x00, 0x00};
  const Bytes one = command(4);
  stream.insert(stream.end(), one.begin(), one.end());
  EXPECT_EQ(cut({stream}), std::vector<Bytes>{one});
}

TEST_F(FilterEscCommandsTest, WaitsForAWholeHeaderAndAWholePayload) {
  const Bytes whole = command(100);
  int left = 0;
  EXPECT_TRUE(cut({Bytes(whole.begin(), whole.begin() + 7)}, &left).empty());
  EXPECT_EQ(left, 7);
  const Bytes first(whole.begin(), whole.begin() + 58);
  const Bytes rest(whole.begin() + 58, whole.end());
  EXPECT_TRUE(cut({first}).empty());
  Bytes next = command(0);
  Bytes tail = rest;
  tail.insert(tail.end(), next.begin(), next.end());
  const auto commands = cut({first, tail});
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].size(), 108u);
  EXPECT_EQ(commands[0], whole);
  EXPECT_EQ(commands[1], next);
}

TEST_F(FilterEscCommandsTest, TwoCommandsInOneBufferComeOutOneByOne) {
  Bytes stream = command(3);
  const Bytes second = command(5);
  stream.insert(stream.end(), second.begin(), second.end());
  const auto commands = cut({stream});
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1], second);
}

TEST_F(FilterEscCommandsTest, ScanDataPacketsUseTheirOwnLengthField) {
  // Scan data: 1B 73 64, payload length in bytes 3-4.
  Bytes packet = {0x1B, 0x73, 0x64, 0x04, 0x00, 0x00, 0x00, 0x00, 1, 2, 3, 4};
  EXPECT_EQ(cut({packet}), std::vector<Bytes>{packet});
}

}  // namespace
