// Conversions between the single-byte code pages and UTF-16: the ANSI and
// the OEM page differ above ASCII, sizes are asked and refused as the
// system's calls do.
#include "platform/base/base.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string toWide(UINT codePage, const std::string& text) {
  WCHAR out[64] = {};
  const int made = MultiByteToWideChar(codePage, MB_PRECOMPOSED, text.c_str(), -1, out, 64);
  return made > 0 ? std::u16string(out, static_cast<std::size_t>(made - 1)) : u"(failed)";
}

TEST(CodePages, TheAnsiAndTheOemPageReadTheSameBytesApart) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::u16string wide;
  };
  const Case cases[] = {
      {CP_ACP, "Caf\xE9 \x80", u"Caf\u00E9 \u20AC"},  // 1252 by default
      {1252, "\x8A\x9F\x81", u"\u0160\u0178\u0081"},
      {CP_OEMCP, "Caf\x82 \xE1\xB3", u"Caf\u00E9 \u00DF\u2502"},
      {437, "\xE9", u"\u0398"},
      {28591, "\x80\xE9", u"\u0080\u00E9"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(toWide(each.codePage, each.bytes), each.wide) << each.codePage;
    char back[64] = {};
    BOOL usedDefault = TRUE;
    const std::u16string wide = each.wide;
    ASSERT_EQ(WideCharToMultiByte(each.codePage, 0, wide.c_str(), -1, back, 64, nullptr, &usedDefault),
              static_cast<int>(each.bytes.size() + 1));
    EXPECT_EQ(std::string(back), each.bytes);
    EXPECT_FALSE(usedDefault);
  }
}

TEST(CodePages, CharactersThePageLacksBecomeTheDefaultCharacter) {
  char out[8] = {};
  BOOL usedDefault = FALSE;
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a\u0398b", 3, out, 8, nullptr, &usedDefault), 3);
  EXPECT_EQ(std::string(out, 3), "a?b");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(437, 0, u"\u20AC", 1, out, 8, "_", &usedDefault), 1);
  EXPECT_EQ(out[0], '_');
}

TEST(CodePages, SizesAreAskedWithAnEmptyOutputAndShortOutputsAreRefused) {
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 2, nullptr, 0), 2);
  WCHAR wide[3] = {};
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
  char narrow[2] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abc", -1, narrow, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(CodePages, UnknownPagesAndNullTextsAreRefused) {
  WCHAR wide[8] = {};
  EXPECT_EQ(MultiByteToWideChar(949, 0, "abc", -1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  platform::setRootSetting("codepage", "949");  // an ANSI page without a table here
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

namespace {

TEST(CodePages, TheSimplifiedChinesePageReadsAndWritesTwoByteCharacters) {
  // "打印中心" (print center) in the double-byte page, and a Latin letter.
  const std::string gbk = "\xB4\xF2\xD3\xA1\xD6\xD0\xD0\xC4" "A";
  EXPECT_EQ(toWide(936, gbk), u"\u6253\u5370\u4E2D\u5FC3A");
  EXPECT_EQ(MultiByteToWideChar(936, 0, gbk.c_str(), -1, nullptr, 0), 6);
  char narrow[16] = {};
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u6253\u5370\u4E2D\u5FC3A", -1, narrow, sizeof narrow, nullptr, nullptr), 10);
  EXPECT_EQ(std::string(narrow), gbk);
  platform::setRootSetting("codepage", "936");
  EXPECT_EQ(toWide(CP_ACP, gbk), u"\u6253\u5370\u4E2D\u5FC3A");
  // Short outputs are refused by the units made, not by the bytes read.
  WCHAR wide[5] = {};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, wide, 5), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u6253A", -1, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(CodePages, WhatTheSimplifiedChinesePageCannotHoldBecomesTheDefault) {
  // A lead byte without its second byte, then text that still converts.
  EXPECT_EQ(toWide(936, std::string("\xB4") + "\x01" "B"), u"?\u0001B");
  EXPECT_EQ(toWide(936, "ok\xB4"), u"ok?");
  char narrow[16] = {};
  BOOL usedDefault = FALSE;
  // A character outside the page (a pair of surrogates) and one lone surrogate.
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"a\U0001F600b\xD800" "c", -1, narrow, sizeof narrow, "#", &usedDefault), 6);
  EXPECT_STREQ(narrow, "a#b#c");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u4E2D", -1, narrow, sizeof narrow, nullptr, &usedDefault), 3);
  EXPECT_FALSE(usedDefault);
}

TEST(CodePages, OnlyTheDoubleBytePageHasLeadBytes) {
  struct Case {
    UINT codePage;
    BYTE byte;
    BOOL lead;
  };
  const Case cases[] = {{936, 0xB4, TRUE},  {936, 0x81, TRUE},  {936, 0xFE, TRUE},   {936, 0x80, FALSE},
                        {936, 0xFF, FALSE}, {936, 'A', FALSE},  {1252, 0xB4, FALSE}, {437, 0xB4, FALSE},
                        {932, 0x81, TRUE},  {932, 0x9F, TRUE},  {932, 0xE0, TRUE},   {932, 0xFC, TRUE},
                        {932, 0xA0, FALSE}, {932, 0xB4, FALSE}, {932, 0xFD, FALSE}};
  for (const Case& c : cases) EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);
  EXPECT_FALSE(IsDBCSLeadByte(0xB4));
  platform::setRootSetting("codepage", "936");
  EXPECT_TRUE(IsDBCSLeadByte(0xB4));
}

}  // namespace

namespace {

TEST(CodePages, TheJapanesePageReadsAndWritesItsTwoByteAndHalfWidthCharacters) {
  // "日本" in two bytes each, a half-width katakana "ｱ" in one, a letter.
  const std::string sjis =
      "\x93\xFA\x96\x7B\xB1"
      "A";
  EXPECT_EQ(toWide(932, sjis), u"\u65E5\u672C\uFF71A");
  char narrow[16] = {};
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5\u672C\uFF71A", -1, narrow, sizeof narrow, nullptr, nullptr), 7);
  EXPECT_EQ(std::string(narrow), sjis);
  platform::setRootSetting("codepage", "932");
  EXPECT_EQ(CharNextA(sjis.c_str()), sjis.c_str() + 2);
  EXPECT_EQ(CharNextA(sjis.c_str() + 4), sjis.c_str() + 5);  // half-width: one byte
  EXPECT_EQ(CharPrevA(sjis.c_str(), sjis.c_str() + 4), sjis.c_str() + 2);
}

TEST(CodePages, UnicodeTextOfEightBitUnitsConvertsBothWays) {
  const std::string utf8 = "\xE5\xAE\x8B\xE4\xBD\x93 A\xC3\xA9";  // "宋体 Aé"
  EXPECT_EQ(toWide(CP_UTF8, utf8), u"\u5B8B\u4F53 A\u00E9");
  char narrow[16] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u5B8B\u4F53 A\u00E9", -1, narrow, sizeof narrow, nullptr, nullptr),
            static_cast<int>(utf8.size() + 1));
  EXPECT_EQ(std::string(narrow), utf8);
  EXPECT_EQ(toWide(CP_UTF8, "a\xC3"), u"a?");
}

TEST(CodePages, CharactersOfTheDoubleBytePageAreSteppedWhole) {
  // "宋体A" in 936: two characters of two bytes (the second's trail byte
  // is itself a lead byte's value), then a letter.
  const char gbk[] =
      "\xCB\xCE\xCC\xE5"
      "A";
  platform::setRootSetting("codepage", "936");
  EXPECT_EQ(CharNextA(gbk), gbk + 2);
  EXPECT_EQ(CharNextA(gbk + 2), gbk + 4);
  EXPECT_EQ(CharNextA(gbk + 4), gbk + 5);
  EXPECT_EQ(CharNextA(gbk + 5), gbk + 5);  // the NUL answers itself
  EXPECT_EQ(CharPrevA(gbk, gbk + 5), gbk + 4);
  EXPECT_EQ(CharPrevA(gbk, gbk + 4), gbk + 2);
  EXPECT_EQ(CharPrevA(gbk, gbk + 3), gbk + 2);  // inside a character: its start
  EXPECT_EQ(CharPrevA(gbk, gbk + 2), gbk);
  EXPECT_EQ(CharPrevA(gbk, gbk), gbk);
  const char cut[] = "a\xCB";  // a lead byte before the NUL
  EXPECT_EQ(CharNextA(cut + 1), cut + 2);
  EXPECT_EQ(CharNextA(nullptr), nullptr);
  platform::setRootSetting("codepage", "1252");
  EXPECT_EQ(CharNextA(gbk), gbk + 1);
  EXPECT_EQ(CharPrevA(gbk, gbk + 4), gbk + 3);
}

}  // namespace
