#include "objectstore/ObjectStoreCommand.h"

#include "export/Common/Win32Exception.h"
#include "objectstore/XMLMessageReader.h"
#include "platform/base/base.h"

#include <atomic>
#include <climits>

namespace {

// Messages longer than this are never replies.
constexpr int kMaxReplyLength = 10000;

std::atomic<int> requestCounter{0};

// The first id of a process: (tick count modulo 500) thousands, never 0.
int firstRequestId() {
  const DWORD step = GetTickCount() % 500;
  return static_cast<int>(step == 0 ? 1 : step) * 1000;
}

// C library strtoul, base 10, on a 32-bit unsigned long: blanks, a sign,
// then the leading digits; saturated at the largest value.
std::uint32_t readUnsignedDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (value > UINT32_MAX) {
      overflow = true;
      value = UINT32_MAX;
    }
  }
  if (overflow) return UINT32_MAX;
  const auto result = static_cast<std::uint32_t>(value);
  return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

// The string value of a member; empty when it is absent or has none.
std::string memberText(Element& message, const char* name) {
  try {
    return message.getChild(name)->stringValue();
  } catch (const Win32Exception&) {
    return {};
  }
}

}  // namespace

int nextRequestId() {
  int current = requestCounter.load(std::memory_order_relaxed);
  for (;;) {
    const int id = current > 0 ? current : firstRequestId();
    // After the largest id the counter starts over from a new first id, so
    // that ids stay positive.
    const int following = id == INT_MAX ? 0 : id + 1;
    if (requestCounter.compare_exchange_weak(current, following, std::memory_order_relaxed)) return id;
  }
}

ReplyHeader readReplyHeader(const unsigned char* text, int length) {
  ReplyHeader header;
  if (text == nullptr || length <= 1 || length > kMaxReplyLength || text[0] != '<' || text[1] != '?') return header;
  ElementHolder message;
  {
    XMLMessageReader reader;
    const int parsed = reader.parse(reinterpret_cast<const char*>(text), length);
    message = reader.getResult();
    if (parsed != 0) return header;
  }
  if (!message) {
    header.type = ReplyHeader::otherMessage;
    return header;
  }
  const std::string type = memberText(*message, "messageType");
  if (type == "response") {
    header.type = ReplyHeader::response;
    header.requestId = readUnsignedDecimal(memberText(*message, "requestID"));
    header.resultText = memberText(*message, "result");
  } else if (type == "exception") {
    header.type = ReplyHeader::exception;
    header.requestId = readUnsignedDecimal(memberText(*message, "requestID"));
  } else {
    header.type = ReplyHeader::otherMessage;
  }
  return header;
}

ObjectStoreCommand::ObjectStoreCommand(int requestId) : requestId(requestId) {}

ObjectStoreCommand::~ObjectStoreCommand() = default;

bool ObjectStoreCommand::matches(const Data& reply) {
  bool isException = false;
  return isReply(reply, isException);
}

bool ObjectStoreCommand::isReply(const Data& reply, bool& isException) {
  isException = false;
  const ReplyHeader header = readReplyHeader(reply.getBuffer(), reply.size());
  if (header.requestId != static_cast<std::uint32_t>(requestId)) return false;
  if (header.type == ReplyHeader::response) return true;
  if (header.type == ReplyHeader::exception) {
    isException = true;
    return true;
  }
  return false;
}
