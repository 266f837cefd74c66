#include "transports/usb1/scan/FilterEscCommands.h"

#include <gtest/gtest.h>

#include "transports/usb1/testing/PrintTesting.h"

namespace {

using namespace usb1_testing;

class FilterEscCommandsTest : public PrintFixture {};

// Runs the chunks through a filter and collects every command handed out.
std::vector<sim::Bytes> cut(const std::vector<sim::Bytes>& chunks, int* left = nullptr) {
  FilterEscCommands filter;
  std::vector<sim::Bytes> commands;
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

sim::Bytes command(std::size_t payload) {
  // A generic ESC header with its payload length in bytes 4-5.
  sim::Bytes bytes = {
      0x1B, 0x7A, 0x7A, 0x7A, static_cast<std::uint8_t>(payload & 0xFF), static_cast<std::uint8_t>(payload >> 8),
      0x00, 0x00};
  for (std::size_t i = 0; i < payload; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

TEST_F(FilterEscCommandsTest, DropsWhatCannotStartACommand) {
  sim::Bytes stream = {0x00, 0x00};
  const sim::Bytes one = command(4);
  stream.insert(stream.end(), one.begin(), one.end());
  EXPECT_EQ(cut({stream}), std::vector<sim::Bytes>{one});
}

TEST_F(FilterEscCommandsTest, WaitsForAWholeHeaderAndAWholePayload) {
  const sim::Bytes whole = command(100);
  int left = 0;
  EXPECT_TRUE(cut({sim::Bytes(whole.begin(), whole.begin() + 7)}, &left).empty());
  EXPECT_EQ(left, 7);
  const sim::Bytes first(whole.begin(), whole.begin() + 58);
  const sim::Bytes rest(whole.begin() + 58, whole.end());
  EXPECT_TRUE(cut({first}).empty());
  sim::Bytes next = command(0);
  sim::Bytes tail = rest;
  tail.insert(tail.end(), next.begin(), next.end());
  const auto commands = cut({first, tail});
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].size(), 108u);
  EXPECT_EQ(commands[0], whole);
  EXPECT_EQ(commands[1], next);
}

TEST_F(FilterEscCommandsTest, TwoCommandsInOneBufferComeOutOneByOne) {
  sim::Bytes stream = command(3);
  const sim::Bytes second = command(5);
  stream.insert(stream.end(), second.begin(), second.end());
  const auto commands = cut({stream});
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1], second);
}

TEST_F(FilterEscCommandsTest, ScanDataPacketsUseTheirOwnLengthField) {
  // Scan data: 1B 73 64, payload length in bytes 3-4.
  sim::Bytes packet = {0x1B, 0x73, 0x64, 0x04, 0x00, 0x00, 0x00, 0x00, 1, 2, 3, 4};
  EXPECT_EQ(cut({packet}), std::vector<sim::Bytes>{packet});
}

}  // namespace
