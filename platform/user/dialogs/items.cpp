// The control helpers of dialogs: texts, numbers, checks, messages by id.
#include "platform/user/user.h"

#include <cerrno>
#include <cstdlib>
#include <string>

// Reads and writes a dialog's controls by id, turning the id into a window and passing the work on
// as a window text call or a message. A missing control gives 0 or FALSE and nothing is sent. The
// number functions go through the control's text, so no separate value is kept for them. Radio
// buttons are handled by walking the dialog's children over a range of ids instead.
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  return SetWindowTextA(control, text);
}

// Zero is both a valid number and the failure value; a caller tells them apart by translated,
// which becomes TRUE only after the range check.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char text[64] = {};
  HWND control = GetDlgItem(dialog, id);
  if (!control || GetWindowTextA(control, text, sizeof text) == 0) return 0;
  // Leading spaces go; the number ends at the first character that is no
  // digit.
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  if (!isSigned && *start == '-') return 0;
  char* end = nullptr;
  errno = 0;
  // Parsing in 64 bits leaves room for both ranges: 4294967295 passes when unsigned and fails when
  // signed, and a signed -1 comes back as 0xFFFFFFFF.
  const long long value = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE) return 0;
  if (isSigned ? (value < INT32_MIN || value > INT32_MAX) : (value < 0 || value > UINT32_MAX)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(static_cast<std::int64_t>(value));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  const std::string text = isSigned ? std::to_string(static_cast<INT>(value)) : std::to_string(value);
  return SetDlgItemTextA(dialog, id, text.c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageA(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  return static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    if (id < firstId || id > lastId) continue;
    // Everything in the range except checkId is unchecked, so a checkId outside the range clears
    // the whole group.
    SendMessageA(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  return SendMessageA(control, message, wParam, lParam);
}
