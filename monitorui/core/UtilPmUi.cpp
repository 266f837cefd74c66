/*
 * Decides whether text is acceptable as a port name, an address or a web host, with plain
 * character scans that do not depend on the locale. A web address must pass either the IPv4 scan
 * or the host name scan, and the URL is built only after that check. IsValidInput is a separate,
 * looser test that sets no limit on length.
 */
#include "monitorui/core/UtilPmUi.h"

namespace pmui::UtilPmUi {

namespace {

bool asciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// At most three digits are read per part, so `value` stays below 1000 and cannot overflow. "1.2.3"
// reaches the end with `parts` at 3 and fails; "1.2.3." fails on the empty part after its last
// dot.
bool isIpv4(const std::string& text) {
  int parts = 0;
  std::size_t at = 0;
  while (true) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (++digits > 3) return false;
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
      ++at;
    }
    if (digits == 0 || value > 255) return false;
    ++parts;
    if (at == text.size()) return parts == 4;
    if (text[at] != '.' || parts == 4) return false;
    ++at;
  }
}

bool isHostName(const std::string& text) {
  if (text.empty() || text.size() > 253) return false;
  std::size_t start = 0;
  bool allDigitsAndDots = true;
  // The `<=` lets a trailing dot be noticed: "host." leaves `start` at 5, equal to the size, and
  // the empty label is refused. The length check must come before text[end - 1], which needs at
  // least one character.
  while (start <= text.size()) {
    std::size_t end = text.find('.', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t length = end - start;
    if (length == 0 || length > 63) return false;
    if (text[start] == '-' || text[end - 1] == '-') return false;
    for (std::size_t i = start; i < end; ++i) {
      if (!asciiAlnum(text[i]) && text[i] != '-') return false;
      if (!(text[i] >= '0' && text[i] <= '9')) allDigitsAndDots = false;
    }
    start = end + 1;
  }
  // A dotted run of numbers that is no valid IPv4 address is no host either.
  return !allDigitsAndDots;
}

}  // namespace

bool IsValidInput(const std::string& text) {
  if (text.empty()) return false;
  const char first = text.front();
  if (first == ' ' || first == '_' || first == '-' || first == '.') return false;
  for (char c : text)
    if (!asciiAlnum(c) && c != ' ' && c != '_' && c != '-' && c != '.') return false;
  return true;
}

bool IsValidWebAddress(const std::string& text) { return isIpv4(text) || isHostName(text); }

std::string webPageUrl(const std::string& address) {
  if (!IsValidWebAddress(address)) return std::string();
  return "http://" + address;
}

}  // namespace pmui::UtilPmUi
