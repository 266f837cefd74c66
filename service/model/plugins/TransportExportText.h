// The text exports of a transport plug-in (its name, its description): the
// text with its terminator goes to the caller's buffer, and the size it
// needs is told in any case so that a caller can ask again.
#pragma once

#include "platform/base/base.h"

#include <cstring>

// 0, or ERROR_INSUFFICIENT_BUFFER for no buffer or one too small.
inline DWORD copyTransportText(const char* text, char* buffer, DWORD size, DWORD* needed) {
  const DWORD length = static_cast<DWORD>(std::strlen(text) + 1);
  if (needed) *needed = length;
  if (!buffer || size < length) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(buffer, text, length);
  return 0;
}
