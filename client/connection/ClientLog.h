// The client library's log: the channel "ComClient" for its calls, its
// connections, its sinks and its print buffers, and "ComClientBidi" for the
// dumps of command exchanges. Lines go to the logger that the connection
// layer makes; before it exists, and after it is gone, nothing is written.
// Nothing is built when its level is off.
#pragma once

#include "export/Common/FunctionTrace.h"
#include "export/Common/LogChannel.h"
#include "platform/base/base.h"

#include <cstddef>
#include <optional>
#include <string>

namespace client {

bool clientLogEnabled(unsigned level);
// Logs on "ComClient" (level 1 lines whenever a logger exists).
void clientLog(unsigned level, const std::string& text);
bool bidiLogEnabled();
// Logs on "ComClientBidi" at level 8.
void bidiLog(const std::string& text);
void channelLog(const LogChannel& channel, unsigned level, const std::string& text);

// Two lower-case hexadecimal digits a byte, no separators; a null buffer
// gives nothing.
std::string hexDump(const unsigned char* bytes, std::size_t count);
// An HRESULT as the log writes it: lower-case hexadecimal, no leading
// zeros.
std::string hresultText(LONG hr);
// A command's bytes as characters, with NUL, backspace, line feed, form
// feed and carriage return shown as ".".
std::string commandText(const unsigned char* bytes, std::size_t count);
// A text buffer of the caller's read up to its NUL, never past `size`.
std::string boundedText(const char* buffer, std::size_t size);

// The full path of the process's program.
std::string programPath();

// A function trace on "ComClient" at level 2 ("+" name on entry, "-" name
// and " rc=" result on exit); name() and the result text are built only
// when the level is on.
class ClientTrace {
 public:
  template <class Name>
  explicit ClientTrace(Name name) {
    if (clientLogEnabled(2)) open(name());
  }
  DWORD result(DWORD code) {
    if (trace) trace->setResult(std::to_string(code));
    return code;
  }
  template <class Text>
  void resultText(Text text) {
    if (trace) trace->setResult(text());
  }

 private:
  void open(std::string name);
  std::optional<FunctionTrace> trace;
};

}  // namespace client
