// The server's two logs.
//
// serverLog: the channel "COMServer" of the process's logger (made by
// ServerMain); errors (level 1) always, other levels when the channel's
// mask enables them. Nothing is written, and no text need be built, before
// the logger exists: guard costly texts with serverLogEnabled.
//
// ServiceLog: the error log of service mode and the installation commands,
// the file "<system directory>\<prefix>.log" under the channel
// "ServerLoaderCOM", written while that file exists and until the process
// switches logging off (BasicLogger::disable).
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

bool serverLogEnabled(unsigned level);
void serverLog(unsigned level, const std::string& text);

// Bytes as two lower-case hexadecimal digits each, without separators.
std::string hexText(const unsigned char* bytes, std::size_t length);

class ServiceLog {
 public:
  // One line at level 1: the text and the code in decimal.
  static void write(const std::string& text, DWORD code);
  static void write(const std::string& text);
};
