// The center's file dialog as a person uses it: where it opens for a
// filter and a saved folder, and the folder it remembers of a saved file.
#include "center/util/QzvFileDialog.h"

#include "center/util/UtilFunc.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/util/CRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// The control id by which the test finds the box it types the file name into.
constexpr int kNameBox = 0x0480;

// TRUE asks the shell to create the folder if it does not exist yet. The zeroed buffer makes a
// failed call give an empty text.
std::string special(int folder) {
  char path[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, path, folder, TRUE);
  return path;
}

// A failed ASSERT_EQ returns from this helper only; the test that called it goes on.
void saveToDir(const std::string& folder) {
  CString text(folder.c_str());
  ASSERT_EQ(CUtilFunc::UpdateSaveToDir(text), 1);
}

// GetDefaultDir is called directly and no dialog is shown, so the rows check the choice of folder
// alone.
TEST(QzvFileDialogTest, ItOpensInTheSavedFolderOrTheFiltersUsualFolder) {
  const std::string documents = special(CSIDL_PERSONAL);
  const std::string pictures = special(CSIDL_MYPICTURES);
  const char* images = "JPEG(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp||";
  struct Case {
    const char* filter;
    int useSaved;
    const char* saved;  // null: none
    std::string folder;
  };
  // The TIFF row asks for a saved folder when none is stored and falls back to the one for its
  // filter. Two rows store the same folder and ask for it, and it wins over both a picture and a
  // document filter; the row after them stores it without asking and gets My Pictures.
  const Case cases[] = {
      {"TXT(*.txt)|*.txt||", 0, nullptr, documents},
      {"PDF(*.pdf)|*.pdf||", 0, nullptr, documents},
      {"RTF(*.rtf)|*.rtf||", 0, nullptr, documents},
      {nullptr, 0, nullptr, documents},  // the empty description occurs in the document filters
      {images, 0, nullptr, pictures},
      {"TIFF(*.tif)|*.tif||", 1, nullptr, pictures},
      {images, 1, "C:\\Scans\\Batch", "C:\\Scans\\Batch"},
      {"TXT(*.txt)|*.txt||", 1, "C:\\Scans\\Batch", "C:\\Scans\\Batch"},
      {images, 0, "C:\\Scans\\Batch", pictures},
      {images, 1, "C:\\Scans\\", pictures},  // a folder with its backslash is not given back
  };
  for (const Case& c : cases) {
    if (c.saved) saveToDir(c.saved);
    CQzvFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, c.filter, nullptr, c.useSaved);
    EXPECT_EQ(dialog.GetDefaultDir(), 1) << (c.filter ? c.filter : "no filter");
    // Fatal, because the next line builds a std::string from this pointer, which must not be null.
    ASSERT_NE(dialog.m_ofn.lpstrInitialDir, nullptr);
    EXPECT_EQ(std::string(dialog.m_ofn.lpstrInitialDir), c.folder) << (c.filter ? c.filter : "no filter") << c.useSaved;
    // The stored folder outlives the dialog, so it is deleted here; otherwise a later row that
    // expects none would find it.
    if (c.saved) {
      CRegistry registry;
      registry.InitMode(CRegistry::MODE_PRODUCT);
      registry.Open(nullptr, "AIO", 0, KEY_ALL_ACCESS);
      registry.DeleteValue("LastSaveToDir");
    }
  }
}

TEST(QzvFileDialogTest, ASavedFileIsRememberedByItsFolderAndTheNextDialogOpensThere) {
  // CreateDirectoryA makes only the last folder of a path, so the parent has to come first.
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans\\Batch", nullptr));
  // The saved folder is asked for but none is stored yet, so the PDF filter decides and the dialog
  // opens in My Documents.
  CQzvFileDialog first(FALSE, "pdf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PDF(*.pdf)|*.pdf||", nullptr, 1);
  std::string shownIn;
  // DoModal does not return until the dialog closes, so the user's steps are passed as a second
  // function that works while it is open.
  const INT_PTR saved = platform::user::testing::shownWhileDriven<INT_PTR>(
      [&first] { return first.DoModal(); },
      [&](UiDriver& ui) {
        HWND window = ui.waitFor(Query::ofText("Save As"));
        ASSERT_NE(window, nullptr);
        // Read while the window exists, since the dialog is asked for its current folder.
        shownIn = first.GetFolderPath().str();
        EXPECT_EQ(platform::user::testing::galleryPicture(window, "center-util-file-dialog"),
                  std::vector<std::string>{});
        HWND box = ui.child(window, kNameBox);
        ui.focusOn(box);
        // The range from 0 to -1 selects the whole text, so the typing replaces whatever the box
        // holds.
        SendMessageA(box, EM_SETSEL, 0, -1);
        ui.type(box, "C:\\Scans\\Batch\\page 1.pdf");
        ui.pressKey(box, VK_RETURN);
      });
  EXPECT_EQ(saved, IDOK);
  EXPECT_EQ(shownIn, special(CSIDL_PERSONAL));
  EXPECT_STREQ(first.GetPathName(), "C:\\Scans\\Batch\\page 1.pdf");
  CString stored;
  ASSERT_EQ(CUtilFunc::GetSaveToDir(stored), 1);
  EXPECT_STREQ(stored, "C:\\Scans\\Batch");

  // A picture filter would lead to My Pictures, so opening in the batch folder can only come from
  // the stored value.
  CQzvFileDialog next(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "JPEG(*.jpg)|*.jpg||", nullptr, 1);
  const INT_PTR cancelled = platform::user::testing::shownWhileDriven<INT_PTR>([&next] { return next.DoModal(); },
                                                                               [&](UiDriver& ui) {
                                                                                 HWND window =
                                                                                     ui.waitFor(Query::ofText("Open"));
                                                                                 ASSERT_NE(window, nullptr);
                                                                                 shownIn = next.GetFolderPath().str();
                                                                                 // Cancelling ends the dialog without accepting a
                                                                                 // file.
                                                                                 ui.click(ui.child(window, IDCANCEL));
                                                                               });
  EXPECT_EQ(cancelled, IDCANCEL);
  EXPECT_EQ(shownIn, "C:\\Scans\\Batch");
}

}  // namespace
