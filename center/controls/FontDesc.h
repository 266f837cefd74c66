// What the font name box keeps of one face it lists: the face as the
// enumeration gave it, its character set, pitch and family, and its kind
// (printer, TrueType, device), from which the box draws its mark.
#pragma once

#include "platform/classlib/classlib.h"

class CFontDesc {
 public:
  static constexpr DWORD kPrinterFont = 0x100;
  static constexpr DWORD kTrueTypeFont = 0x200;
  static constexpr DWORD kDeviceFont = 0x400;

  CFontDesc(LPCSTR face, LPCSTR script, BYTE charSet, BYTE pitchAndFamily, DWORD kind)
      : m_nCharSet(charSet), m_nPitchAndFamily(pitchAndFamily), m_dwFlags(kind), m_strName(face),
        m_strScript(script) {}

  BYTE m_nCharSet;
  BYTE m_nPitchAndFamily;
  DWORD m_dwFlags;
  CString m_strName;
  CString m_strScript;
};
