// The imaging toolkit binding against the toolkit's double beside the
// center utilities' code: when the toolkit is made, what reaches it, and
// what the caller's image becomes.
#include "center/testing/Pictures.h"
#include "center/testing/ToolkitDouble.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/IPTKInterface.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::testing::dibBytes;
using center::testing::kToolkitLog;
using platform::testing::readText;

// The log is missing while no toolkit has been made, and readText then answers with text starting
// "<error", so that case counts as an empty log. A test can thus compare with "" to prove that
// nothing reached the toolkit.
std::string calls() {
  const std::string log = readText(kToolkitLog);
  return log.rfind("<error", 0) == 0 ? std::string() : log;
}

// An image the test owns and frees.
struct Picture {
  // The default of 4 by 4 pixels at 300 dots per inch is enough for crops; the dimension test
  // passes its own size.
  explicit Picture(int width = 4, int height = 4, int dpi = 300) : dib(center::testing::makeDib(width, height, dpi)) {}
  // Frees the handle the member holds at the end, not the one it began with, because a crop may
  // have replaced it in between.
  ~Picture() { GlobalFree(static_cast<HGLOBAL>(dib)); }
  // A copy would free the same block a second time.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  void* dib;
};

// Refusals come first, each on a fresh object, and only then a save that is accepted. The order
// matters because a toolkit, once made, is kept and no longer checks the quality.
TEST(IPTKInterfaceTest, OnlyAQualityOf2To255AndAPathMakeTheToolkitToSave) {
  Picture picture;
  const struct {
    const char* path;
    int quality;
  } refused[] = {{"C:\\out.bmp", 1}, {"C:\\out.bmp", 256}, {"", 125}};
  // The values lie just outside the range, 1 and 256, and the third case has a good quality but an
  // empty path.
  for (const auto& c : refused) {
    CIPTKInterface toolkit;
    EXPECT_EQ(toolkit.SaveDIBToFile(picture.dib, CString(c.path), 0, c.quality), 0) << c.quality;
    // GetModuleHandleA reports a module only if it is already loaded and never loads one, so null
    // shows that the refused save did not bring in the library.
    EXPECT_EQ(GetModuleHandleA("iptk.dll"), nullptr) << "nothing loaded for quality " << c.quality;
  }
  EXPECT_EQ(calls(), "");
  CIPTKInterface toolkit;
  EXPECT_EQ(toolkit.SaveDIBToFile(picture.dib, CString("C:\\out.bmp"), 0, 125), 1);
  HGLOBAL saved = center::testing::readBmp("C:\\out.bmp");
  // Byte equality covers header and pixels together, so the image reached the file unchanged.
  EXPECT_EQ(dibBytes(saved), dibBytes(static_cast<HGLOBAL>(picture.dib)));
  GlobalFree(saved);
  // A toolkit made before takes any quality, as it is passed.
  EXPECT_EQ(toolkit.SaveDIBToFile(picture.dib, CString("C:\\again.bmp"), 2, 1), 1);
  // A single "create" for two saves shows that the object reuses its toolkit, and the last line
  // shows type 2 and quality 1 arriving as given.
  EXPECT_EQ(calls(), "create\nsave C:\\out.bmp 0 125\nsave C:\\again.bmp 2 1\n");
}

TEST(IPTKInterfaceTest, AnEmptyTrimLeavesTheImageAndACropReplacesIt) {
  Picture picture;
  CIPTKInterface toolkit;
  const std::vector<BYTE> before = dibBytes(static_cast<HGLOBAL>(picture.dib));
  void* kept = picture.dib;
  // Three kinds of empty: all zero, no width (left 2, right 2), and inverted (left 3, right 1).
  // Each must leave both the handle and the bytes as they were.
  for (const CRect& empty : {CRect(), CRect(2, 2, 2, 3), CRect(3, 3, 1, 1)}) {
    EXPECT_EQ(toolkit.TrimImage(picture.dib, empty), 0);
    EXPECT_EQ(picture.dib, kept);
    EXPECT_EQ(dibBytes(static_cast<HGLOBAL>(picture.dib)), before);
  }
  // Right and bottom are exclusive: the width becomes 3 - 1 = 2 and the height 4 - 1 = 3.
  EXPECT_EQ(toolkit.TrimImage(picture.dib, CRect(1, 1, 3, 4)), 1);
  EXPECT_EQ(center::testing::dibWidth(static_cast<HGLOBAL>(picture.dib)), 2);
  EXPECT_EQ(center::testing::dibHeight(static_cast<HGLOBAL>(picture.dib)), 3);
  // The pixel (1, 1) of the original is the new top-left one.
  EXPECT_EQ(center::testing::dibPixel(static_cast<HGLOBAL>(picture.dib), 0, 0), 0x801010u);
  EXPECT_EQ(toolkit.GetIPTKErr(), 0);
  // This rectangle is not empty, so it goes to the toolkit, and the refusal has to show up in
  // GetIPTKErr, which was 0 after the good crop.
  EXPECT_EQ(toolkit.TrimImage(picture.dib, CRect(8, 8, 9, 9)), 0) << "outside the image";
  EXPECT_NE(toolkit.GetIPTKErr(), 0);
  // A null image is answered before the toolkit is asked, which is why the log below has no "crop
  // 0 0 1 1".
  void* none = nullptr;
  EXPECT_EQ(toolkit.TrimImage(none, CRect(0, 0, 1, 1)), 0);
  // The three empty trims left no line either; only the two real rectangles are logged.
  EXPECT_EQ(calls(), "create\ncrop 1 1 3 4\ncrop 8 8 9 9\n");
}

TEST(IPTKInterfaceTest, AFileWithoutResolutionHasNoDimensions) {
  // At 300 dots per inch, 600 by 300 pixels measure 2 by 1 inches, the values expected below.
  Picture scanned(600, 300, 300);
  Picture plain(600, 300, 0);
  ASSERT_TRUE(center::testing::writeBmp("C:\\scanned.bmp", static_cast<HGLOBAL>(scanned.dib)));
  ASSERT_TRUE(center::testing::writeBmp("C:\\plain.bmp", static_cast<HGLOBAL>(plain.dib)));
  CIPTKInterface toolkit;
  // No real result is -1, so finding it again after the failed call proves that the outputs were
  // not written.
  float width = -1, height = -1;
  int x = -1, y = -1;
  char plainPath[] = "C:\\plain.bmp";
  EXPECT_EQ(toolkit.GetImageFileDimensions(plainPath, width, height, x, y), 0);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(x, -1);
  char scannedPath[] = "C:\\scanned.bmp";
  EXPECT_EQ(toolkit.GetImageFileDimensions(scannedPath, width, height, x, y), 1);
  EXPECT_FLOAT_EQ(width, 2.0f);
  EXPECT_FLOAT_EQ(height, 1.0f);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 300);
  char missing[] = "C:\\none.bmp";
  EXPECT_EQ(toolkit.GetImageFileDimensions(missing, width, height, x, y), 0);
  EXPECT_EQ(toolkit.GetImageFileDimensions(nullptr, width, height, x, y), 0);
}

TEST(IPTKInterfaceTest, OnlyAFileTheToolkitCallsValidIsLoaded) {
  Picture picture;
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", static_cast<HGLOBAL>(picture.dib)));
  ASSERT_TRUE(platform::testing::writeText("C:\\notes.txt", "not a picture"));
  {
    // The inner block ends the toolkit's life before the log is read; without it the closing
    // "destroy" would not be there yet.
    CIPTKInterface toolkit;
    EXPECT_EQ(toolkit.LoadDIBFromFile(CString()), nullptr);
    EXPECT_EQ(GetModuleHandleA("iptk.dll"), nullptr) << "no toolkit for an empty path";
    // The text file is checked but never loaded: the log has a "valid" line for it and no "load"
    // line.
    EXPECT_EQ(toolkit.LoadDIBFromFile(CString("C:\\notes.txt")), nullptr);
    void* loaded = toolkit.LoadDIBFromFile(CString("C:\\photo.bmp"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(dibBytes(static_cast<HGLOBAL>(loaded)), dibBytes(static_cast<HGLOBAL>(picture.dib)));
    // The loaded block belongs to the caller, who has to free it.
    GlobalFree(static_cast<HGLOBAL>(loaded));
    CString notes("C:\\notes.txt");
    CString photo("C:\\photo.bmp");
    EXPECT_EQ(toolkit.IsValidImageFile(notes), 0);
    EXPECT_NE(toolkit.IsValidImageFile(photo), 0);
  }
  EXPECT_EQ(calls(),
            "create\nvalid C:\\notes.txt\nvalid C:\\photo.bmp\nload C:\\photo.bmp\nvalid C:\\notes.txt\n"
            "valid C:\\photo.bmp\ndestroy\n");
}

TEST(IPTKInterfaceTest, AFailedLoadIsLoggedAndGivesNoImage) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  // The registry value is written before the load, since the message is looked for in
  // C:\pnqtgui.log afterwards.
  const DWORD file = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&file), sizeof file);
  RegCloseKey(key);
  Picture picture;
  ASSERT_TRUE(center::testing::writeBmp("C:\\photo.bmp", static_cast<HGLOBAL>(picture.dib)));
  // Makes the double's load fail with code 4, the number GetIPTKErr must then hand on.
  platform::setRootSetting("iptkload", "4");
  CIPTKInterface toolkit;
  EXPECT_EQ(toolkit.LoadDIBFromFile(CString("C:\\photo.bmp")), nullptr);
  EXPECT_EQ(toolkit.GetIPTKErr(), 4);
  EXPECT_NE(
      readText("C:\\pnqtgui.log").find("CIPTKInterface::LoadDIBFromImageFile failed to load image from: C:\\photo.bmp"),
      std::string::npos);
}

TEST(IPTKInterfaceTest, ResolutionRotationAndSizeChangesPassThroughToTheToolkit) {
  Picture picture;
  CIPTKInterface toolkit;
  // Two different numbers, so that swapped axes would be noticed when the file is read back.
  EXPECT_EQ(toolkit.ChangeResolution(picture.dib, 150, 75), 1);
  ASSERT_TRUE(center::testing::writeBmp("C:\\changed.bmp", static_cast<HGLOBAL>(picture.dib)));
  float width = 0, height = 0;
  int x = 0, y = 0;
  char changed[] = "C:\\changed.bmp";
  EXPECT_EQ(toolkit.GetImageFileDimensions(changed, width, height, x, y), 1);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 75);
  // Zero is not filtered by the binding: "resolution 0 0" is in the log, and the 0 comes from the
  // toolkit's refusal.
  EXPECT_EQ(toolkit.ChangeResolution(picture.dib, 0, 0), 0) << "the toolkit refuses";
  EXPECT_EQ(toolkit.RotateImage(picture.dib, 90), 1);
  EXPECT_EQ(toolkit.ResizeImage(picture.dib, 8, 8), 1);
  // With a null image none of the three operations reaches the toolkit, so the log ends at "resize
  // 8 8".
  void* none = nullptr;
  EXPECT_EQ(toolkit.RotateImage(none, 90), 0);
  EXPECT_EQ(toolkit.ResizeImage(none, 8, 8), 0);
  EXPECT_EQ(toolkit.ChangeResolution(none, 8, 8), 0);
  EXPECT_EQ(calls(), "create\nresolution 150 75\ninfo C:\\changed.bmp\nresolution 0 0\nrotate 90\nresize 8 8\n");
}

TEST(IPTKInterfaceTest, AnImageSavedToATemporaryFileNamesAFileOfItsOwn) {
  Picture picture;
  CString first;
  ASSERT_EQ(CFileUtilFunc::SaveDIBToTempFile(picture.dib, first), 1);
  CString second;
  // The first file still exists here, so the second save has to find another name.
  ASSERT_EQ(CFileUtilFunc::SaveDIBToTempFile(picture.dib, second), 1);
  EXPECT_NE(first, second);
  HGLOBAL saved = center::testing::readBmp(static_cast<LPCSTR>(first));
  EXPECT_EQ(dibBytes(saved), dibBytes(static_cast<HGLOBAL>(picture.dib)));
  GlobalFree(saved);
  // Starts with text in it to show that a refused save clears the caller's path instead of leaving
  // an old one.
  CString none("kept");
  EXPECT_EQ(CFileUtilFunc::SaveDIBToTempFile(nullptr, none), 0);
  EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
