#include "protocols/NpaCommands.h"

#include "protocols/ProtocolLog.h"

#include <algorithm>

namespace {

const unsigned char kJobStart[] = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x00, 0x00};
const unsigned char kJobEnd[] = {0xA5, 0x00, 0x06, 0x50, 0x05, 0x01, 0x00, 0x00, 0x00};
const unsigned char kSetLastDate[] = {0xA5, 0x00, 0x0D, 0x50, 0xE0, 0x84, 0x00, 0x01,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const unsigned char kNamePrintJob[] = {0xA5, 0x00, 0x06, 0x50, 0xE0, 0x02, 0x00, 0x00, 0x00};
const unsigned char kCacheRequest[] = {0xA5, 0x00, 0x05, 0x50, 0xE0, 0x81, 0x00, 0xFF};
const unsigned char kDcSummary[] = {0xA5, 0x00, 0x03, 0x50, 0x01, 0x00};

// Length of the longest prefix of text, at most limit bytes, that does not
// end inside a multi-byte character.
std::size_t characterBoundary(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t cut = limit;
  // Step back over continuation bytes so the character they belong to is
  // dropped whole.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

int npaReadableSize(const Data& reply) {
  if (reply.size() < 3 || NpaCommand::packetByte(reply, 0) != NpaCommand::kStartByte) return 0;
  const int declared = NpaCommand::packetByte(reply, 1) * 256 + NpaCommand::packetByte(reply, 2) + 3;
  return std::min(declared, reply.size());
}

// ------------------------------------------------------------ JobStartCommand

JobStartCommand::JobStartCommand() : NpaCommand(kJobStart, sizeof kJobStart) {}

bool JobStartCommand::getPrinterJobId(const Data& reply, long& jobId) const {
  if (!matchesReply(reply)) return false;
  if ((packetByte(reply, kFlagsOffset) & kRejectedFlag) != 0 || npaReadableSize(reply) < 9) {
    jobId = 0;
    return false;
  }
  jobId = packetByte(reply, 7) * 256 + packetByte(reply, 8);
  return true;
}

// -------------------------------------------------------------- JobEndCommand

JobEndCommand::JobEndCommand() : NpaCommand(kJobEnd, sizeof kJobEnd) {}

void JobEndCommand::setPrinterJobId(const short& jobId) { writeWord(7, static_cast<unsigned short>(jobId)); }

// --------------------------------------------------------- SetLastDateCommand

SetLastDateCommand::SetLastDateCommand() : NpaCommand(kSetLastDate, sizeof kSetLastDate) {}

void SetLastDateCommand::setDayCount(const short& days) { writeWord(8, static_cast<unsigned short>(days)); }

void SetLastDateCommand::setHostIdentity(const unsigned char identity[6]) { writeBytes(10, identity, 6); }

// -------------------------------------------------------- NamePrintJobCommand

NamePrintJobCommand::NamePrintJobCommand() : NpaCommand(kNamePrintJob, sizeof kNamePrintJob) {}

void NamePrintJobCommand::setJobInfo(const long* printerJobId, const std::string& hostName, const std::string& jobName,
                                     const std::string& userName, const std::string& queueName,
                                     const std::string& accountNumber, const std::string& serviceText) {
  FunctionTrace trace = protocolTrace("NamePrintJobCommand::setJobInfo()) ");
  const std::string head = "HT:" + hostName + ";" + "UR:" + userName + ";" + serviceText + "JN:";
  const std::string tail = ";QU:" + queueName + ";" + "AN:" + accountNumber + ";";
  // Byte 8 counts the text and its terminating zero in one byte: the job
  // name gives way first, since it is the part most likely to be long.
  const std::size_t room = kMaximumTextLength > static_cast<int>(head.size() + tail.size())
                               ? kMaximumTextLength - head.size() - tail.size()
                               : 0;
  std::string text = head + jobName.substr(0, characterBoundary(jobName, room)) + tail;
  text.resize(characterBoundary(text, kMaximumTextLength));

  const int length = static_cast<int>(text.size());
  packet = Data(kNamePrintJob, sizeof kNamePrintJob);
  writeWord(6, static_cast<unsigned>(printerJobId ? *printerJobId : 0) & 0xFFFF);
  writeByte(8, static_cast<unsigned char>(length + 1));
  writeWord(1, static_cast<unsigned>(length + 7));
  packet.append(reinterpret_cast<const unsigned char*>(text.data()), length);
  const unsigned char terminator = 0;
  packet.append(&terminator, 1);
}

// -------------------------------------------------------- CacheRequestCommand

CacheRequestCommand::CacheRequestCommand() : NpaCommand(kCacheRequest, sizeof kCacheRequest) {}

bool CacheRequestCommand::matchesReply(const Data& reply) const {
  // The base rule compares bytes 4-7 (E0 81 00, then FF or F0) as far as the
  // reply reaches; a cache reply shorter than 10 bytes holds no cache.
  return reply.size() >= 10 && NpaCommand::matchesReply(reply);
}

// ----------------------------------------------------------- DcSummaryCommand

DcSummaryCommand::DcSummaryCommand() : NpaCommand(kDcSummary, sizeof kDcSummary) {}

bool DcSummaryCommand::getMaxPacketSize(const Data& reply, long& maxPacketSize) const {
  FunctionTrace trace = protocolTrace("DcSummaryCommand::getMaxPacketSize");
  if (!matchesReply(reply) || npaReadableSize(reply) < 31) return false;
  maxPacketSize = packetByte(reply, 29) * 256 + packetByte(reply, 30);
  if (trace.isEnabled()) trace.log(" maxPacketSize=" + std::to_string(maxPacketSize));
  return true;
}

bool DcSummaryCommand::getNpaVersions(const Data& reply, unsigned char levels[3]) const {
  FunctionTrace trace = protocolTrace("DcSummaryCommand::getNpaVersions");
  if (!matchesReply(reply) || npaReadableSize(reply) < 9) return false;
  const bool logging = protocolLogEnabled(8);
  for (int i = 0; i < 3; ++i) {
    levels[i] = static_cast<unsigned char>(packetByte(reply, 6 + i));
    if (logging) protocolLog(8, "revisionLevel=" + std::to_string(levels[i]));
  }
  return true;
}

// -------------------------------------------------------- StartNpaModeCommand

// Command 0xA4 and each following byte paired with its complement ("NPAMOD"),
// closed by a single zero byte.
const unsigned char StartNpaModeCommand::kTemplate[kSize] = {0xA5, 0x00, 0x10, 0x80, 0xA4, 0x5B, 0x4E,
                                                              0xB1, 0x50, 0xAF, 0x41, 0xBE, 0x4D, 0xB2,
                                                              0x4F, 0xB0, 0x44, 0xBB, 0x00};

StartNpaModeCommand::StartNpaModeCommand() : NpaCommand(kTemplate, kSize) {}
