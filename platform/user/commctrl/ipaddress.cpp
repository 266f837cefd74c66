// The IP address control: an edit field that holds four dotted fields.
// The user types "a.b.c.d"; the messages read and write the four bytes,
// and each field's value is clamped into the range given for it.
#include "platform/user/Classes.h"
#include "platform/user/controls/Control.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace platform::user {
namespace {

// The range of field n is kept as a window property (low | high << 8).
const char* const kRangeNames[4] = {"IpRange0", "IpRange1", "IpRange2", "IpRange3"};

void range(HWND window, int field, int& low, int& high) {
  const auto stored = reinterpret_cast<ULONG_PTR>(GetPropA(window, kRangeNames[field]));
  low = 0;
  high = 255;
  if (stored & 0x10000) {
    low = static_cast<int>(stored & 0xFF);
    high = static_cast<int>((stored >> 8) & 0xFF);
  }
}

// Fields of the text: -1 where a field is blank or missing.
void parse(const std::string& text, int fields[4]) {
  for (int i = 0; i < 4; ++i) fields[i] = -1;
  int field = 0;
  for (std::size_t at = 0; at <= text.size() && field < 4; ++at) {
    if (at == text.size() || text[at] == '.') {
      ++field;
      continue;
    }
    if (text[at] < '0' || text[at] > '9') continue;
    const int digit = text[at] - '0';
    fields[field] = fields[field] < 0 ? digit : std::min(fields[field] * 10 + digit, 999);
  }
}

}  // namespace

LRESULT ipAddressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case IPM_CLEARADDRESS:
      SetWindowTextA(window, "");
      return 0;
    case IPM_SETADDRESS: {
      char text[32];
      const auto value = static_cast<DWORD>(lParam);
      std::snprintf(text, sizeof text, "%u.%u.%u.%u", (value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                    value & 0xFF);
      SetWindowTextA(window, text);
      return TRUE;
    }
    case IPM_GETADDRESS: {
      int fields[4];
      parse(textOf(window), fields);
      DWORD value = 0;
      LRESULT filled = 0;
      for (int i = 0; i < 4; ++i) {
        int low = 0;
        int high = 255;
        range(window, i, low, high);
        int field = fields[i];
        if (field >= 0) ++filled;
        field = field < 0 ? 0 : std::max(low, std::min(high, field));
        value = (value << 8) | static_cast<DWORD>(field);
      }
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = value;
      return filled;
    }
    case IPM_SETRANGE:
      if (wParam > 3) return FALSE;
      SetPropA(window, kRangeNames[wParam], reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>((lParam & 0xFFFF) | 0x10000)));
      return TRUE;
    case IPM_SETFOCUS:
      SetFocus(window);
      return 0;
    case IPM_ISBLANK: {
      int fields[4];
      parse(textOf(window), fields);
      return fields[0] < 0 && fields[1] < 0 && fields[2] < 0 && fields[3] < 0;
    }
    case WM_NCDESTROY:
      for (const char* name : kRangeNames) RemovePropA(window, name);
      break;
    default:
      break;
  }
  return editProc(window, message, wParam, lParam);
}

}  // namespace platform::user
