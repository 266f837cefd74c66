// The application's profile in the registry and in an INI file.
#include "platform/classlib/classlib.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace {

// Checks that profile values survive a round trip through both stores, the registry and an INI
// file. Each test writes through the application object, then reads once past it with the plain
// Win32 call, so that the stored layout is checked as well as the round trip. Removal comes last
// in both tests, because it destroys the values the earlier checks read.
class EditorApp : public CWinApp {
 public:
  EditorApp() : CWinApp("Editor") {}
};

TEST(CWinAppProfileTest, ValuesLiveUnderTheRegistryKeyAndTheApplicationsName) {
  EditorApp app;
  // The backslash makes two levels of keys, Maker and below it Photo.
  app.SetRegistryKey("Maker\\Photo");
  EXPECT_STREQ(app.m_pszProfileName, "Editor");
  ASSERT_TRUE(app.WriteProfileInt("Settings", "Zoom", -150));
  ASSERT_TRUE(app.WriteProfileString("Recent File List", "File1", "C:\\a.jpg"));

  // Where another program (or the next version) finds them.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Maker\\Photo\\Editor\\Settings", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "Zoom", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  // The value is stored as an unsigned DWORD; the cast brings the sign back.
  EXPECT_EQ(static_cast<int>(value), -150);
  RegCloseKey(key);

  struct Case {
    LPCSTR section;
    LPCSTR entry;
    int number;       // GetProfileInt with default 7
    LPCSTR text;      // GetProfileString with default "none"
  };
  const Case cases[] = {
      {"Settings", "Zoom", -150, "none"},  // a number is no text
      {"Recent File List", "File1", 7, "C:\\a.jpg"},  // a text is no number
      {"Recent File List", "File2", 7, "none"},
      {"Missing", "Zoom", 7, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(c.section, c.entry, 7)), c.number) << c.section << c.entry;
    EXPECT_EQ(app.GetProfileString(c.section, c.entry, "none"), c.text) << c.section << c.entry;
  }
  // Without a default argument a missing text reads as empty.
  EXPECT_EQ(app.GetProfileString("Missing", "Zoom"), "");

  // Three removals: a null value removes one entry, a null entry removes the section, and removing
  // from a section that was never written succeeds too.
  EXPECT_TRUE(app.WriteProfileString("Recent File List", "File1", nullptr));
  EXPECT_EQ(app.GetProfileString("Recent File List", "File1", "gone"), "gone");
  EXPECT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "Zoom", 3)), 3);
  EXPECT_TRUE(app.WriteProfileString("Never written", "Entry", nullptr));
}

TEST(CWinAppProfileTest, WithoutARegistryKeyTheProfileIsAnIniFile) {
  EditorApp app;
  // SetRegistryKey is not called, so the registry key stays null and this full path is used as the
  // file's name.
  app.m_pszProfileName = "C:\\editor.ini";
  ASSERT_TRUE(app.WriteProfileInt("Window", "Left", 40));
  ASSERT_TRUE(app.WriteProfileString("Window", "State", "maximised"));
  EXPECT_EQ(app.GetProfileInt("Window", "Left", 0), 40u);
  EXPECT_EQ(app.GetProfileString("Window", "State"), "maximised");
  char text[32] = {};
  // In the file the number is stored as decimal text.
  GetPrivateProfileStringA("Window", "Left", "", text, sizeof text, "C:\\editor.ini");
  EXPECT_STREQ(text, "40");
  EXPECT_TRUE(app.WriteProfileString("Window", "State", nullptr));
  EXPECT_EQ(app.GetProfileString("Window", "State", "none"), "none");
}

}  // namespace
