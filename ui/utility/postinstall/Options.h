// Small readers of the edition's options and the resource library's texts
// that the post-install wizard's files share. An option is 1 or 0 as
// QzvProduct::CompareSetting says (an option the edition does not define
// reads as 0).
#pragma once

#include "platform/files/files.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace postinstall {

using utility::Option;
inline bool IsOne(LPCSTR name) { return g_XkuProduct.CompareSetting(name, static_cast<DWORD>(1)) != FALSE; }
inline bool IsZero(LPCSTR name) { return g_XkuProduct.CompareSetting(name, static_cast<DWORD>(0)) != FALSE; }
// The option of application `n`: prefix, number, suffix ("IDO_APP", 3, "_CD").
inline CString SlotName(LPCSTR prefix, int n, LPCSTR suffix) {
  CString name;
  name.Format("%s%d%s", prefix, n, suffix);
  return name;
}
inline CString ResourceString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Whether the drive of `root` holds a readable disc. Reading an empty
// drive must not bring up a system error box, hence the error mode.
inline bool DiscReadable(LPCSTR root) {
  char volume[260] = {};
  char fileSystem[80] = {};
  const BOOL read =
      GetVolumeInformationA(root, volume, sizeof volume, nullptr, nullptr, nullptr, fileSystem, sizeof fileSystem);
  SetErrorMode(SEM_FAILCRITICALERRORS);
  return read != FALSE;
}

}  // namespace postinstall
