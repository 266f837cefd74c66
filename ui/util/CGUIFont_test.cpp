/*
 * Checks the font description that results from an edition's strings and from the setters, and who
 * owns the language library. The first two tests set up a library with strings of their own before
 * making fonts; the last one uses the demo edition and follows the module handle as fonts come and
 * go.
 */
#include "ui/util/CGUIFont.h"

#include "platform/modules/modules.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::testing::OptionLibrary;

TEST(CGUIFontTest, SizeFaceAndCharacterSetComeFromTheEditionsStrings) {
  struct {
    const char* size;
    const char* face;
    const char* charset;
    int height;
    BYTE expected;
  } const cases[] = {
      {"9", "Tahoma", "SHIFTJIS_CHARSET", 90, SHIFTJIS_CHARSET}, {"12", "Arial", "THAI_CHARSET", 120, THAI_CHARSET},
      {"8", "Arial", "shiftjis_charset", 80, DEFAULT_CHARSET},                                      // exact case only
      {"10", "Arial", "KLINGON_CHARSET", 100, DEFAULT_CHARSET},  {"", "", "", 0, DEFAULT_CHARSET},  // strings missing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    // Lives for one pass of the loop, so each case starts with its own strings. The cache outlives
    // it and must notice the change.
    OptionLibrary edition("pnqtjswr.dll", {}, {{8004, c.size}, {8009, c.face}, {8010, c.charset}});
    // A font made after another of the same edition; each edition after
    // the one before it, whose strings it does not take.
    for (int made = 0; made < 2; ++made) {
      CGUIFont font;
      EXPECT_EQ(font.GetHeight(), c.height);
      EXPECT_EQ(font.GetLogFont().lfCharSet, c.expected);
      EXPECT_EQ(font.GetTypeFaceName(), CString(c.face));
      EXPECT_EQ(font.GetBold(), 0);
      EXPECT_NE(font.GetFont()->GetSafeHandle(), nullptr);
    }
  }
}

TEST(CGUIFontTest, SettersChangeTheDescriptionAndMakeANewFont) {
  OptionLibrary edition("pnqtjswr.dll", {}, {{8004, "9"}, {8009, "Microsoft Sans Serif"}, {8010, "ANSI_CHARSET"}});
  CGUIFont font;
  font.SetTypeFaceName("Arial");  // shorter: nothing of the old name stays
  EXPECT_EQ(font.GetTypeFaceName(), CString("Arial"));
  font.SetTypeFaceName("A face name far longer than thirty-one characters");
  // LF_FACESIZE is 32 with the terminating zero, which leaves 31 characters.
  EXPECT_EQ(font.GetTypeFaceName().GetLength(), 31);

  font.SetBold(TRUE);
  EXPECT_EQ(font.GetLogFont().lfWeight, FW_BOLD);
  font.SetBold(FALSE);
  EXPECT_EQ(font.GetLogFont().lfWeight, FW_NORMAL);
  EXPECT_EQ(font.GetBold(), 0);

  font.SetTypeFaceName("Arial");
  font.SetHeight(120);
  font.SetUnderline(TRUE);
  LOGFONTA made{};
  ASSERT_GT(font.GetFont()->GetLogFont(&made), 0);
  EXPECT_EQ(made.lfUnderline, 1);
  CFont reference;
  // The reference goes through the same conversion from tenths of a point, so the test does not
  // depend on one screen resolution.
  reference.CreatePointFont(120, "Arial");
  LOGFONTA expected{};
  reference.GetLogFont(&expected);
  EXPECT_EQ(made.lfHeight, expected.lfHeight);  // tenths of a point at the screen's resolution

  LOGFONT replaced = font.GetLogFont();
  replaced.lfItalic = 1;
  font.SetLogFont(replaced);
  // Asked again because SetLogFont has put a new font into the same CFont.
  font.GetFont()->GetLogFont(&made);
  EXPECT_EQ(made.lfItalic, 1);
}

TEST(CGUIFontTest, TheFirstFontLoadsTheLanguageLibraryAndOnlyItFreesIt) {
  // If the library were already loaded, the first font would not own it and the last check would
  // fail.
  ASSERT_EQ(::GetModuleHandleA("pnqtjswr.dll"), nullptr);
  auto first = std::make_unique<CGUIFont>();
  HMODULE language = ::GetModuleHandleA("pnqtjswr.dll");
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(first->GetHeight(), 90);  // the demo edition: 9 points of Tahoma
  EXPECT_EQ(first->GetTypeFaceName(), CString("Tahoma"));
  {
    CGUIFont second;
    EXPECT_EQ(second.GetHeight(), 90);
  }
  // The second font found the library loaded, so its destruction must leave it in place; resetting
  // the first one then unloads it.
  EXPECT_EQ(::GetModuleHandleA("pnqtjswr.dll"), language);
  first.reset();
  EXPECT_EQ(::GetModuleHandleA("pnqtjswr.dll"), nullptr);
}

}  // namespace
