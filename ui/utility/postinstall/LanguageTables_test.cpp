// The media's language names, folders and identifiers, and the record of
// the language an application was installed in.
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <string>

namespace {

using postinstall::testing::number;
using postinstall::testing::text;

class LanguageTablesTest : public postinstall::testing::PostInstallTest {
 protected:
  static std::string Record(const char* application) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Nuvela\\K470\\Install", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "<no key>";
    char value[32] = {};
    DWORD size = sizeof value - 1;
    const LONG result = RegQueryValueExA(key, application, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::string(value) : "<none>";
  }
};

TEST_F(LanguageTablesTest, ADisplayNameBecomesItsFolderByMode) {
  const struct {
    const char* shown;
    int ocr;
    DWORD chineseRule;
    const char* folder;
  } cases[] = {
      {"Portuguese (Brazil)", 1, 0, "portuguese"},
      {"Portuguese (Brazil)", 0, 0, "portuguese_br"},
      {"Chinese (Traditional)", 0, 0, "chinese_t"},
      {"Chinese (Traditional)", 1, 0, "Chinese (Traditional)"},
      {"Chinese (Simplified)", 1, 1, "chinese"},
      {"ENGLISH", 0, 0, "english"},
      {"german", 1, 0, "german"},
      {"Korean", 0, 0, "korean"},
      {"Hebrew", 1, 0, "hebrew"},
      {"Catalan", 0, 0, "catalan"},
  };
  CSelectLanguage page;
  for (const auto& c : cases) {
    Edition({number("IDO_USE_BUNDLED_APP2_DIRECTORY_FOR_CHINESE", c.chineseRule)});
    CString name = c.shown;
    page.LanguageNameToFolder(name, c.ocr);
    EXPECT_EQ(std::string(name), c.folder) << c.shown << " ocr " << c.ocr;
  }
}

TEST_F(LanguageTablesTest, AFolderGivesItsIdentifiersAndOneWithoutARowLeavesTheOutput) {
  const struct {
    const char* folder;
    const char* lcid;
    const char* ocrLcid;
    const char* ocrLanguage;
  } cases[] = {
      {"portuguese", "1046", "2070", "13"}, {"ENGLISH", "1033", "1033", "0"}, {"chinese", "2052", "-", "-"},
      {"korean", "1042", "-", "-"},         {"catalan", "-", "-", "-"},       {"slovak", "1051", "1051", "14"},
  };
  for (const auto& c : cases) {
    CString lcid = "-", ocrLcid = "-", ocrLanguage = "-";
    CSelectLanguage::FolderToLcid(c.folder, lcid);
    CSelectLanguage::FolderToOcrLcid(c.folder, ocrLcid);
    CSelectLanguage::FolderToOcrLanguage(c.folder, ocrLanguage);
    EXPECT_EQ(std::string(lcid), c.lcid) << c.folder;
    EXPECT_EQ(std::string(ocrLcid), c.ocrLcid) << c.folder;
    EXPECT_EQ(std::string(ocrLanguage), c.ocrLanguage) << c.folder;
  }
}

TEST_F(LanguageTablesTest, TheRecordHoldsTheLanguagesIdentifierAndNothingForAFolderWithout) {
  Edition({text("IDO_OEM_INKJET_IDENT", "Nuvela"), text("IDO_PRODUCT_PREFIX", "K470"),
           text("IDO_REGISTRY_INSTALL_KEYNAME", "Install")});
  CSelectLanguage page;
  page.WriteLangIDToRegistry("portuguese", "PhotoEditor");
  EXPECT_EQ(Record("PhotoEditor"), "1046");
  page.WriteLangIDToRegistry("german", "PhotoEditor");
  EXPECT_EQ(Record("PhotoEditor"), "1031");
  page.WriteLangIDToRegistry("catalan", "TextRecognition");
  EXPECT_EQ(Record("TextRecognition"), "<none>");
  // A user who may not write the machine's keys: the machine's record is
  // left alone and nothing is thrown.
  platform::setRootSetting("administrator", "0");
  page.WriteLangIDToRegistry("german", "PhotoCards");
  platform::setRootSetting("administrator", "1");
  EXPECT_EQ(Record("PhotoCards"), "<none>");
}

}  // namespace
