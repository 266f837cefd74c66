// The communication system's own exception type: a Win32 error number, the
// failing operation and the place that raised it, rendered as one log line.
// Thrown by value, caught by reference; every class of the system reports
// failures through it (mostly as its derived Win32Exception).
#pragma once

#include "platform/base/base.h"

#include <string>

class Exception {
 public:
  Exception(std::string message, DWORD code = 0, std::string sourceFile = {}, int line = 0);
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;

  virtual ~Exception();
  // The code in decimal, or nothing when there is no code.
  virtual std::string getDetail() const;
  virtual DWORD getCode() const;
  virtual std::string getMessage() const;

  // "file:<source>:<line>: " when a source is known, the message, then
  // ": <detail>" when there is a detail.
  std::string toString() const;

  const std::string& getSourceFile() const { return sourceFile; }
  int getLine() const { return line; }

 protected:
  std::string message;
  DWORD code;
  std::string sourceFile;
  int line;
};

// Base name of a source path, so that a raising statement records "Event.cpp"
// and not the build machine's directories.
constexpr const char* sourceBaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  return base;
}

// Raises a Win32Exception that records the raising statement's file and line.
#define THROW_WIN32(message, code) \
  throw Win32Exception((message), (code), sourceBaseName(__FILE__), __LINE__)
