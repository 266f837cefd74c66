// The edition's usage-data libraries, outside the system: the portal library
// (export GetFarrowgatePortal) makes a portal object, the portal makes a
// recorder object that stores events, and the retriever library tells and
// sets the user's participation. Objects are reached through their function
// tables, slot 0 first; the slots nobody calls keep their places. Results
// are signed 32-bit, 0 meaning success.
#pragma once

#include "platform/base/base.h"

#include <cstdint>

class UsageRecorder {
 public:
  virtual std::int32_t Slot0() = 0;
  virtual std::int32_t Slot1() = 0;
  virtual std::int32_t Release() = 0;                                  // 2
  virtual std::int32_t SetSerialNumber(const char* serialNumber) = 0;  // 3
  virtual std::int32_t Slot4() = 0;
  virtual std::int32_t Commit() = 0;                                                                        // 5
  virtual std::int32_t WriteDateStamp(std::uint32_t item, std::int32_t unused1, std::int32_t unused2) = 0;  // 6
  virtual std::int32_t WriteText(std::uint32_t item, const char* text, std::uint32_t value) = 0;            // 7
  virtual std::int32_t WriteNumber(std::uint32_t item, std::int32_t count, std::uint32_t value) = 0;        // 8

 protected:
  ~UsageRecorder() = default;
};

class UsagePortal {
 public:
  virtual std::int32_t Slot0() = 0;
  virtual std::int32_t Slot1() = 0;
  virtual std::int32_t Release() = 0;                             // 2
  virtual std::int32_t AttachRecorderFile(const char* path) = 0;  // 3
  virtual std::int32_t Slot4() = 0;
  virtual std::int32_t Slot5() = 0;
  virtual std::int32_t Slot6() = 0;
  // 7: (6, 3, 0x2003, where the recorder goes)
  virtual std::int32_t CreateRecorder(std::int32_t a, std::int32_t b, std::int32_t c, UsageRecorder** recorder) = 0;

 protected:
  ~UsagePortal() = default;
};

extern "C" {
using GetFarrowgatePortalFunction = std::int32_t (*)(UsagePortal** portal);
using QueryParticipationLevelFunction = std::int32_t (*)();
using SetParticipationLevelFunction = std::int32_t (*)(std::int32_t level);
}
