// Request ids and reply matching of the object store: every request carries
// an id that the device's reply repeats. The object-store exchange task
// builds one ObjectStoreCommand with the id of the request it sent and offers
// it every packet from the device until one is the reply.
#pragma once

#include "export/Common/Data.h"

#include <cstdint>
#include <string>

// The next request id of the process: the first is a multiple of 1000 from
// 1000 to 499000 (taken from the tick count), the next ones count up. Safe
// to call from any number of threads: no two calls get the same id.
int nextRequestId();

// The head of a message from a device.
struct ReplyHeader {
  static constexpr int noReply = 0;  // not a readable message
  static constexpr int response = 1;
  static constexpr int otherMessage = 2;  // a method or event message
  static constexpr int exception = 3;

  int type = noReply;
  // The requestID attribute read as an unsigned decimal number (leading
  // digits only); 0 unless the message is a response or an exception.
  std::uint32_t requestId = 0;
  // The string value of a response's result; empty otherwise.
  std::string resultText;
};

// Reads the head of a message of at most 10000 bytes that begins with "<?".
ReplyHeader readReplyHeader(const unsigned char* text, int length);

class ObjectStoreCommand {
 public:
  explicit ObjectStoreCommand(int requestId);
  virtual ~ObjectStoreCommand();

  // isReply without the exception flag.
  virtual bool matches(const Data& reply);
  // True when the packet is the response or the exception with this
  // command's request id; isException tells which.
  virtual bool isReply(const Data& reply, bool& isException);

  int getRequestId() const { return requestId; }

 private:
  int requestId;
};
