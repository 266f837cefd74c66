// The font of the edition's language for the texts of skinned windows:
// point size, face and character set are strings 8004, 8009 and 8010 of
// the edition's option library, so each edition sets its fonts there.
// Every setter leaves a valid font, recreated from the description.
#pragma once

#include "platform/classlib/classlib.h"

class CGUIFont : public CObject {
 public:
  CGUIFont();
  ~CGUIFont() override;
  CGUIFont(const CGUIFont&) = delete;
  CGUIFont& operator=(const CGUIFont&) = delete;

  CFont* GetFont() { return &m_font; }
  LOGFONT GetLogFont() const { return m_logFont; }
  void SetLogFont(LOGFONT lf);
  // In tenths of a point.
  int GetHeight() const { return m_logFont.lfHeight; }
  void SetHeight(int nTenthsOfPoint);
  CString GetTypeFaceName() const { return CString(m_logFont.lfFaceName); }
  void SetTypeFaceName(CString strFace);
  void SetBold(BOOL bold);
  int GetBold() const { return m_bBold; }
  void SetUnderline(BOOL underline);

  // The character set named by `name` ("SHIFTJIS_CHARSET" ...), exactly as
  // written; DEFAULT_CHARSET for any other text.
  static BYTE CharsetFromName(const char* name);

 private:
  void Recreate();

  LOGFONT m_logFont{};
  CFont m_font;
  BOOL m_bBold = FALSE;
  HINSTANCE m_hLanguage = nullptr;  // loaded by this object, freed with it
};
