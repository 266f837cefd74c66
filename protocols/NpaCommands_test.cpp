#include "protocols/NpaCommands.h"

#include "protocols/RegisterForAlertsCommands.h"
#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using protocols_testing::hex;
using protocols_testing::hexOf;

namespace {

template <class Command>
std::unique_ptr<NpaCommand> makeDefault() {
  return std::make_unique<Command>();
}

TEST(NpaCommandsTest, EveryRequestStartsFromItsTemplate) {
  const struct {
    std::unique_ptr<NpaCommand> (*make)();
    const char* packet;
  } cases[] = {
      {makeDefault<JobStartCommand>, "A5 00 06 50 05 00 00 00 00"},
      {makeDefault<JobEndCommand>, "A5 00 06 50 05 01 00 00 00"},
      {makeDefault<SetLastDateCommand>, "A5 00 0D 50 E0 84 00 01 00 00 00 00 00 00 00 00"},
      {makeDefault<NamePrintJobCommand>, "A5 00 06 50 E0 02 00 00 00"},
      {makeDefault<CacheRequestCommand>, "A5 00 05 50 E0 81 00 FF"},
      {makeDefault<DcSummaryCommand>, "A5 00 03 50 01 00"},
      {makeDefault<StartNpaModeCommand>, "A5 00 10 80 A4 5B 4E B1 50 AF 41 BE 4D B2 4F B0 44 BB 00"},
      {makeDefault<RegisterForDeviceStatusAlertsCommand>, "A5 00 06 50 03 03 00 00 00"},
      {makeDefault<RegisterForCorvexaExtensionAlertsCommand>, "A5 00 04 50 E0 03 00"},
      {makeDefault<RegisterForPanelAlertsCommand>, "A5 00 05 50 E0 E1 03 00"},
      {makeDefault<RegisterForCorvexaExtendedAlertsCommand>, "A5 00 06 50 E0 73 01 01 00"},
      {makeDefault<RegisterForCorvexaExtendedAlertsWithLanguageIdCommand>,
       "A5 00 0F 50 E0 73 07 08 00 00 00 00 00 00 00 00 01 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    const std::unique_ptr<NpaCommand> command = c.make();
    EXPECT_EQ(hexOf(command->getPacket()), c.packet);
    // Every request is a complete, consistent packet.
    EXPECT_TRUE(command->isFinal());
  }
}

TEST(NpaCommandsTest, FilledInFieldsAreBigEndian) {
  JobEndCommand end;
  end.setPrinterJobId(static_cast<short>(0x1234));
  EXPECT_EQ(hexOf(end.getPacket()), "A5 00 06 50 05 01 00 12 34");
  end.setPrinterJobId(static_cast<short>(-1));
  EXPECT_EQ(hexOf(end.getPacket()), "A5 00 06 50 05 01 00 FF FF");

  SetLastDateCommand date;
  date.setDayCount(static_cast<short>(0x0102));
  const unsigned char identity[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  date.setHostIdentity(identity);
  EXPECT_EQ(hexOf(date.getPacket()), "A5 00 0D 50 E0 84 00 01 01 02 11 22 33 44 55 66");
}

TEST(NpaCommandsTest, JobInfoNamesTheJob) {
  NamePrintJobCommand command;
  const long jobId = 0x0102;
  command.setJobInfo(&jobId, "h", "j", "u", "q", "", "");
  EXPECT_EQ(hexOf(command.getPacket()),
            "A5 00 1F 50 E0 02 01 02 19 " + hexOf(hex("48 54 3A 68 3B 55 52 3A 75 3B 4A 4E 3A 6A 3B 51 55 3A 71 3B 41 "
                                                      "4E 3A 3B")) +
                " 00");
  EXPECT_EQ(command.size(), 34);
  EXPECT_TRUE(command.isFinal());

  // The service text goes in unchanged before the job name; a second call
  // builds the packet anew; only the low 16 bits of the id are sent.
  const long bigId = 0x7654321;
  command.setJobInfo(&bigId, "host", "job", "user", "queue", "42", "SC:TCP 9400;");
  const std::string text = "HT:host;UR:user;SC:TCP 9400;JN:job;QU:queue;AN:42;";
  const Data& packet = command.getPacket();
  ASSERT_EQ(packet.size(), 10 + static_cast<int>(text.size()));
  EXPECT_EQ(hexOf(packet.getBuffer() + 6, 3), "43 21 " + hexOf(Data(1, static_cast<unsigned char>(text.size() + 1))));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(packet.getBuffer()) + 9, text.size()), text);
  EXPECT_EQ(packet.getBuffer()[packet.size() - 1], 0);
  EXPECT_TRUE(command.isFinal());

  command.setJobInfo(nullptr, "", "", "", "", "", "");
  EXPECT_EQ(hexOf(command.getPacket().getBuffer() + 5, 3), "02 00 00");
}

// Whatever the texts, the length byte and the length field must describe
// the packet: byte 8 = text + 1 (one byte), bytes 1-2 = size - 3.
void expectWellFormedJobName(const NpaCommand& command) {
  const Data& packet = command.getPacket();
  ASSERT_GE(packet.size(), 10);
  const int textLength = packet.size() - 10;
  EXPECT_LE(textLength, NamePrintJobCommand::kMaximumTextLength);
  EXPECT_EQ(packet.getBuffer()[8], textLength + 1);
  EXPECT_TRUE(command.isFinal());
  EXPECT_EQ(packet.getBuffer()[packet.size() - 1], 0);
}

TEST(NamePrintJobCommandTest, LongJobNameIsCutSoTheLengthFitsOneByte) {
  NamePrintJobCommand command;
  const long jobId = 7;
  const std::string jobName(1000, 'x');
  command.setJobInfo(&jobId, "h", jobName, "u", "q", "a", "");
  expectWellFormedJobName(command);
  const Data& packet = command.getPacket();
  const std::string text(reinterpret_cast<const char*>(packet.getBuffer()) + 9, packet.size() - 10);
  // The job name gives way; every other field is whole.
  EXPECT_EQ(text.size(), 254u);
  EXPECT_EQ(text.substr(0, 13), "HT:h;UR:u;JN:");
  EXPECT_EQ(text.substr(text.size() - 12), "x;QU:q;AN:a;");
}

TEST(NamePrintJobCommandTest, CutNeverSplitsAMultiByteCharacter) {
  // "é" is two bytes in UTF-8; the room for the name is odd or even by
  // turns as the host name grows, so one of them lands inside a character.
  for (int hostLength = 1; hostLength <= 4; ++hostLength) {
    SCOPED_TRACE(hostLength);
    std::string jobName;
    for (int i = 0; i < 200; ++i) jobName += "\xC3\xA9";
    NamePrintJobCommand command;
    command.setJobInfo(nullptr, std::string(hostLength, 'h'), jobName, "u", "q", "", "");
    expectWellFormedJobName(command);
    const Data& packet = command.getPacket();
    const std::string text(reinterpret_cast<const char*>(packet.getBuffer()) + 9, packet.size() - 10);
    const std::size_t start = text.find("JN:") + 3;
    const std::size_t end = text.find(";QU:");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ((end - start) % 2, 0u);
    for (std::size_t i = start; i < end; i += 2) EXPECT_EQ(text.substr(i, 2), "\xC3\xA9");
  }
}

TEST(NamePrintJobCommandTest, OversizedOtherFieldsStillGiveAWellFormedPacket) {
  NamePrintJobCommand command;
  command.setJobInfo(nullptr, std::string(300, 'h'), "job", std::string(300, 'u'), "q", "", "");
  expectWellFormedJobName(command);
  EXPECT_EQ(command.size(), 10 + 254);
}

struct JobIdCase {
  const char* reply;
  bool result;
  long jobId;  // after the call, which starts with -5
};

TEST(NpaCommandsTest, JobStartReplyCarriesThePrinterJobId) {
  const JobIdCase cases[] = {
      {"A5 00 06 50 05 00 00 01 02", true, 0x0102},
      {"A5 00 06 10 05 00 07 FF FE", true, 0xFFFE},
      // Rejected by the printer.
      {"A5 00 06 D0 05 00 00 01 02", false, 0},
      // Too short, or shorter than its length field claims: no value.
      {"A5 00 05 50 05 00 00 01", false, 0},
      {"A5 00 06 50 05 00 00 01", false, 0},
      {"A5 00 03 50 05 00 00 01 02", false, 0},
      // Not an answer to the job start: untouched.
      {"A5 00 06 50 05 01 00 01 02", false, -5},
      {"A5 00 02 50", false, -5},
      {"", false, -5},
  };
  const JobStartCommand command;
  for (const JobIdCase& c : cases) {
    SCOPED_TRACE(c.reply);
    long jobId = -5;
    EXPECT_EQ(command.getPrinterJobId(hex(c.reply), jobId), c.result);
    EXPECT_EQ(jobId, c.jobId);
  }
}

// A device summary reply of n bytes (length field n - 3) with the revision
// levels 01 02 03 and the maximum packet size 0x1000 at bytes 29-30.
Data summaryReply(int n, int lengthField = -1) {
  Data reply(n, 0x00);
  std::vector<unsigned char> bytes(reply.getBuffer(), reply.getBuffer() + n);
  const int length = lengthField >= 0 ? lengthField : n - 3;
  const unsigned char header[] = {0xA5, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length),
                                  0x50, 0x01, 0x00, 0x01, 0x02, 0x03};
  for (int i = 0; i < n && i < 9; ++i) bytes[i] = header[i];
  if (n > 30) {
    bytes[29] = 0x10;
    bytes[30] = 0x00;
  }
  return Data(bytes.data(), n);
}

TEST(NpaCommandsTest, DeviceSummaryGivesPacketSizeAndRevisions) {
  const struct {
    Data reply;
    bool packetSize;
    bool versions;
  } cases[] = {
      {summaryReply(31), true, true},
      {summaryReply(64), true, true},
      // Short: the revisions fit, the packet size does not.
      {summaryReply(30), false, true},
      {summaryReply(9), false, true},
      {summaryReply(8), false, false},
      // Lying length fields: the packet says it ends before the field.
      {summaryReply(31, 27), false, true},
      {summaryReply(31, 5), false, false},
      // ... or after the buffer does: only what is there counts.
      {summaryReply(30, 200), false, true},
      // Not a summary reply.
      {hex("A5 00 03 50 02 00"), false, false},
  };
  const DcSummaryCommand command;
  int caseNumber = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(caseNumber++);
    long packetSize = -5;
    EXPECT_EQ(command.getMaxPacketSize(c.reply, packetSize), c.packetSize);
    EXPECT_EQ(packetSize, c.packetSize ? 0x1000 : -5);
    unsigned char levels[3] = {9, 9, 9};
    EXPECT_EQ(command.getNpaVersions(c.reply, levels), c.versions);
    EXPECT_EQ(hexOf(levels, 3), c.versions ? "01 02 03" : "09 09 09");
  }
}

TEST(NpaCommandsTest, CacheReplyNeedsTenBytes) {
  const struct {
    const char* reply;
    bool matches;
  } cases[] = {
      {"A5 00 07 50 E0 81 00 FF 00 00", true},
      {"A5 00 07 50 E0 81 00 F0 00 00", true},
      {"A5 00 0C 10 E0 81 00 F0 00 00 00 00 11 01 05", true},
      // Short cache replies hold no cache.
      {"A5 00 06 50 E0 81 00 F0 00", false},
      {"A5 00 05 50 E0 81 00 F0", false},
      // Byte 7 must be FF or F0; bytes 5-6 must be 81 00.
      {"A5 00 07 50 E0 81 00 F1 00 00", false},
      {"A5 00 07 50 E0 81 01 FF 00 00", false},
      {"A5 00 07 50 E0 82 00 FF 00 00", false},
      // An alert whose length and flags spell E0 81 00 is no cache reply.
      {"A5 E0 81 00 F0 01 00 00 00 00", false},
  };
  const CacheRequestCommand command;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(command.matchesReply(hex(c.reply)), c.matches);
  }
}

}  // namespace
