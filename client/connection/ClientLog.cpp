#include "client/connection/ClientLog.h"

#include "export/Common/BasicLogger.h"
#include "export/Common/RegistryLogger.h"
#include "platform/modules/modules.h"

#include <cstdio>
#include <cstring>

namespace client {

bool clientLogEnabled(unsigned level) { return isLogEnabled(logChannelComClient, level); }

void channelLog(const LogChannel& channel, unsigned level, const std::string& text) {
  // Level 1 is written whenever there is a logger; the others only when on.
  if (!isLogEnabled(channel, level)) return;
  try {
    if (BasicLogger* logger = BasicLogger::getRegistryLogger()) logger->log(channel, level, text);
  } catch (...) {
    // A line that cannot be written is not the caller's failure.
  }
}

void clientLog(unsigned level, const std::string& text) { channelLog(logChannelComClient, level, text); }

bool bidiLogEnabled() { return isLogEnabled(logChannelComClientBidi, 8); }

void bidiLog(const std::string& text) { channelLog(logChannelComClientBidi, 8, text); }

std::string hexDump(const unsigned char* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  if (!bytes) return text;
  text.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  return text;
}

std::string hresultText(LONG hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(static_cast<DWORD>(hr)));
  return text;
}

std::string commandText(const unsigned char* bytes, std::size_t count) {
  std::string text;
  if (!bytes) return text;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char c = bytes[i];
    text += (c == 0x00 || c == 0x08 || c == 0x0A || c == 0x0C || c == 0x0D) ? '.' : static_cast<char>(c);
  }
  return text;
}

std::string boundedText(const char* buffer, std::size_t size) {
  return buffer ? std::string(buffer, strnlen(buffer, size)) : std::string();
}

void ClientTrace::open(std::string name) {
  if (BasicLogger* logger = BasicLogger::getRegistryLogger())
    trace.emplace(logger, &logChannelComClient, std::move(name), 2, true);
}

std::string programPath() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length < MAX_PATH ? length : MAX_PATH);
}

}  // namespace client
