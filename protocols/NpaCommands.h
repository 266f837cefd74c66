// The NPA requests of the print and status tasks: job start and end, the
// printer's last-use date, job naming, the status cache, the device summary
// and the switch into NPA mode. Each is built from a fixed template with a
// few bytes filled in; the ones whose replies carry values parse them here.
// Every reply parser reads only bytes that the reply holds within its own
// length field; a reply too short for a value yields no value.
#pragma once

#include "protocols/NpaCommand.h"

#include <string>

// A5 00 06 50 05 00 00 00 00; the reply carries the printer's job id.
class JobStartCommand : public NpaCommand {
 public:
  JobStartCommand();
  // False when the reply does not answer this request; jobId = 0 and false
  // when the printer rejected the start or the reply is too short to hold
  // the id; otherwise jobId = reply bytes 7-8 and true.
  bool getPrinterJobId(const Data& reply, long& jobId) const;
};

// A5 00 06 50 05 01 00 00 00 with the printer's job id in bytes 7-8.
class JobEndCommand : public NpaCommand {
 public:
  JobEndCommand();
  void setPrinterJobId(const short& jobId);
};

// A5 00 0D 50 E0 84 00 01 with the day count in bytes 8-9 and the host's
// identity in bytes 10-15.
class SetLastDateCommand : public NpaCommand {
 public:
  SetLastDateCommand();
  void setDayCount(const short& days);
  void setHostIdentity(const unsigned char identity[6]);
};

// A5 00 06 50 E0 02 00 00 00, followed by the job's description text
// "HT:<host>;UR:<user>;<service>JN:<job>;QU:<queue>;AN:<account>;" and a
// zero byte. Byte 8 holds the text length + 1, so at most 254 bytes of text
// fit: a longer job name is cut (at a character boundary) until the text
// fits, and only when that is not enough the whole text is cut.
class NamePrintJobCommand : public NpaCommand {
 public:
  static constexpr int kMaximumTextLength = 254;

  NamePrintJobCommand();
  // Builds the packet anew from the template; a null job id counts as 0.
  void setJobInfo(const long* printerJobId, const std::string& hostName, const std::string& jobName,
                  const std::string& userName, const std::string& queueName, const std::string& accountNumber,
                  const std::string& serviceText);
};

// A5 00 05 50 E0 81 00 FF: asks the printer's status cache.
class CacheRequestCommand : public NpaCommand {
 public:
  CacheRequestCommand();
  // A reply of at least 10 bytes that answers the request by the base rule
  // (byte 7 may be 0xF0 in place of 0xFF).
  bool matchesReply(const Data& reply) const override;
};

// A5 00 03 50 01 00: asks the device summary.
class DcSummaryCommand : public NpaCommand {
 public:
  DcSummaryCommand();
  // The maximum packet size from reply bytes 29-30; false (maxPacketSize
  // unchanged) when the reply does not answer or is too short.
  bool getMaxPacketSize(const Data& reply, long& maxPacketSize) const;
  // The three NPA revision levels from reply bytes 6-8; false (levels
  // unchanged) when the reply does not answer or is too short.
  bool getNpaVersions(const Data& reply, unsigned char levels[3]) const;
};

// The request that switches a printer into NPA mode (flags 0x80, command
// 0xA4, then a fixed sequence of bytes each followed by its complement and
// closed by one single byte). The printer does not answer it.
class StartNpaModeCommand : public NpaCommand {
 public:
  static constexpr int kSize = 19;
  static const unsigned char kTemplate[kSize];

  StartNpaModeCommand();
};

// The bytes of a reply that lie inside both the buffer and the reply's own
// length field (length + 3); 0 for anything that is no NPA packet.
int npaReadableSize(const Data& reply);
