#include "monitorui/core/PrintServerList.h"

#include "monitorui/core/UtilPmUi.h"

#include <cstdio>

namespace pmui {

namespace {

constexpr const char* kNames[] = {"Address", "MacAddress", "PortType", "Portname", "TrueEndOfJob"};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool portNameAllowed(const std::string& name) {
  return name.empty() || (name.size() <= kMaxPortName && UtilPmUi::IsValidInput(name));
}

bool portTypeAllowed(const std::string& type) {
  if (type.empty() || type.size() > kMaxPortType) return false;
  for (char c : type)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

std::string formatRecord(const ServerRecord& record) {
  char mac[13] = {};
  for (int i = 0; i < 6; ++i) std::snprintf(mac + i * 2, 3, "%02X", record.macAddress[static_cast<std::size_t>(i)]);
  return "<Address>" + record.address + "</Address><MacAddress>" + mac + "</MacAddress><PortType>" +
         record.portType + "</PortType><Portname>" + record.portName + "</Portname><TrueEndOfJob>" +
         std::to_string(record.trueEndOfJob) + "</TrueEndOfJob>";
}

bool parseRecord(const std::string& line, ServerRecord& record, std::string& why) {
  record = ServerRecord();
  if (line.size() > kMaxRecordLine) {
    why = "longer than " + std::to_string(kMaxRecordLine) + " characters";
    return false;
  }
  bool seen[5] = {};
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] != '<') {
      why = "text outside an element at column " + std::to_string(at + 1);
      return false;
    }
    const std::size_t nameEnd = line.find('>', at);
    if (nameEnd == std::string::npos) {
      why = "unfinished element at column " + std::to_string(at + 1);
      return false;
    }
    const std::string name = line.substr(at + 1, nameEnd - at - 1);
    int index = -1;
    for (int i = 0; i < 5; ++i)
      if (name == kNames[i]) index = i;
    if (index < 0) {
      why = "unknown element \"" + name + "\"";
      return false;
    }
    if (seen[index]) {
      why = "element " + name + " given twice";
      return false;
    }
    seen[index] = true;
    const std::string close = "</" + name + ">";
    const std::size_t valueEnd = line.find(close, nameEnd + 1);
    if (valueEnd == std::string::npos) {
      why = "element " + name + " not closed";
      return false;
    }
    const std::string value = line.substr(nameEnd + 1, valueEnd - nameEnd - 1);
    at = valueEnd + close.size();
    switch (index) {
      case 0:
        if (value.empty() || value.size() > kMaxAddress || !UtilPmUi::IsValidWebAddress(value)) {
          why = "Address \"" + value + "\" is no IPv4 address or host name";
          return false;
        }
        record.address = value;
        break;
      case 1:
        if (value.size() != 12) {
          why = "MacAddress is not 12 hexadecimal digits";
          return false;
        }
        for (std::size_t i = 0; i < 6; ++i) {
          const int high = hexValue(value[i * 2]);
          const int low = hexValue(value[i * 2 + 1]);
          if (high < 0 || low < 0) {
            why = "MacAddress is not 12 hexadecimal digits";
            return false;
          }
          record.macAddress[i] = static_cast<BYTE>(high * 16 + low);
        }
        break;
      case 2:
        if (!portTypeAllowed(value)) {
          why = "PortType \"" + value + "\" is not 1 to 9 letters or digits";
          return false;
        }
        record.portType = value;
        break;
      case 3:
        if (!portNameAllowed(value)) {
          why = "Portname \"" + value + "\" is no valid port name";
          return false;
        }
        record.portName = value;
        break;
      case 4:
        if (value != "0" && value != "1") {
          why = "TrueEndOfJob \"" + value + "\" is neither 0 nor 1";
          return false;
        }
        record.trueEndOfJob = value == "1" ? 1 : 0;
        break;
    }
  }
  if (!seen[0] || !seen[2]) {
    why = seen[0] ? "PortType missing" : "Address missing";
    return false;
  }
  return true;
}

DWORD readServerList(std::istream& in, std::vector<ServerRecord>& records, ListError& error) {
  records.clear();
  std::vector<ServerRecord> read;
  std::string line;
  std::size_t number = 0;
  // Lines are read in bounded pieces: a hostile file without line ends
  // must not be held whole.
  while (true) {
    line.clear();
    bool ended = false;
    bool tooLong = false;
    char c = 0;
    while (in.get(c)) {
      if (c == '\n') {
        ended = true;
        break;
      }
      if (line.size() > kMaxRecordLine + 1) {
        tooLong = true;
        continue;
      }
      line.push_back(c);
    }
    if (!ended && line.empty() && !tooLong) break;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (tooLong || line.size() > kMaxRecordLine) {
      error = {number, "longer than " + std::to_string(kMaxRecordLine) + " characters"};
      return ERROR_INVALID_DATA;
    }
    if (!line.empty()) {
      if (read.size() == kMaxRecords) {
        error = {number, "more than " + std::to_string(kMaxRecords) + " records"};
        return ERROR_INVALID_DATA;
      }
      ServerRecord record;
      std::string why;
      if (!parseRecord(line, record, why)) {
        error = {number, why};
        return ERROR_INVALID_DATA;
      }
      read.push_back(std::move(record));
    }
    if (!ended) break;
  }
  if (in.bad()) {
    error = {0, "the file cannot be read"};
    return ERROR_INVALID_DATA;
  }
  records = std::move(read);
  return ERROR_SUCCESS;
}

std::optional<std::string> makeUniquePortName(const std::string& name,
                                              const std::function<DWORD(const std::string&)>& validate,
                                              unsigned limit) {
  DWORD status = validate(name);
  if (status == ERROR_SUCCESS) return name;
  if (status != ERROR_DUP_NAME) return std::nullopt;
  for (unsigned n = 1; n <= limit; ++n) {
    const std::string candidate = name + "_" + std::to_string(n);
    // The printer keeps at most kMaxPortName characters: a longer
    // candidate would be stored cut, as a name that was never checked
    // (for a name of full length, the taken name itself).
    if (candidate.size() > kMaxPortName) return std::nullopt;
    status = validate(candidate);
    if (status == ERROR_SUCCESS) return candidate;
    if (status != ERROR_DUP_NAME) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pmui
