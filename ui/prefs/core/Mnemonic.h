// The mnemonic letter of a caption, as the menus and their buttons match it
// against a key code: the character after the first "&", upper-cased; 0
// when the caption has none.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/user/user.h"

#include <string>

inline char MnemonicOf(const CString& caption) {
  const std::string text = static_cast<LPCSTR>(caption);
  const std::size_t amp = text.find('&');
  if (amp == std::string::npos || amp + 1 >= text.size()) return 0;
  const char letter = text[amp + 1];
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Whether a letter or digit pressed in `message`'s window is typed there (an
// edit, a list that searches by letter) rather than being a control's letter.
inline bool FocusTypesKey(const MSG* message) {
  const WPARAM key = message->wParam;
  if (!((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))) return true;
  return (::SendMessageA(message->hwnd, WM_GETDLGCODE, key, 0) &
          (DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS)) != 0;
}
