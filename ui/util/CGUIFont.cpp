#include "ui/util/CGUIFont.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvProduct.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kPointSize = 8004;
constexpr UINT kFaceName = 8009;
constexpr UINT kCharsetName = 8010;

CString languageString(HINSTANCE module, UINT id) {
  char text[256] = {};
  if (module) ::LoadStringA(module, id, text, sizeof text);
  return CString(text);
}

void copyFaceName(LOGFONT& font, const char* face) {
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
}

}  // namespace

BYTE CGUIFont::CharsetFromName(const char* name) {
  struct {
    const char* name;
    BYTE charset;
  } const names[] = {
      {"ANSI_CHARSET", ANSI_CHARSET},
      {"BALTIC_CHARSET", BALTIC_CHARSET},
      {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
      {"DEFAULT_CHARSET", DEFAULT_CHARSET},
      {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
      {"GB2312_CHARSET", GB2312_CHARSET},
      {"GREEK_CHARSET", GREEK_CHARSET},
      {"HANGUL_CHARSET", HANGUL_CHARSET},
      {"MAC_CHARSET", MAC_CHARSET},
      {"OEM_CHARSET", OEM_CHARSET},
      {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
      {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
      {"SYMBOL_CHARSET", SYMBOL_CHARSET},
      {"TURKISH_CHARSET", TURKISH_CHARSET},
      {"HEBREW_CHARSET", HEBREW_CHARSET},
      {"ARABIC_CHARSET", ARABIC_CHARSET},
      {"THAI_CHARSET", THAI_CHARSET},
  };
  for (const auto& entry : names)
    if (std::strcmp(name, entry.name) == 0) return entry.charset;
  return DEFAULT_CHARSET;
}

CGUIFont::CGUIFont() {
  // The first font of a process loads the language library; later ones find
  // it loaded and leave it to that one.
  HINSTANCE language = ::GetModuleHandleA(kOptionLibraryName);
  if (!language) {
    const CString path = util::companionPath(kOptionLibraryName);
    m_hLanguage = ::LoadLibraryA(path);
    if (!m_hLanguage) ::MessageBoxA(nullptr, path, "ERROR", MB_OK);
    language = m_hLanguage;
  }
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_logFont, &m_logFont);
  m_logFont.lfHeight = std::atoi(languageString(language, kPointSize)) * 10;
  m_logFont.lfCharSet = CharsetFromName(languageString(language, kCharsetName));
  copyFaceName(m_logFont, languageString(language, kFaceName));
  Recreate();
}

CGUIFont::~CGUIFont() {
  m_font.DeleteObject();
  if (m_hLanguage) ::FreeLibrary(m_hLanguage);
}

void CGUIFont::Recreate() {
  m_font.DeleteObject();
  m_font.CreatePointFontIndirect(&m_logFont);
}

void CGUIFont::SetLogFont(LOGFONT lf) {
  m_logFont = lf;
  Recreate();
}

void CGUIFont::SetHeight(int nTenthsOfPoint) {
  m_logFont.lfHeight = nTenthsOfPoint;
  Recreate();
}

void CGUIFont::SetTypeFaceName(CString strFace) {
  copyFaceName(m_logFont, strFace);
  Recreate();
}

void CGUIFont::SetBold(BOOL bold) {
  m_bBold = bold ? TRUE : FALSE;
  m_logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  Recreate();
}

void CGUIFont::SetUnderline(BOOL underline) {
  m_logFont.lfUnderline = underline ? 1 : 0;
  Recreate();
}
