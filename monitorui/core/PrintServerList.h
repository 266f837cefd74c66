// The print server list file (".lst"): one record per line, each a run of
// "<Name>value</Name>" elements for the network printers the device list
// editor exports and imports. A file comes from outside: the reader checks
// every element and refuses the whole file at its first bad line, so that
// an import takes all of a file or nothing.
#pragma once

#include "platform/base/base.h"

#include <array>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pmui {

struct ServerRecord {
  std::string address;                   // IPv4 address or host name, 1 to 79 characters
  std::array<BYTE, 6> macAddress{};      // zero when the record has none
  std::string portType;                  // "Lpt1", "Com1" ..., 1 to 9 characters
  std::string portName;                  // spooler port name, 0 to 79 characters
  DWORD trueEndOfJob = 0;                // 0 or 1

  bool operator==(const ServerRecord&) const = default;
};

inline constexpr std::size_t kMaxRecordLine = 1023;
inline constexpr std::size_t kMaxAddress = 79;
inline constexpr std::size_t kMaxPortType = 9;
inline constexpr std::size_t kMaxPortName = 79;
// The file holds the printers of one computer; more lines than this is no
// list the editor wrote.
inline constexpr std::size_t kMaxRecords = 10000;

// The record's line, without its line end, elements in name order.
std::string formatRecord(const ServerRecord& record);

// One line; on failure `why` tells which element is wrong.
bool parseRecord(const std::string& line, ServerRecord& record, std::string& why);

struct ListError {
  std::size_t line = 0;  // 1-based; 0 for the file as a whole
  std::string why;
};

// Reads every record of the stream. ERROR_SUCCESS, or ERROR_INVALID_DATA
// with `error` naming the first bad line, `records` then empty. Empty
// lines (also a last line end) are allowed; "\r\n" line ends are read too.
DWORD readServerList(std::istream& in, std::vector<ServerRecord>& records, ListError& error);

// The given name when `validate` finds it free (0), else name + "_" + n for
// the first n in 1..limit that it finds free; nothing when none is, when
// a candidate would exceed kMaxPortName, or when `validate` answers
// anything but free or taken (52).
std::optional<std::string> makeUniquePortName(const std::string& name,
                                              const std::function<DWORD(const std::string&)>& validate,
                                              unsigned limit = 999);

}  // namespace pmui
