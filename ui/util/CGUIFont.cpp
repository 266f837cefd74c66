/*
 * Builds a GDI font from three strings of a language library and rebuilds it when its description
 * changes. The constructor finds or loads the library, reads the strings through a cache shared by
 * the whole process, puts them into a LOGFONT that starts as the stock GUI font, and creates the
 * font. The setters change that LOGFONT and then go through Recreate, so description and font stay
 * in step.
 */
#include "ui/util/CGUIFont.h"

#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/QzvProduct.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kPointSize = 8004;
constexpr UINT kFaceName = 8009;
constexpr UINT kCharsetName = 8010;
// The three strings lie in one block of the string table.
constexpr UINT kFontStringBlock = kPointSize / 16 + 1;
// Windows keeps string resources in blocks of 16, numbered id / 16 + 1; here all three ids give
// 501. The cache compares this one block only, so a change to a string outside it would go
// unnoticed.
static_assert(kFaceName / 16 + 1 == kFontStringBlock && kCharsetName / 16 + 1 == kFontStringBlock);

// Without a module or a string the zeroed buffer gives an empty text; a longer text is cut at 255
// characters.
CString languageString(HINSTANCE module, UINT id) {
  char text[256] = {};
  if (module) ::LoadStringA(module, id, text, sizeof text);
  return CString(text);
}

struct FontStrings {
  CString pointSize, face, charset;
};

// The cast is needed where char is signed: a byte such as 0x83 would be negative there and pass as
// ASCII.
bool ascii(const CString& text) {
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) > 0x7F) return false;
  return true;
}

// The font strings read last, with the bytes of the string block they were
// read from: every control of a window makes its fonts from them, and the
// same block gives the same strings. Strings above ASCII, whose narrow form
// follows the root's code page, are read again each time.
class FontStringCache {
 public:
  static FontStringCache& Instance() {
    // Not deleted, so fonts made during static destruction can still use the cache.
    static auto* cache = new FontStringCache;
    return *cache;
  }

  FontStrings Read(HINSTANCE module) {
    const BYTE* block = nullptr;
    std::size_t size = 0;
    if (module) {
      HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(kFontStringBlock), RT_STRING);
      HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
      block = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
      if (block) size = ::SizeofResource(module, found);
    }
    if (block) {
      std::lock_guard guard(m_mutex);
      // The bytes are compared, not the module handle, because another library can be loaded at an
      // address that has become free. The size comes first so that memcmp stays inside both
      // blocks.
      if (m_kept && m_block.size() == size && std::memcmp(m_block.data(), block, size) == 0) return m_strings;
    }
    FontStrings strings{languageString(module, kPointSize), languageString(module, kFaceName),
                        languageString(module, kCharsetName)};
    if (block && ascii(strings.pointSize) && ascii(strings.face) && ascii(strings.charset)) {
      // Block and strings change under one lock, so a reader cannot pair the bytes of one library
      // with the strings of another.
      std::lock_guard guard(m_mutex);
      m_block.assign(block, block + size);
      m_strings = strings;
      m_kept = true;
    }
    return strings;
  }

 private:
  std::mutex m_mutex;
  bool m_kept = false;
  std::vector<BYTE> m_block;
  FontStrings m_strings;
};

// Clearing removes the rest of a longer old name, and copying at most 31 characters keeps the last
// byte zero.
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
  // GetModuleHandleA adds no reference, LoadLibraryA does. Only the loaded handle goes into
  // m_hLanguage, which the destructor frees.
  if (!language) {
    const CString path = util::companionPath(kOptionLibraryName);
    m_hLanguage = ::LoadLibraryA(path);
    if (!m_hLanguage) ::MessageBoxA(nullptr, path, "ERROR", MB_OK);
    language = m_hLanguage;
  }
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_logFont, &m_logFont);
  const FontStrings strings = FontStringCache::Instance().Read(language);
  // The description is kept in tenths of a point, the unit CreatePointFontIndirect expects: "9"
  // becomes 90, and an empty string 0.
  m_logFont.lfHeight = std::atoi(strings.pointSize) * 10;
  m_logFont.lfCharSet = CharsetFromName(strings.charset);
  copyFaceName(m_logFont, strings.face);
  Recreate();
}

CGUIFont::~CGUIFont() {
  m_font.DeleteObject();
  if (m_hLanguage) ::FreeLibrary(m_hLanguage);
}

// The CFont object stays the same, so a pointer from GetFont remains usable, but a font handle
// taken from it earlier does not.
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
