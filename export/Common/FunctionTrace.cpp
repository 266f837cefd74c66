#include "export/Common/FunctionTrace.h"

FunctionTrace::FunctionTrace(BasicLogger* logger, const LogChannel* channel, std::string name, unsigned level,
                             bool active)
    : channel(channel), logger(logger), level(level) {
  if (!active || !logger || !channel || !logger->isEnabled(*channel, level)) return;
  functionName = std::move(name);
  enabled = true;
  logger->log(*channel, level, "+" + functionName);
  logger->increaseIndent();
}

FunctionTrace::~FunctionTrace() {
  if (!enabled) return;
  try {
    logger->decreaseIndent();
    std::string line = "-" + functionName;
    if (resultSet) line += " rc=" + result;
    logger->log(*channel, level, line);
  } catch (...) {
  }
}

void FunctionTrace::setResult(const std::string& text) {
  result = text;
  resultSet = true;
}

void FunctionTrace::setResult(int code) { setResult(std::to_string(code)); }

void FunctionTrace::setResult(DWORD code) { setResult(std::to_string(code)); }

void FunctionTrace::log(const std::string& message) {
  if (logger && channel && logger->isEnabled(*channel, 8)) logger->log(*channel, level, functionName + message);
}
