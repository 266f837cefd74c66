#include "protocols/EscCommandFactory.h"

#include "protocols/EscScanCommands.h"
#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using protocols_testing::hex;
using protocols_testing::hexOf;

namespace {

// Bytes, the class the factory makes of them, and that object's header size,
// payload length and need of a response.
struct MakeCase {
  const char* bytes;
  const char* name;
  int headerSize;
  int payloadLength;
  bool requiresResponse;
};

const MakeCase kMakeCases[] = {
    // No packet: empty, not 0x1B, fewer than 8 bytes.
    {"", "NullEscCommand", 0, 0, false},
    {"1C 53 53 07 00 00 00 00", "NullEscCommand", 0, 0, false},
    {"00", "NullEscCommand", 0, 0, false},
    {"1B", "NullEscCommand", 0, 0, false},
    {"1B 53", "NullEscCommand", 0, 0, false},
    {"1B 53 53", "NullEscCommand", 0, 0, false},
    {"1B 53 53 07", "NullEscCommand", 0, 0, false},
    {"1B 53 53 07 00", "NullEscCommand", 0, 0, false},
    {"1B 53 44 01 02 03", "NullEscCommand", 0, 0, false},
    {"1B 53 53 07 00 00 00", "NullEscCommand", 0, 0, false},
    // Scan commands.
    {"1B 53 41 00 00 00 00 00", "HScanAbortEscCommand", 8, 0, false},
    {"1B 53 47 00 00 00 00 00", "HScanGoEscCommand", 8, 0, false},
    {"1B 53 46 00 00 00 00 00", "HScanAdfStatusEscCommand", 8, 0, true},
    {"1B 53 4D 01 02 03 04 05", "HScanClippingEscCommand", 8, 0, true},
    {"1B 53 43 01 02 03 04 05", "HScanColorFormatEscCommand", 8, 0, true},
    {"1B 53 44 01 02 03 04 05", "HScanDpiEscCommand", 8, 0, true},
    {"1B 53 49 01 02 03 04 05", "HScanImageFilterEscCommand", 8, 0, true},
    {"1B 53 4A 01 02 03 04 05", "HScanImageProcessingEscCommand", 8, 0, true},
    {"1B 53 52 01 02 03 04 05", "HScanRawEscCommand", 8, 0, true},
    {"1B 53 58 01 02 03 04 05", "HScanExposureTimeEscCommand", 8, 0, true},
    {"1B 53 4F 01 02 03 04 05", "HScanOffsetEscCommand", 8, 0, true},
    {"1B 53 5A 01 02 03 04 05", "HScanSizeEscCommand", 8, 0, true},
    {"1B 53 56 00 00 00 00 00", "HScanVersionEscCommand", 8, 0, true},
    {"1B 53 54 00 00 00 00 00", "HScanSmartEscCommand", 8, 0, true},
    {"1B 53 4B 00 11 22 33 44", "HScanStatusGetEscCommand", 8, 0, true},
    // Whole-header recognition fails on any parameter byte.
    {"1B 53 41 00 00 00 01 00", "StandardEscCommand", 8, 0, false},
    {"1B 53 47 01 00 00 00 00", "StandardEscCommand", 8, 0, false},
    {"1B 53 47 00 00 00 80 00", "StandardEscCommand", 8, 0, true},
    {"1B 53 56 00 00 00 00 01", "StandardEscCommand", 8, 0, false},
    {"1B 53 4B 01 00 00 00 00", "StandardEscCommand", 8, 0, false},
    // Copy, lock and device commands.
    {"1B 43 53 53 02 00 00 00", "HCopyPaperSizeSetEscCommand", 8, 0, true},
    {"1B 43 50 47 00 00 00 00", "HCopyParameterGetEscCommand", 8, 0, true},
    {"1B 44 43 4C 00 00 00 00", "HDevCopyLockEscCommand", 8, 0, true},
    {"1B 44 43 4C 01 00 00 00", "StandardEscCommand", 8, 1, false},
    {"1B 44 43 55 00 00 00 00", "HDevCopyUnlockEscCommand", 8, 0, true},
    {"1B 44 53 4C 00 00 00 00", "HDevScanLockEscCommand", 8, 0, true},
    {"1B 44 53 55 00 00 00 00", "HDevScanUnlockEscCommand", 8, 0, true},
    {"1B 44 50 47 01 02 03 04", "HDevParameterGetEscCommand", 8, 0, true},
    {"1B 44 50 53 07 00 05 00", "HDevParameterSetEscCommand", 8, 5, true},
    {"1B 44 48 52 01 02 03 04", "HDevNetworkScanRequestEscCommand", 8, 0, true},
    {"1B 44 48 4C 10 00 10 00", "HDevHostNameListSetEscCommand", 8, 0, true},
    // Fax-modem commands; requests and answers alike.
    {"1B 46 01 00 20 00 00 00", "HFaxModemDataSendEscCommand", 8, 32, true},
    {"1B 46 02 00 03 00 00 00", "HFaxModemDataGetEscCommand", 8, 3, true},
    {"1B 46 03 00 01 00 00 00", "HFaxModemStatusEscCommand", 8, 1, true},
    {"1B 46 04 00 02 00 00 00", "HFaxQueryBufferSpaceEscCommand", 8, 2, true},
    {"1B 46 05 00 10 00 00 00", "HFaxAbortEscCommand", 8, 0, true},
    {"1B 46 06 00 00 00 00 00", "StandardEscCommand", 8, 0, false},
    {"1B 46 01 01 00 00 00 00", "StandardEscCommand", 8, 0, false},
    // Device replies.
    {"1B 53 53 07 00 00 00 00", "PStatusEscCommand", 8, 0, false},
    {"1B 53 53 0B FF FF FF FF", "PStatusEscCommand", 8, 0, false},
    {"1B 73 64 00 01 00 00 00", "PScanDataEscCommand", 8, 256, false},
    {"1B 73 76 04 00 00 00 00 01 02 03 04", "PScanVersionEscCommand", 8, 4, false},
    {"1B 63 64 02 00 00 00 00", "PCopyDataEscCommand", 8, 2, false},
    {"1B 64 70 67 09 00 02 00", "PDevParameterGetStatusEscCommand", 8, 2, false},
    {"1B 46 68 72 01 02 03 04", "PDevNetworkScanStatusEscCommand", 8, 0, false},
    // Anything else well-formed is generic: length in bytes 4-5, bit 7 of
    // byte 6 asks for a response.
    {"1B 41 42 43 00 00 80 00", "StandardEscCommand", 8, 0, true},
    {"1B 41 42 43 05 01 00 00", "StandardEscCommand", 8, 261, false},
    {"1B 00 00 00 00 00 00 00", "StandardEscCommand", 8, 0, false},
    {"1B 73 65 00 00 00 00 00", "StandardEscCommand", 8, 0, false},
};

TEST(EscCommandFactoryTest, EveryBufferBecomesTheRightCommand) {
  EscCommandFactory* factory = EscCommandFactory::getInstance();
  for (const MakeCase& c : kMakeCases) {
    SCOPED_TRACE(c.bytes);
    const Data bytes = hex(c.bytes);
    const std::unique_ptr<EscCommand> command(factory->makeCommand(bytes));
    ASSERT_NE(command.get(), nullptr);
    EXPECT_EQ(command->getName(), c.name);
    EXPECT_EQ(command->getHeaderSize(), c.headerSize);
    EXPECT_EQ(command->getPayloadLength(), c.payloadLength);
    EXPECT_EQ(command->requiresResponse(), c.requiresResponse);
    // A command keeps the bytes it was made from; a null command holds none.
    EXPECT_EQ(hexOf(*command), c.headerSize ? hexOf(bytes) : "");
  }
}

TEST(EscCommandFactoryTest, GenericCommandKeepsTheIdentifierOfItsBytes) {
  const std::unique_ptr<EscCommand> command(EscCommandFactory::getInstance()->makeCommand(hex("1B 53 41 00 00 00 01 00")));
  ASSERT_EQ(command->getName(), "StandardEscCommand");
  EXPECT_EQ(hexOf(static_cast<StandardEscCommand&>(*command).getCommandId(), 3), "53 41 00");
  EXPECT_FALSE(command->requiresResponse());
}

TEST(EscCommandFactoryTest, BufferOfTwoPacketsKeepsAllBytesAndTheFirstLength) {
  const std::unique_ptr<EscCommand> command(
      EscCommandFactory::getInstance()->makeCommand(hex("1B 73 64 02 00 00 00 00 AA BB 1B 53 53 00 00 00 00 00")));
  EXPECT_EQ(command->getName(), "PScanDataEscCommand");
  EXPECT_EQ(command->size(), 18);
  EXPECT_EQ(command->getPayloadLength(), 2);
}

TEST(EscCommandFactoryTest, RegistrationKeepsOneObjectPerClass) {
  EscCommandFactory* factory = EscCommandFactory::getInstance();
  EXPECT_EQ(factory->getRegisteredCount(), 36);
  factory->registerCommand(HScanGoEscCommand());
  EXPECT_EQ(factory->getRegisteredCount(), 36);
  // A generic command makes no default object, so nothing is added.
  factory->registerCommand(StandardEscCommand(hex("1B 41 42 43 00 00 00 00")));
  EXPECT_EQ(factory->getRegisteredCount(), 36);
  factory->registerCommand(NullEscCommand());
  EXPECT_EQ(factory->getRegisteredCount(), 37);
}

TEST(EscCommandFactoryTest, ThreadsRacingOnTheFirstCallShareOneFactory) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::vector<EscCommandFactory*> seen(kThreads, nullptr);
  std::vector<std::string> names(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      seen[i] = EscCommandFactory::getInstance();
      const std::unique_ptr<EscCommand> command(seen[i]->makeCommand(hex("1B 53 53 00 00 00 00 00")));
      names[i] = command->getName();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(names[i], "PStatusEscCommand");
  }
}

}  // namespace
