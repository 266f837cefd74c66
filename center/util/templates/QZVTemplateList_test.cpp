/*
 * Tests the template lists, the file format and the rendering of the demo templates against real
 * files on the test drive. The fixture writes small template files to C:\T, and its tests load,
 * filter and show them through CQZVTemplateList. The demo tests read the installed templates, so
 * they depend on that folder's exact contents, names and order. The last test covers
 * CFilledTemplateList, which needs no files.
 */
#include "center/util/templates/QZVTemplateList.h"

#include "center/testing/Pictures.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

using center::util::testing::fileBytes;
using center::util::testing::newTemplate;
using center::util::testing::ReadGuard;
using center::util::testing::TemplateGuard;

// Where the build installs the center's demo templates and their library.
constexpr const char* kDemoFolder = "C:\\Program Files\\PNQT\\Templates";
// Template paper indexes, which the lists filter by (not printer paper codes).
constexpr unsigned long kLetter = 0;
constexpr unsigned long kA4 = 1;
constexpr unsigned long kPhoto4x6 = 2;

// The record calls take a char*, hence the cast. The pointer lives as long as the string, so a
// temporary is fine only within the call that uses it.
char* path(const std::string& text) { return const_cast<char*>(text.c_str()); }

// Writes templates of (paper, kind, name) into `file`.
void writeTemplates(const std::string& file, const std::vector<std::tuple<int, DWORD, const char*>>& pages) {
  // Mode 1 for the first page starts the file afresh and mode 0 appends the rest. A failed ASSERT
  // leaves only this helper, not the test that called it.
  CQZVTemplate records;
  bool first = true;
  for (const auto& [paper, kind, name] : pages) {
    TemplateGuard t{newTemplate(100, 150, 1, name)};
    t.t->iPaperSize = paper;
    t.t->dwTemplateType = kind;
    t.t->iTemplateStringID = 101;  // the name in a .gdf's library
    ASSERT_EQ(records.WriteQZVTemplate(t.t, path(file), first ? 1 : 0), 1) << file;
    first = false;
  }
}

// Collects the names in index order, so comparing the result checks both the choice of templates
// and their order.
std::vector<std::string> names(CQZVTemplateList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetNumCurrentTemplates(); ++i) out.push_back(list.GetTemplateInfoStr(i).str());
  return out;
}

class QZVTemplateListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creating a directory fails if it exists, so each test needs a drive without C:\T.
    ASSERT_TRUE(CreateDirectoryA("C:\\T", nullptr));
    // a.sdf names its templates itself; b.gdf's names are strings of b.dll.
    writeTemplates("C:\\T\\a.sdf", {{kLetter, 2, "A letter"}, {kPhoto4x6, 2, "A photo"}, {kLetter, 3, "A caption"}});
    // The empty name does not matter: loading a .gdf replaces it with the path of the library
    // beside the file.
    writeTemplates("C:\\T\\b.gdf", {{kLetter, 2, ""}});
    writeTemplates("C:\\T\\pnqtrpt.gdf", {{kLetter, 2, "A report"}});
    // The demo layouts' library serves as b's, so string 101 gives the name "One large and two
    // small photos" expected below.
    ASSERT_TRUE(CopyFileA((std::string(kDemoFolder) + "\\layouts.so").c_str(), "C:\\T\\b.so", FALSE));
    m_folder = "C:\\T";
  }
  CString m_folder;
};

TEST_F(QZVTemplateListTest, AFolderListsItsTemplateFilesButTheReportTemplates) {
  CQZVTemplateList list;
  // The files hold 3 + 1 + 1 = 5 templates; the one in pnqtrpt.gdf is left out.
  EXPECT_EQ(list.CreateDefaultTemplateList(m_folder), 4);
  EXPECT_EQ(list.GetNumTemplates(), 4);
  EXPECT_STREQ(list.GetTemplate(0, true)->lpTempString, "A letter");
  // Files load in name order, so a.sdf fills places 0 to 2 and b.gdf place 3.
  QZVTemplate* fromB = list.GetTemplate(3, true);
  ASSERT_NE(fromB, nullptr);
  EXPECT_EQ(fromB->dwReserve1, 1u);
  // The stored path is lower case because the loader lowers the whole path of the library.
  EXPECT_STREQ(fromB->lpTempString, "c:\\t\\b.dll");
  EXPECT_EQ(list.GetTemplate(4, true), nullptr);
  EXPECT_EQ(list.GetTemplate(-1, true), nullptr);
}

TEST_F(QZVTemplateListTest, TheReportTemplatesAreTakenWhenAllAreAskedFor) {
  CQZVTemplateList list;
  EXPECT_EQ(list.LoadTemplatesFromFile("C:\\T\\pnqtrpt.gdf", 0, 1), 1);
  // The return value counts what was read. That index 1 is still empty afterwards shows the second
  // load kept nothing.
  EXPECT_EQ(list.LoadTemplatesFromFile("C:\\T\\pnqtrpt.gdf", 0, 0), 1) << "read, though not kept";
  EXPECT_NE(list.GetTemplate(0, true), nullptr);
  EXPECT_EQ(list.GetTemplate(1, true), nullptr);
  EXPECT_EQ(list.LoadTemplatesFromFile("C:\\T\\missing.sdf", 0, 1), 0);
}

TEST_F(QZVTemplateListTest, TheCurrentListTakesTheTemplatesOfAPaperAndKind) {
  const struct {
    unsigned long paper, kind;
    std::vector<std::string> expected;
  } cases[] = {
      {kLetter, 1, {"A letter", "A caption", "One large and two small photos"}},
      {kLetter, 0, {"A letter", "A caption", "One large and two small photos"}},
      {kLetter, 3, {"A caption"}},
      {kPhoto4x6, 2, {"A photo"}},
  };
  for (const auto& c : cases) {
    // A fresh list for each case makes each one load the folder itself, so no case rests on the
    // result of another.
    CQZVTemplateList list;
    EXPECT_EQ(list.GenerateCurrentTemplateList(c.paper, c.kind, 0, m_folder), static_cast<int>(c.expected.size()));
    EXPECT_EQ(names(list), c.expected) << c.paper << " " << c.kind;
    EXPECT_EQ(list.GetTemplateIconImageList()->GetImageCount(), static_cast<int>(c.expected.size()));
    // The name library was read as a data file: none of its code was loaded.
    EXPECT_EQ(GetModuleHandleA("C:\\T\\b.dll"), nullptr);
  }
}

TEST_F(QZVTemplateListTest, AListFiltersAgainWithoutReloadingAndReloadsOnlyAfterAnEmptyResult) {
  CQZVTemplateList list;
  // This call loads the four templates and matches none, which makes the next call load the folder
  // again. Without clearing the full list first, that reload would leave 8 templates instead of 4.
  EXPECT_EQ(list.GenerateCurrentTemplateList(999, 1, 0, m_folder), 0) << "no template of that paper";
  EXPECT_EQ(list.GenerateCurrentTemplateList(kLetter, 1, 0, m_folder), 3);
  EXPECT_EQ(list.GetNumTemplates(), 4) << "the reload started from an empty list";
  EXPECT_EQ(list.GetTemplate(4, true), nullptr);
  // Files added now are not seen: the list filters what it has.
  writeTemplates("C:\\T\\c.sdf", {{kLetter, 2, "Late"}});
  // The previous result was 3, so the folder is not read again and "Late" stays out, although its
  // paper and kind match.
  EXPECT_EQ(list.GenerateCurrentTemplateList(kLetter, 2, 0, m_folder), 2);
  EXPECT_EQ(names(list), (std::vector<std::string>{"A letter", "One large and two small photos"}));
}

// Templates of no page size from a damaged file, listed first: each is
// left out with a line in the debug log, and the others get their icons.
TEST_F(QZVTemplateListTest, ATemplateWithoutPageSizeIsLeftOutAndTheOthersGetTheirIcons) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  // The log is read back at the end, so writing it to a file is switched on before the list is
  // filled.
  const DWORD toFile = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
  RegCloseKey(key);
  platform::setRootSetting("messagebox", "ok");
  const struct {
    // Covers the ways a page size can fail: both sides zero, only the width zero, a negative
    // height, and a width that is not a number.
    float w, h;
  } sizes[] = {{0, 0}, {0, 150}, {100, -1}, {std::nanf(""), 150}};
  CQZVTemplate records;
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    TemplateGuard t{newTemplate(sizes[i].w, sizes[i].h, 1, "Damaged")};
    // Letter and kind 2 would pass the filter, so only the page size can keep these templates out.
    t.t->iPaperSize = kLetter;
    t.t->dwTemplateType = 2;
    // IDs 900 to 903 let the log check tell the four templates apart.
    t.t->dwTemplateID = 900 + static_cast<DWORD>(i);
    // The name 0.sdf sorts before a.sdf, so the damaged templates come first and would hold up the
    // icons of those after them if they were not left out.
    ASSERT_EQ(records.WriteQZVTemplate(t.t, path("C:\\T\\0.sdf"), i == 0 ? 1 : 0), 1);
  }
  CQZVTemplateList list;
  EXPECT_EQ(list.GenerateCurrentTemplateList(kLetter, 1, 0, m_folder), 3);
  // Four damaged templates and the fixture's four; only the current list drops the damaged ones.
  EXPECT_EQ(list.GetNumTemplates(), 8) << "the full list keeps what the files hold";
  EXPECT_EQ(names(list), (std::vector<std::string>{"A letter", "A caption", "One large and two small photos"}));
  EXPECT_EQ(list.GetTemplateIconImageList()->GetImageCount(), 3);
  const std::vector<char> bytes = fileBytes("C:\\pnqtgui.log");
  const std::string log(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    EXPECT_NE(log.find("template " + std::to_string(900 + i) + " has no page size and is left out"), std::string::npos)
        << log;
  }
  std::ifstream boxes(platform::rootPath() + "/user/messageboxes.log");
  const std::string shown((std::istreambuf_iterator<char>(boxes)), std::istreambuf_iterator<char>());
  // One failed icon ends the building of the icon list with this message, so its absence shows
  // that no damaged template got that far.
  EXPECT_EQ(shown.find("Icon creation failed"), std::string::npos) << shown;
}

TEST_F(QZVTemplateListTest, AnItemTypeTakesTheTemplatesWhoseLastFrameIsOfThatType) {
  QZVTemplate* t = newTemplate(100, 100, 2, "Text last");
  // Only the last frame decides, so the second of the two becomes the text frame.
  t->lpTemplateItemArray[1].dwType = kTemplateItemText;
  // No other template here uses paper 77 and the call below asks for Letter, so the frame type
  // alone can take this one.
  t->iPaperSize = 77;
  CQZVTemplate records;
  ASSERT_EQ(records.WriteQZVTemplate(t, path("C:\\T\\text.sdf"), 1), 1);
  records.DeleteTemplate(t, 1);
  CQZVTemplateList list;
  EXPECT_EQ(list.GenerateCurrentTemplateList(kLetter, 1, kTemplateItemText, m_folder), 1);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Text last"}));
}

TEST_F(QZVTemplateListTest, TheComboBoxShowsTheNamesWithTheIcons) {
  CQZVTemplateList list;
  ASSERT_EQ(list.GenerateCurrentTemplateList(kLetter, 1, 0, m_folder), 3);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "Templates", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
  CComboBoxEx box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 200, 150), &parent, 7));
  EXPECT_EQ(list.PopulateComboWithTemplateList(&box), 1);
  EXPECT_EQ(box.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    char text[64] = {};
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = i;
    item.pszText = text;
    // The box copies the text into this buffer, so it has to be told the size.
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(box.GetItem(&item));
    EXPECT_EQ(std::string(text), names(list)[static_cast<std::size_t>(i)]);
    // Row, text and image share one index; a shift in any of them would show a name beside another
    // template's icon.
    EXPECT_EQ(item.iImage, i);
    EXPECT_EQ(item.iSelectedImage, i);
  }
  // The same handle, not a copy: the box draws from the image list the template list owns.
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(box.SendMessage(CBEM_GETIMAGELIST)),
            list.GetTemplateIconImageList()->GetSafeHandle());
  box.DestroyWindow();
  parent.DestroyWindow();
}

// Holds the reading and writing functions in step: a field added, dropped or reordered in only one
// of them changes the bytes. It also needs demo files without anything that reading or writing
// alters, such as a frame's reserved text, which is written back empty.
TEST(DemoTemplatesTest, TheDemoTemplatesReadBackByteForByte) {
  for (const char* file : {"Photos.sdf", "Layouts.gdf"}) {
    const std::string installed = std::string(kDemoFolder) + "\\" + file;
    CQZVTemplate records;
    ReadGuard read;
    read.count = records.ReadQZVTemplate(&read.block, path(installed));
    ASSERT_GT(read.count, 0) << file;
    const std::string copy = std::string("C:\\") + file;
    // The first template starts the copy and the others are appended, so the header's count is
    // rebuilt one by one and must end equal to the original's.
    for (int i = 0; i < read.count; ++i)
      ASSERT_EQ(records.WriteQZVTemplate(&read.block[i], path(copy), i == 0 ? 1 : 0), 1) << file << " " << i;
    std::vector<char> original;
    HANDLE handle = CreateFileA(installed.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    original.resize(GetFileSize(handle, nullptr));
    DWORD got = 0;
    ReadFile(handle, original.data(), static_cast<DWORD>(original.size()), &got, nullptr);
    CloseHandle(handle);
    EXPECT_EQ(fileBytes(copy), original) << file;
  }
}

TEST(DemoTemplatesTest, TheCenterListsTheDemoLayoutsByName) {
  CQZVTemplateList list;
  CString folder(kDemoFolder);
  EXPECT_EQ(list.GenerateCurrentTemplateList(kLetter, 1, 0, folder), 4);
  // The order follows the file names, Layouts.gdf before Photos.sdf, and within a file the order
  // of its records.
  EXPECT_EQ(names(list), (std::vector<std::string>{"One large and two small photos", "Two photos on Letter",
                                                   "Photo with a caption", "Four photos"}));
  // The earlier result was not empty, so this and the next call filter the templates already
  // loaded.
  EXPECT_EQ(list.GenerateCurrentTemplateList(kA4, 1, 0, folder), 2);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Two photos on A4", "A4 photo with a caption"}));
  EXPECT_EQ(list.GenerateCurrentTemplateList(kPhoto4x6, 1, 0, folder), 2);
  EXPECT_EQ(names(list), (std::vector<std::string>{"Postcard with a greeting", "Borderless 4 x 6 photo"}));
}

// The template repeat page's size file: the size of each place (Letter's at
// 0-3 and 8, A4's at 4-7 and 9), each page as many copies of its size as
// fit, named by the library beside the file; the folder's lists leave it out.
TEST(DemoTemplatesTest, TheRepeatSizeFileHoldsEachSizeAtItsPlaceOnItsPaper) {
  // The copies follow from the page. A size of 3.5 x 5 in is 88.9 x 127 mm, so on Letter, 215.9 x
  // 279.4 mm, two fit across (177.8) and two down (254), which makes 4. A wallet of 63.5 x 82.55
  // mm fits three by three, which makes 9.
  const struct {
    int paper;
    float width, height;  // inches
    int copies;
    const char* name;
  } places[] = {
      {0, 3.5f, 5, 4, "3.5 x 5 in on Letter"},   {0, 6, 4, 2, "4 x 6 in on Letter"},
      {0, 2.5f, 3.25f, 9, "Wallet on Letter"},   {0, 2.5f, 3.5f, 9, "2.5 x 3.5 in on Letter"},
      {1, 2.5f, 3.25f, 9, "Wallet on A4"},       {1, 2.5f, 3.5f, 9, "2.5 x 3.5 in on A4"},
      {1, 3.5f, 5, 4, "3.5 x 5 in on A4"},       {1, 6, 4, 2, "4 x 6 in on A4"},
      {0, 7, 5, 2, "5 x 7 in on Letter"},        {1, 7, 5, 2, "5 x 7 in on A4"},
  };
  CQZVTemplateList list;
  // The last argument has to be 1, or the file's templates would be read and not kept, and
  // GetTemplate would return null.
  ASSERT_EQ(list.LoadTemplatesFromFile(CString(kDemoFolder) + "\\pnqtrpt.gdf", 0, 1), 10);
  CQZVTemplate records;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    QZVTemplate* t = list.GetTemplate(i, true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->iPaperSize, places[i].paper);
    // Template sizes are in millimetres: 8.5 in * 25.4 = 215.9 for Letter, and 210 for A4.
    EXPECT_FLOAT_EQ(t->fTemplateCx, places[i].paper == 0 ? 215.9f : 210.0f);
    ASSERT_EQ(t->iNumTemplateItems, places[i].copies);
    for (int f = 0; f < t->iNumTemplateItems; ++f) {
      const FRECT& out = t->lpTemplateItemArray[f].outFRect;
      // The table is in inches, so 3.5 becomes 88.9 mm; the tolerance of 0.02 mm allows for
      // rounding in the stored frame.
      EXPECT_NEAR(out.right - out.left, places[i].width * 25.4f, 0.02f) << f;
      EXPECT_NEAR(out.bottom - out.top, places[i].height * 25.4f, 0.02f) << f;
      EXPECT_GE(out.left, 0.0f);
      EXPECT_GE(out.top, 0.0f);
      EXPECT_LE(out.right, t->fTemplateCx);
      EXPECT_LE(out.bottom, t->fTemplateCy);
    }
    EXPECT_EQ(std::string(records.GetTemplateInfoStr(t)), places[i].name);
  }
}

// Every demo template lies on one of the album's template papers 0-9.
TEST(DemoTemplatesTest, EveryDemoTemplateLiesOnATemplatePaperIndex) {
  for (const char* file : {"Photos.sdf", "Layouts.gdf", "pnqtrpt.gdf"}) {
    CQZVTemplate records;
    ReadGuard read;
    read.count = records.ReadQZVTemplate(&read.block, path(std::string(kDemoFolder) + "\\" + file));
    ASSERT_GT(read.count, 0) << file;
    for (int i = 0; i < read.count; ++i) {
      EXPECT_GE(read.block[i].iPaperSize, 0) << file << " " << i;
      EXPECT_LE(read.block[i].iPaperSize, 9) << file << " " << i;
    }
  }
}

// The demo templates with a photo in every picture frame: each frame shows
// its photo. With PNQT_GALLERY set, each page and its icon are kept there
// as pictures for a person to look at.
TEST(DemoTemplatesTest, EveryPictureFrameOfTheDemoTemplatesShowsItsPhoto) {
  HGLOBAL photo = center::testing::makeDib(160, 120, 96);
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", photo));
  GlobalFree(photo);
  const char* gallery = std::getenv("PNQT_GALLERY");
  CQZVTemplateDIB renderer;
  for (const char* file : {"Photos.sdf", "Layouts.gdf"}) {
    CQZVTemplate records;
    ReadGuard read;
    read.count = records.ReadQZVTemplate(&read.block, path(std::string(kDemoFolder) + "\\" + file));
    ASSERT_GT(read.count, 0) << file;
    for (int i = 0; i < read.count; ++i) {
      QZVTemplate& t = read.block[i];
      for (int f = 0; f < t.iNumTemplateItems; ++f) {
        TemplateItem& item = t.lpTemplateItemArray[f];
        if (item.dwType != kTemplateItemPicture) continue;
        center::util::testing::setPath(item, "C:\\photo.bmp");
        // The crop is in the photo's pixels; this one takes the whole 160 x 120 photo.
        item.cropFRect = FRECT{0, 0, 160, 120};
        // A stretched frame gets, as the album gives it, the photo's middle
        // cut to the frame's proportions, so that the photo is not distorted.
        if (item.iShowImage == 1) {
          // Width over height of the frame, compared with the photo's 160 / 120, about 1.33. A
          // square frame gives w = 120 and a crop from 20 to 140 across; a frame twice as wide as
          // high gives h = 80 and a crop from 20 to 100 down.
          const float frame = (item.outFRect.right - item.outFRect.left) / (item.outFRect.bottom - item.outFRect.top);
          if (frame < 160.0f / 120) {
            const float w = 120 * frame;
            item.cropFRect = FRECT{(160 - w) / 2, 0, (160 + w) / 2, 120};
          } else {
            const float h = 160 / frame;
            item.cropFRect = FRECT{0, (120 - h) / 2, 160, (120 + h) / 2};
          }
        }
      }
      HGLOBAL page = renderer.CreateTemplateDIB(&t);
      ASSERT_NE(page, nullptr) << file << " " << i;
      // Turns page units into pixels of the rendered page: at a resolution of 100, one unit is
      // 3.94 pixels.
      const double scale = t.iResolution * 0.0394;
      for (int f = 0; f < t.iNumTemplateItems; ++f) {
        const TemplateItem& item = t.lpTemplateItemArray[f];
        if (item.dwType != kTemplateItemPicture) continue;
        const int x = static_cast<int>((item.outFRect.left + item.outFRect.right) / 2 * scale);
        const int y = static_cast<int>((item.outFRect.top + item.outFRect.bottom) / 2 * scale);
        // The probe is the middle of the frame. A white pixel there would mean that the photo was
        // not drawn, which works because the test photo is not white at those points.
        EXPECT_NE(center::testing::dibPixel(page, x, y), 0xFFFFFFu) << file << " template " << i << " frame " << f;
      }
      if (gallery != nullptr) {
        const std::string name = std::string(gallery) + "/center-template-" + std::to_string(t.dwTemplateID);
        HBITMAP bitmap = renderer.DIB2DDB(page);
        EXPECT_EQ(platform::saveBitmapAsPng(bitmap, name + ".png"), 0u);
        DeleteObject(bitmap);
        HBITMAP icon = nullptr;
        ASSERT_EQ(records.CreateIconFromTemplate(&icon, &t, 64), 1);
        EXPECT_EQ(platform::saveBitmapAsPng(icon, name + "-icon.png"), 0u);
        DeleteObject(icon);
      }
      // A page from CreateTemplateDIB belongs to the caller, unlike the one the filled list
      // returns in the test below.
      GlobalFree(page);
    }
  }
}

TEST(FilledTemplateListTest, PagesAreHeldInOrderAndOnlyValidIndicesChange) {
  TemplateGuard a{newTemplate(50, 50, 0)};
  TemplateGuard b{newTemplate(60, 60, 0)};
  TemplateGuard c{newTemplate(70, 70, 0)};
  TemplateGuard d{newTemplate(80, 80, 0)};
  CFilledTemplateList pages;
  EXPECT_EQ(pages.Add(a.t), 1);
  EXPECT_EQ(pages.Add(b.t), 1);
  EXPECT_EQ(pages.Add(c.t), 1);
  // SetAt returns 1 for an index it refuses and 0 when it has replaced the page, the reverse of
  // what Add returns on success.
  EXPECT_EQ(pages.SetAt(d.t, 5), 1);
  EXPECT_EQ(pages.SetAt(d.t, -1), 1);
  EXPECT_EQ(pages.GetTemplateAt(2), c.t) << "nothing changed";
  EXPECT_EQ(pages.SetAt(d.t, 1), 0);
  EXPECT_EQ(pages.GetTemplateAt(1), d.t);
  // Three pages take the indices 0 to 2, and replacing one does not lengthen the list.
  EXPECT_EQ(pages.GetTemplateAt(3), nullptr);
  EXPECT_EQ(pages.IsValidIndex(2), 1);
  EXPECT_EQ(pages.IsValidIndex(3), 0);
  HGLOBAL page = pages.GetFilledTemplateDIB(0);
  ASSERT_NE(page, nullptr);
  // A width of 50 units at a resolution of 100 gives about 197 pixels, cut to a whole number by
  // the cast.
  EXPECT_EQ(center::testing::dibWidth(page), static_cast<int>(100 * 50 * 0.0394));
  EXPECT_EQ(pages.GetFilledTemplateDIB(3), nullptr) << "the list keeps and frees its one page";
}

}  // namespace
