#include "legacy/core/LegacyTrace.h"

#include "export/Common/LogChannel.h"
#include "export/Common/RegistryLogger.h"
#include "legacy/core/LegacyCodes.h"

#include <cstdint>
#include <cstdio>

namespace legacy {

bool legacyLogEnabled(unsigned level) { return isLogEnabled(logChannelLegacyClient, level); }

void legacyLog(unsigned level, const std::string& text) {
  if (!legacyLogEnabled(level)) return;
  try {
    if (BasicLogger* logger = BasicLogger::getRegistryLogger()) logger->log(logChannelLegacyClient, level, text);
  } catch (...) {
    // A line that cannot be written is not the caller's failure.
  }
}

LegacyTrace::LegacyTrace(const std::function<std::string()>& text) {
  if (!legacyLogEnabled(2)) return;
  try {
    if (BasicLogger* logger = BasicLogger::getRegistryLogger())
      trace_.emplace(logger, &logChannelLegacyClient, text(), 2, true);
  } catch (...) {
  }
}

void LegacyTrace::note(const std::string& text) {
  if (!trace_) return;
  try {
    trace_->log(text);
  } catch (...) {
  }
}

void LegacyTrace::result(const std::string& text) {
  if (trace_) trace_->setResult(text);
}

void LegacyTrace::result(LONG value) {
  if (trace_) trace_->setResult(static_cast<int>(value));
}

LONG LegacyTrace::named(LONG value) {
  if (trace_) {
    const std::string name = resultName(value);
    trace_->setResult(name.empty() ? std::to_string(value) : name);
  }
  return value;
}

std::string hexText(const unsigned char* bytes, std::size_t count) {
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

std::string windowText(const void* window) {
  if (!window) return "";
  char text[32];
  std::snprintf(text, sizeof text, "0x%08llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  return text;
}

}  // namespace legacy
