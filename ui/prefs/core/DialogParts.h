// Small pieces the preferences' dialogs share: a string of the resource
// library in force, a setting of the product's options, pictures taken from
// the bitmap library, and a message map
// entry that calls a member with its own arguments when a button is clicked
// (a radio and its picture carrying the same choice).
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PrefsLibrary.h"

namespace prefs {

// The colour that the pictures of the bitmap library leave transparent.
inline constexpr COLORREF kTransparent = 0x00FF00;

}  // namespace prefs

// String `id` of the resource library in force; empty when it has none.
inline CString LoadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Whether the product's option `name` holds `value`.
inline bool ProductOption(const char* name, DWORD value) {
  return PrefsLibrary::Instance().Product().CompareSetting(name, value) != 0;
}

// While it lives, pictures load from the bitmap library (when it is
// loaded) rather than from the resource library.
class FromBitmapLibrary {
 public:
  FromBitmapLibrary() : m_previous(AfxGetResourceHandle()) {
    if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  }
  ~FromBitmapLibrary() { AfxSetResourceHandle(m_previous); }
  FromBitmapLibrary(const FromBitmapLibrary&) = delete;
  FromBitmapLibrary& operator=(const FromBitmapLibrary&) = delete;

 private:
  HINSTANCE m_previous;
};

// BN_CLICKED of control `id` runs `call` on the window, e.g.
// ON_CLICKED_CALL(IDC_X_BEST, OnQuality(-3)).
#define ON_CLICKED_CALL(id, call)                                                           \
  {WM_COMMAND, static_cast<UINT>(BN_CLICKED), static_cast<UINT>(id), static_cast<UINT>(id), \
   nullptr,    AFX_THUNK(self->call)},
