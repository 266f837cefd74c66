#include "protocols/EscCommand.h"

#include "export/Common/Win32Exception.h"
#include "protocols/EscCommandFactory.h"
#include "protocols/EscDeviceCommands.h"
#include "protocols/EscFaxCommands.h"
#include "protocols/EscReplies.h"
#include "protocols/EscScanCommands.h"
#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using protocols_testing::hex;
using protocols_testing::hexOf;

namespace {

template <class Command>
std::unique_ptr<EscCommand> makeDefault() {
  return std::make_unique<Command>();
}

// Every typed class with the packet its default object holds and what it
// expects of the device.
struct TypedCase {
  std::unique_ptr<EscCommand> (*make)();
  const char* name;
  const char* packet;
  bool requiresResponse;
  const char* responsePrefix;
  const char* responseClass;
};

const TypedCase kTypedCases[] = {
    // Scan commands.
    {makeDefault<HScanAbortEscCommand>, "HScanAbortEscCommand", "1B 53 41 00 00 00 00 00", false, "", ""},
    {makeDefault<HScanGoEscCommand>, "HScanGoEscCommand", "1B 53 47 00 00 00 00 00", false, "", ""},
    {makeDefault<HScanAdfStatusEscCommand>, "HScanAdfStatusEscCommand", "1B 53 46 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanClippingEscCommand>, "HScanClippingEscCommand", "1B 53 4D 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanColorFormatEscCommand>, "HScanColorFormatEscCommand", "1B 53 43 00 00 00 00 00", true,
     "1B 53 53", "PStatusEscCommand"},
    {makeDefault<HScanDpiEscCommand>, "HScanDpiEscCommand", "1B 53 44 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanImageFilterEscCommand>, "HScanImageFilterEscCommand", "1B 53 49 00 00 00 00 00", true,
     "1B 53 53", "PStatusEscCommand"},
    {makeDefault<HScanImageProcessingEscCommand>, "HScanImageProcessingEscCommand", "1B 53 4A 00 00 00 00 00", true,
     "1B 53 53", "PStatusEscCommand"},
    {makeDefault<HScanRawEscCommand>, "HScanRawEscCommand", "1B 53 52 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanExposureTimeEscCommand>, "HScanExposureTimeEscCommand", "1B 53 58 00 00 00 00 00", true,
     "1B 53 53", "PStatusEscCommand"},
    {makeDefault<HScanOffsetEscCommand>, "HScanOffsetEscCommand", "1B 53 4F 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanSizeEscCommand>, "HScanSizeEscCommand", "1B 53 5A 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanVersionEscCommand>, "HScanVersionEscCommand", "1B 53 56 00 00 00 00 00", true, "1B 73 76",
     "PScanVersionEscCommand"},
    {makeDefault<HScanSmartEscCommand>, "HScanSmartEscCommand", "1B 53 54 00 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HScanStatusGetEscCommand>, "HScanStatusGetEscCommand", "1B 53 4B 00 00 00 00 00", true,
     "1B 53 4B 00", "HScanStatusGetEscCommand"},
    // Copy, lock and device commands.
    {makeDefault<HCopyPaperSizeSetEscCommand>, "HCopyPaperSizeSetEscCommand", "1B 43 53 53 00 00 00 00", true,
     "1B 53 53 00 00 00", "PStatusEscCommand"},
    {makeDefault<HCopyParameterGetEscCommand>, "HCopyParameterGetEscCommand", "1B 43 50 47 00 00 00 00", true,
     "1B 63 64", "PCopyDataEscCommand"},
    {makeDefault<HDevCopyLockEscCommand>, "HDevCopyLockEscCommand", "1B 44 43 4C 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HDevCopyUnlockEscCommand>, "HDevCopyUnlockEscCommand", "1B 44 43 55 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HDevScanLockEscCommand>, "HDevScanLockEscCommand", "1B 44 53 4C 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HDevScanUnlockEscCommand>, "HDevScanUnlockEscCommand", "1B 44 53 55 00 00 00 00", true, "1B 53 53",
     "PStatusEscCommand"},
    {makeDefault<HDevParameterGetEscCommand>, "HDevParameterGetEscCommand", "1B 44 50 47 00 00 00 00", true,
     "1B 64 70 67", "PDevParameterGetStatusEscCommand"},
    {makeDefault<HDevParameterSetEscCommand>, "HDevParameterSetEscCommand", "1B 44 50 53 00 00 00 00", true,
     "1B 53 53", "PStatusEscCommand"},
    {makeDefault<HDevNetworkScanRequestEscCommand>, "HDevNetworkScanRequestEscCommand", "1B 44 48 52 00 00 00 00",
     true, "1B 46 68 72", "PDevNetworkScanStatusEscCommand"},
    {makeDefault<HDevHostNameListSetEscCommand>, "HDevHostNameListSetEscCommand", "1B 44 48 4C 00 00 00 00", true,
     "1B 44 48 4C", "HDevHostNameListSetEscCommand"},
    // Fax-modem commands.
    {makeDefault<HFaxModemDataSendEscCommand>, "HFaxModemDataSendEscCommand", "1B 46 01 00 00 00 00 00", true,
     "1B 46 01 00", "HFaxModemDataSendEscCommand"},
    {makeDefault<HFaxModemDataGetEscCommand>, "HFaxModemDataGetEscCommand", "1B 46 02 00 00 00 00 00", true,
     "1B 46 02 00", "HFaxModemDataGetEscCommand"},
    {makeDefault<HFaxModemStatusEscCommand>, "HFaxModemStatusEscCommand", "1B 46 03 00 00 00 00 00", true,
     "1B 46 03 00", "HFaxModemStatusEscCommand"},
    {makeDefault<HFaxQueryBufferSpaceEscCommand>, "HFaxQueryBufferSpaceEscCommand", "1B 46 04 00 00 00 00 00", true,
     "1B 46 04 00", "HFaxQueryBufferSpaceEscCommand"},
    {makeDefault<HFaxAbortEscCommand>, "HFaxAbortEscCommand", "1B 46 05 00 00 00 00 00", true, "1B 46 05 00",
     "HFaxAbortEscCommand"},
    // Device replies.
    {makeDefault<PStatusEscCommand>, "PStatusEscCommand", "1B 53 53 00 00 00 00 00", false, "", ""},
    {makeDefault<PScanDataEscCommand>, "PScanDataEscCommand", "1B 73 64 00 00 00 00 00", false, "", ""},
    {makeDefault<PScanVersionEscCommand>, "PScanVersionEscCommand", "1B 73 76 00 00 00 00 00", false, "", ""},
    {makeDefault<PCopyDataEscCommand>, "PCopyDataEscCommand", "1B 63 64 00 00 00 00 00", false, "", ""},
    {makeDefault<PDevParameterGetStatusEscCommand>, "PDevParameterGetStatusEscCommand", "1B 64 70 67 00 00 00 00",
     false, "", ""},
    {makeDefault<PDevNetworkScanStatusEscCommand>, "PDevNetworkScanStatusEscCommand", "1B 46 68 72 00 00 00 00",
     false, "", ""},
};

TEST(EscCommandTest, EveryTypedClassBuildsItsTemplateAndKnowsItsAnswer) {
  for (const TypedCase& c : kTypedCases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<EscCommand> command = c.make();
    EXPECT_EQ(command->getName(), c.name);
    EXPECT_EQ(hexOf(*command), c.packet);
    EXPECT_EQ(hexOf(command->getCommandTemplate()), c.packet);
    EXPECT_EQ(hexOf(command->getResponsePrefix()), c.responsePrefix);
    EXPECT_EQ(command->requiresResponse(), c.requiresResponse);
    EXPECT_EQ(command->getHeaderSize(), 8);
    EXPECT_EQ(command->getPayloadLength(), 0);
    EXPECT_TRUE(command->isCommand(*command));

    // The expected prefix answers it; a prefix cut by one byte does not.
    const Data prefix = hex(c.responsePrefix);
    EXPECT_EQ(command->matchesResponse(prefix), c.requiresResponse);
    if (prefix.size() > 0) {
      EXPECT_FALSE(command->matchesResponse(Data(prefix.getBuffer(), prefix.size() - 1)));
    }

    // The response class, made from a packet that begins with the prefix.
    if (*c.responseClass) {
      Data response = prefix;
      while (response.size() < 8) response.append(Data(1, 0x00));
      const std::unique_ptr<EscCommand> answer(EscCommandFactory::getInstance()->makeCommand(response));
      EXPECT_EQ(answer->getName(), c.responseClass);
      EXPECT_TRUE(command->isResponseCommand(*answer));
    }
    EXPECT_FALSE(command->isResponseCommand(NullEscCommand()));

    // make() gives a default object of the same class; make(data) one from
    // the bytes, and null for bytes that are not of the class.
    const std::unique_ptr<EscCommand> made(command->make());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(command->isSameCommand(*made));
    const std::unique_ptr<EscCommand> copy(command->make(*command));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), c.name);
    EXPECT_EQ(command->make(hex("1B 00 00 00 00 00 00 00")), nullptr);
    EXPECT_EQ(command->make(hex("1B 53")), nullptr);
  }
}

TEST(EscCommandTest, ConstructorRefusesForeignBytesWithItsClassName) {
  struct Case {
    std::function<void()> construct;
    const char* message;
    const char* sourceFile;
  };
  const Case cases[] = {
      {[] { PStatusEscCommand command(hex("1B 53 41 00 00 00 00 00")); },
       "PStatusEscCommand(const Data&): data does not contain a PStatusEscCommand.", "PStatusEscCommand"},
      {[] { HScanDpiEscCommand command(hex("1B 53 44")); },
       "HScanDpiEscCommand(const Data&): data does not contain a HScanDpiEscCommand.", "HScanDpiEscCommand"},
      {[] { HScanGoEscCommand command(hex("1B 53 47 01 00 00 00 00")); },
       "HScanGoEscCommand(const Data&): data does not contain a HScanGoEscCommand.", "HScanGoEscCommand"},
      {[] { StandardEscCommand command(hex("1B 41 42 43 00 00 00")); },
       "StandardEscCommand(const Data&): command is not a EscCommand", "StandardEscCommand"},
      {[] { StandardEscCommand command(hex("1C 41 42 43 00 00 00 00")); },
       "StandardEscCommand(const Data&): command is not a EscCommand", "StandardEscCommand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.construct();
      ADD_FAILURE() << "no exception";
    } catch (const Win32Exception& e) {
      EXPECT_EQ(e.getCode(), ERROR_INVALID_PARAMETER);
      EXPECT_EQ(e.getMessage(), c.message);
      EXPECT_EQ(e.getSourceFile(), c.sourceFile);
    }
  }
}

TEST(EscCommandTest, ConstructionFromDataCopiesUnreadBytesAndBothWords) {
  Data received = hex("FF FF 1B 73 64 02 00 00 00 00 AA BB");
  received.consume(2, false);
  received.setErrorCode(ERROR_ACCESS_DENIED);
  received.setTransferred(10);
  const PScanDataEscCommand command(received);
  EXPECT_EQ(hexOf(command), "1B 73 64 02 00 00 00 00 AA BB");
  EXPECT_EQ(command.getErrorCode(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(command.getTransferred(), 10);
  EXPECT_EQ(command.getPayloadLength(), 2);
}

// Request, response candidate, whether the request accepts it.
struct ResponseCase {
  const char* request;
  const char* response;
  bool matches;
};

TEST(EscCommandTest, ResponsesAreMatchedByTheirPrefix) {
  const ResponseCase cases[] = {
      // A resolution request is answered by any status packet.
      {"1B 53 44 01 02 03 04 05", "1B 53 53 07 00 00 00 00", true},
      {"1B 53 44 01 02 03 04 05", "1B 73 76 00 00 00 00 00", false},
      // Only the prefix's length is compared.
      {"1B 53 44 00 00 00 00 00", "1B 53 53", true},
      {"1B 53 44 00 00 00 00 00", "1B 53", false},
      // The paper size wants status 0 with bytes 4-5 zero; a lock takes any.
      {"1B 43 53 53 02 00 00 00", "1B 53 53 00 00 00 00 00", true},
      {"1B 43 53 53 02 00 00 00", "1B 53 53 05 00 00 00 00", false},
      {"1B 43 53 53 02 00 00 00", "1B 53 53 00 00 01 00 00", false},
      {"1B 44 43 4C 00 00 00 00", "1B 53 53 00 00 00 00 00", true},
      {"1B 44 43 4C 00 00 00 00", "1B 53 53 05 00 00 00 00", true},
      // Fax commands are answered by their own identifier.
      {"1B 46 01 00 00 00 00 00", "1B 46 01 00 00 00 00 00", true},
      {"1B 46 01 00 00 00 00 00", "1B 46 02 00 00 00 00 00", false},
      // Scan go, scan abort and replies expect nothing.
      {"1B 53 47 00 00 00 00 00", "1B 53 53 00 00 00 00 00", false},
      {"1B 53 41 00 00 00 00 00", "1B 53 53 00 00 00 00 00", false},
      {"1B 53 53 00 00 00 00 00", "1B 53 53 00 00 00 00 00", false},
      // A generic packet is answered by any well-formed packet of its id.
      {"1B 41 42 43 00 00 80 00", "1B 41 42 43 99 00 00 00", true},
      {"1B 41 42 43 00 00 80 00", "1B 41 42 43 00 00 00", false},
      {"1B 41 42 43 00 00 80 00", "1B 41 42 44 00 00 00 00", false},
      {"1B 41 42 43 00 00 80 00", "1C 41 42 43 00 00 00 00", false},
  };
  for (const ResponseCase& c : cases) {
    SCOPED_TRACE(std::string(c.request) + " <- " + c.response);
    const std::unique_ptr<EscCommand> request(EscCommandFactory::getInstance()->makeCommand(hex(c.request)));
    EXPECT_EQ(request->matchesResponse(hex(c.response)), c.matches);
  }
}

TEST(EscCommandTest, ResponseClassesAreNamedByTheRequest) {
  const HScanVersionEscCommand version;
  EXPECT_TRUE(version.isResponseCommand(PScanVersionEscCommand()));
  EXPECT_FALSE(version.isResponseCommand(PStatusEscCommand()));
  EXPECT_TRUE(HScanStatusGetEscCommand().isResponseCommand(HScanStatusGetEscCommand()));
  EXPECT_TRUE(HDevParameterGetEscCommand().isResponseCommand(PDevParameterGetStatusEscCommand()));
  EXPECT_FALSE(HDevParameterGetEscCommand().isResponseCommand(PStatusEscCommand()));
  EXPECT_TRUE(HFaxAbortEscCommand().isResponseCommand(HFaxAbortEscCommand()));
  EXPECT_FALSE(HFaxAbortEscCommand().isResponseCommand(HFaxModemStatusEscCommand()));
  EXPECT_FALSE(HScanGoEscCommand().isResponseCommand(PStatusEscCommand()));
  EXPECT_FALSE(PStatusEscCommand().isResponseCommand(PStatusEscCommand()));

  const StandardEscCommand generic(hex("1B 41 42 43 00 00 80 00"));
  EXPECT_TRUE(generic.isResponseCommand(StandardEscCommand(hex("1B 41 42 43 01 00 00 00"))));
  EXPECT_FALSE(generic.isResponseCommand(StandardEscCommand(hex("1B 41 42 44 01 00 00 00"))));
  // Same identifier bytes, but not a generic packet.
  EXPECT_FALSE(StandardEscCommand(hex("1B 53 53 01 00 00 00 00")).isResponseCommand(PStatusEscCommand()));
}

// A header, its payload length, and chunks handed to appendPayload one after
// another with the bytes each should take (-1: appendPayload answers false).
struct AppendCase {
  std::function<std::unique_ptr<EscCommand>()> make;
  int payloadLength;
  std::vector<int> chunks;
  std::vector<int> taken;
};

TEST(EscCommandTest, AppendPayloadTakesExactlyThePromisedBytes) {
  const AppendCase cases[] = {
      // Scan data, form A: 16 bytes in bytes 3-4.
      {[] { return std::make_unique<PScanDataEscCommand>(hex("1B 73 64 10 00 00 00 00")); }, 16, {10, 10, 10},
       {10, 6, -1}},
      // Device-parameter set, form B: bytes 6-7 count, bytes 4-5 do not.
      {[] { return std::make_unique<HDevParameterSetEscCommand>(hex("1B 44 50 53 07 00 05 00")); }, 5, {3, 3, 3},
       {3, 2, -1}},
      {[] { return std::make_unique<PDevParameterGetStatusEscCommand>(hex("1B 64 70 67 09 00 02 00")); }, 2, {0, 5},
       {0, 2}},
      // A default scan-data command is complete with its header.
      {[] { return std::make_unique<PScanDataEscCommand>(); }, 0, {4}, {-1}},
      // Form C reads its length, but the fax commands take no payload.
      {[] { return std::make_unique<HFaxModemDataSendEscCommand>(hex("1B 46 01 00 20 00 00 00")); }, 32, {8}, {-1}},
      {[] { return std::make_unique<HFaxAbortEscCommand>(hex("1B 46 05 00 10 00 00 00")); }, 0, {8}, {-1}},
      // The host-name list has no length field whatever its header holds.
      {[] { return std::make_unique<HDevHostNameListSetEscCommand>(hex("1B 44 48 4C 10 00 10 00")); }, 0, {8}, {-1}},
      // A buffer of two packets holds more than its first: nothing to take.
      {[] {
         return std::make_unique<PScanDataEscCommand>(hex("1B 73 64 01 00 00 00 00 AA 1B 73 64 01 00 00 00 00 BB"));
       },
       1, {4}, {-1}},
      // Version and copy data are form A as well.
      {[] { return std::make_unique<PScanVersionEscCommand>(hex("1B 73 76 03 00 00 00 00")); }, 3, {5}, {3}},
      {[] { return std::make_unique<PCopyDataEscCommand>(hex("1B 63 64 00 01 00 00 00")); }, 256, {300}, {256}},
  };
  int caseNumber = 0;
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(caseNumber++);
    const std::unique_ptr<EscCommand> command = c.make();
    EXPECT_EQ(command->getPayloadLength(), c.payloadLength);
    const int before = command->size();
    int expectedSize = before;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      Data chunk(c.chunks[i], static_cast<unsigned char>(0x30 + i));
      chunk.setErrorCode(9);
      chunk.setTransferred(-1);
      const bool took = command->appendPayload(chunk);
      EXPECT_EQ(took, c.taken[i] >= 0) << "chunk " << i;
      // The source keeps its bytes; it learns how many were taken.
      EXPECT_EQ(chunk.size(), c.chunks[i]);
      if (c.taken[i] >= 0) {
        EXPECT_EQ(chunk.getTransferred(), c.taken[i]);
        EXPECT_EQ(chunk.getErrorCode(), 0);
        expectedSize += c.taken[i];
      } else {
        EXPECT_EQ(chunk.getTransferred(), -1);
      }
      EXPECT_EQ(command->size(), expectedSize);
    }
  }
}

TEST(EscCommandTest, PayloadLengthReadsTheFieldOfItsForm) {
  const struct {
    const char* packet;
    int length;
  } cases[] = {
      {"1B 73 64 00 01 00 00 00", 256},  {"1B 73 64 FF FF 00 00 00", 65535}, {"1B 64 70 67 09 00 02 00", 2},
      {"1B 44 50 53 07 00 05 00", 5},    {"1B 46 01 00 20 00 00 00", 32},    {"1B 46 04 00 03 01 00 00", 259},
      {"1B 53 53 05 07 00 00 00", 0},    {"1B 46 68 72 05 05 05 05", 0},     {"1B 41 42 43 34 12 00 00", 0x1234},
      {"1B 53 44 FF FF FF FF FF", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    const std::unique_ptr<EscCommand> command(EscCommandFactory::getInstance()->makeCommand(hex(c.packet)));
    EXPECT_EQ(command->getPayloadLength(), c.length);
  }
}

TEST(EscCommandTest, StandardCommandReadsTheGenericHeader) {
  const StandardEscCommand command(hex("1B 41 42 43 02 00 80 00 01 02"));
  EXPECT_EQ(command.getName(), "StandardEscCommand");
  EXPECT_EQ(hexOf(command.getCommandId(), 3), "41 42 43");
  EXPECT_TRUE(command.requiresResponse());
  EXPECT_EQ(command.getPayloadLength(), 2);
  EXPECT_EQ(command.getHeaderSize(), 8);
  EXPECT_EQ(command.make(), nullptr);
  Data chunk(4, 0);
  EXPECT_FALSE(StandardEscCommand(hex("1B 41 42 43 02 00 00 00")).appendPayload(chunk));
  EXPECT_FALSE(StandardEscCommand(hex("1B 41 42 43 00 00 7F 00")).requiresResponse());
  const std::unique_ptr<EscCommand> made(command.make(hex("1B 01 02 03 00 00 00 00")));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getName(), "StandardEscCommand");
  EXPECT_EQ(command.make(hex("1B 01 02")), nullptr);
}

TEST(EscCommandTest, NullCommandIsNothing) {
  const NullEscCommand command;
  EXPECT_EQ(command.size(), 0);
  EXPECT_EQ(command.getName(), "NullEscCommand");
  EXPECT_EQ(command.getHeaderSize(), 0);
  EXPECT_EQ(command.getPayloadLength(), 0);
  EXPECT_FALSE(command.requiresResponse());
  EXPECT_FALSE(command.matchesResponse(hex("1B 53 53 00 00 00 00 00")));
  EXPECT_FALSE(command.isCommand(hex("1B 53 53 00 00 00 00 00")));
  EXPECT_TRUE(command.isNullCommand(NullEscCommand()));
  EXPECT_FALSE(command.isNullCommand(PStatusEscCommand()));
  const std::unique_ptr<EscCommand> made(command.make(hex("1B 53 53 00 00 00 00 00")));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getName(), "NullEscCommand");
  EXPECT_EQ(made->size(), 0);
}

TEST(EscCommandTest, SameCommandMeansSameClassAndSameBytes) {
  const PStatusEscCommand status(hex("1B 53 53 07 00 00 00 00"));
  EXPECT_TRUE(status.isSameCommand(static_cast<const EscCommand&>(PStatusEscCommand(hex("1B 53 53 07 00 00 00 00")))));
  EXPECT_FALSE(status.isSameCommand(static_cast<const EscCommand&>(PStatusEscCommand())));
  // The same 8 bytes in a generic command: the names differ.
  EXPECT_FALSE(
      status.isSameCommand(static_cast<const EscCommand&>(StandardEscCommand(hex("1B 53 53 07 00 00 00 00")))));
  EXPECT_TRUE(NullEscCommand().isSameCommand(static_cast<const EscCommand&>(NullEscCommand())));
  EXPECT_TRUE(status.equals(hex("1B 53 53 07 00 00 00 00")));
  EXPECT_TRUE(status.differs(hex("1B 53 53 07 00 00 00")));
  EXPECT_TRUE(DataCommand().equals(Data()));
}

TEST(EscCommandTest, IdentifierTestOnRawBytesComparesThreeBytesOfAWholeHeader) {
  // The USB scan-data path tells scan data from replies this way.
  const PScanDataEscCommand scanData;
  const struct {
    const char* bytes;
    bool same;
  } cases[] = {
      {"1B 73 64 00 00 00 00 00", true},
      {"1B 73 64 10 00 AA BB CC 01 02", true},
      {"1B 73 64 00 00 00 00", false},  // shorter than a header
      {"1B 73 76 00 00 00 00 00", false},
      {"1B 53 53 00 00 00 00 00", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(scanData.isSameCommand(hex(c.bytes)), c.same);
  }
  // Typed commands compare their template's identifier, generic ones their
  // own, and a null command has none.
  const HScanDpiEscCommand dpi(hex("1B 53 44 01 02 03 04 05"));
  EXPECT_TRUE(dpi.isSameCommand(hex("1B 53 44 00 00 00 00 00")));
  EXPECT_TRUE(StandardEscCommand(hex("1B 41 42 43 00 00 00 00")).isSameCommand(hex("1B 41 42 00 00 00 00 00")));
  EXPECT_FALSE(NullEscCommand().isSameCommand(hex("1B 41 42 00 00 00 00 00")));
}

TEST(EscCommandTest, ConnectionLostStatusStaysAStatusPacket) {
  PStatusEscCommand status;
  status.setErrorCode(ERROR_PATH_NOT_FOUND);
  status.setConnectionLost();
  EXPECT_EQ(hexOf(status), "1B 53 53 0B 00 00 00 00");
  EXPECT_EQ(status.getErrorCode(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(PStatusEscCommand().isCommand(status));
}

}  // namespace
