/*
 * Decodes UTF-8 into UTF-16 code units and builds from them either text in the ANSI code page or
 * one RTF document. Both forms go through the same decoder, so malformed input is already U+FFFD
 * when they see it. Both drop carriage returns and let the line feed alone make the line end, so
 * LF and CR LF input give the same result. Nothing is kept between calls.
 */
#include "scan/director/TextForms.h"

#include "platform/base/base.h"

#include <cstdint>
#include <cstdio>

namespace scan {

std::u16string utf16FromUtf8(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text: with a lead at 3 and two bytes to
    // follow, the size must be at least 6.
    bool whole = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; whole && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) whole = false;
      else code = (code << 6) | (next & 0x3F);
    }
    if (!whole || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(u'\uFFFD');
      // Only the lead byte is skipped, so the bytes after it are decoded afresh and a good
      // character among them survives.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
      // 0x200, give 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string ansiTextFromUtf8(const std::string& text) {
  std::u16string wide;
  for (char16_t c : utf16FromUtf8(text)) {
    if (c == u'\r') continue;
    if (c == u'\n') wide.push_back(u'\r');
    wide.push_back(c);
  }
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, out.data(), needed, nullptr, nullptr);
  return out;
}

std::string richTextDocument(const std::vector<std::string>& pages) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24\\uc1\r\n";
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (page > 0) out += "\\page\r\n";
    for (char16_t c : utf16FromUtf8(pages[page])) {
      switch (c) {
        case u'\r':
          break;
        case u'\n':
          out += "\\par\r\n";
          break;
        case u'\\':
          out += "\\\\";
          break;
        case u'{':
          out += "\\{";
          break;
        case u'}':
          out += "\\}";
          break;
        case u'\t':
          out += "\\tab ";
          break;
        default:
          // Control characters not handled above match neither branch and are dropped.
          if (c >= 0x20 && c < 0x80) {
            out.push_back(static_cast<char>(c));
          } else if (c >= 0x80) {
            // A signed 16-bit number, as the format has it.
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(c)));
            out += escape;
          }
      }
    }
  }
  out += "}\r\n";
  return out;
}

}  // namespace scan
