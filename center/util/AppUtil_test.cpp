// The file-type rules of an application record and the list helpers, as
// the scan-to-application tasks and the application controls use them.
#include "center/util/AppUtil.h"

#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

tagVIEWAPPINFO withTypes(const char* types, const char* path = "") {
  tagVIEWAPPINFO record{};
  std::strcpy(record.szFileTypes, types);
  std::strcpy(record.szAppPath, path);
  return record;
}

TEST(AppUtilTest, ExtensionsAreImageTypesWithoutCase) {
  struct Case {
    const char* extension;
    int image;
    int single;
  };
  const Case cases[] = {{"JPG", 1, 1}, {"jpg", 1, 1}, {"Bmp", 1, 1}, {"TIF", 1, 0}, {"tif", 1, 0},
                        {"PCX", 1, 1}, {"PNG", 1, 1}, {"CMP", 1, 1}, {"PSD", 1, 1}, {"RAS", 1, 1},
                        {"PCT", 1, 1}, {"PDF", 0, 0}, {"TXT", 0, 0}, {"", 0, 0},    {" JPG", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CAppUtil::IsFileTypeImage(c.extension), c.image) << c.extension;
    EXPECT_EQ(CAppUtil::IsSingleImageFileType(c.extension), c.single) << c.extension;
  }
}

TEST(AppUtilTest, AnApplicationsTypesTellImageTextMultiPageTheDefaultTypeAndRecognisedText) {
  struct Case {
    const char* types;
    int image;
    int text;
    int multiPage;
    APP_DEFAULT_FILETYPE defaultType;
    int ocrForPhoto;     // AIO_SCAN_COLOR_PHOTO
    int ocrForDocument;  // AIO_SCAN_BW_DOCUMENT and AIO_SCAN_COLOR_DOCUMENT
  };
  const Case cases[] = {
      {"jpg,BMP", 1, 0, 0, APP_FILETYPE_IMAGE, 0, 0},
      {"PDF,TIF", 1, 0, 1, APP_FILETYPE_MULTIPAGE, 0, 0},
      {"TIF", 1, 0, 1, APP_FILETYPE_MULTIPAGE, 0, 0},
      {"RTF,TXT", 0, 1, 1, APP_FILETYPE_RTF, 1, 1},
      {"TXT", 0, 1, 1, APP_FILETYPE_TXT, 1, 1},
      {"JPG\nRTF", 1, 1, 1, APP_FILETYPE_IMAGE, 0, 1},
      {"PDF", 0, 0, 1, APP_FILETYPE_MULTIPAGE, 1, 1},
      {"DOC", 0, 0, 0, APP_FILETYPE_OTHER, 1, 1},
      {"", 0, 0, 0, APP_FILETYPE_OTHER, 1, 1},
      {"JPG, TXT", 1, 0, 0, APP_FILETYPE_IMAGE, 0, 0},  // " TXT" is no type: blanks stay
  };
  for (const Case& c : cases) {
    tagVIEWAPPINFO record = withTypes(c.types);
    EXPECT_EQ(CAppUtil::DoesAppSupportImage(&record), c.image) << c.types;
    EXPECT_EQ(CAppUtil::DoesAppSupportText(&record), c.text) << c.types;
    EXPECT_EQ(CAppUtil::DoesAppSupportMultiPage(&record), c.multiPage) << c.types;
    EXPECT_EQ(CAppUtil::GetAppDefaultFileType(&record), c.defaultType) << c.types;
    EXPECT_EQ(CAppUtil::CheckForAppDefaultOCR(&record, AIO_SCAN_COLOR_PHOTO), c.ocrForPhoto) << c.types;
    EXPECT_EQ(CAppUtil::CheckForAppDefaultOCR(&record, AIO_SCAN_BW_DOCUMENT), c.ocrForDocument) << c.types;
    EXPECT_EQ(CAppUtil::CheckForAppDefaultOCR(&record, AIO_SCAN_COLOR_DOCUMENT), c.ocrForDocument) << c.types;
  }
  EXPECT_EQ(CAppUtil::DoesAppSupportMultiPage(nullptr), 0);
  EXPECT_EQ(CAppUtil::GetAppDefaultFileType(nullptr), APP_FILETYPE_OTHER);
  tagVIEWAPPINFO record = withTypes("bmp,Pdf");
  EXPECT_EQ(CAppUtil::IsFileTypeSupported(&record, "pdf"), 1);
  EXPECT_EQ(CAppUtil::IsFileTypeSupported(&record, "BMP"), 1);
  EXPECT_EQ(CAppUtil::IsFileTypeSupported(&record, "JPG"), 0);
  // An unterminated type list is read within its field.
  std::memset(record.szFileTypes, 'A', sizeof record.szFileTypes);
  EXPECT_EQ(CAppUtil::GetAppDefaultFileType(&record), APP_FILETYPE_OTHER);
  EXPECT_EQ(CAppUtil::DoesAppSupportImage(&record), 0);
}

TEST(AppUtilTest, ThePanelsFixedEntriesBeginWithTheClipboard) {
  EXPECT_EQ(CAppUtil::GetNumOfDefaultApp(0), 4);
  EXPECT_EQ(CAppUtil::GetNumOfDefaultApp(1), 3);
  for (int dbcs : {0, 1}) {
    EXPECT_EQ(CAppUtil::GetClipboardIndex(dbcs), 0);
    EXPECT_EQ(CAppUtil::IsClipboard(0, dbcs), 1);
    EXPECT_EQ(CAppUtil::IsClipboard(1, dbcs), 0);
  }
}

TEST(AppUtilTest, ListsTakeTheFirstArrayAndTheSecondsProgramsNotYetListed) {
  ASSERT_TRUE(platform::testing::writeText("C:\\a.exe", "MZ"));
  ASSERT_TRUE(platform::testing::writeText("C:\\b.exe", "MZ"));
  tagVIEWAPPINFO* first = nullptr;
  ASSERT_EQ(CAppUtil::AllocAppList(first, 2), 1);
  std::strcpy(first[0].szAppPath, "C:\\a.exe");
  std::strcpy(first[1].szAppPath, "C:\\a.exe");  // the first array is taken whole
  tagVIEWAPPINFO second[] = {withTypes("", "c:\\A.EXE"), withTypes("", "C:\\b.exe"), withTypes("", "C:\\b.exe")};
  for (int copy : {0, 1}) {
    CList<tagVIEWAPPINFO*> list;
    // b.exe twice in the second array: compared with what was listed before it.
    EXPECT_EQ(CAppUtil::AddToListFromArray(list, first, 2, second, 3, copy), 4) << copy;
    POSITION at = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(at) == &first[0], copy == 0);
    list.GetNext(at);
    EXPECT_STREQ(list.GetNext(at)->szAppPath, "C:\\b.exe");
    // One node, then all.
    EXPECT_EQ(CAppUtil::DeleteAppList(list, list.GetHeadPosition(), copy), 1);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(CAppUtil::DeleteAppList(list, nullptr, copy), 1);
    EXPECT_EQ(list.GetCount(), 0);
  }
  ASSERT_EQ(CAppUtil::AllocAppList(first, 0), 1);
  EXPECT_EQ(first, nullptr);
}

}  // namespace
