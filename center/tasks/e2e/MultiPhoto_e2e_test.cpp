// Several photos on the glass become one file each, end to end, as the
// center does it: a scan preview of the bed, the photo-rectangle query on
// it, then the multi-photo task with those rectangles through PNQTafcn and
// the real scan core against the simulated all-in-one on USB. Each file in
// the folder holds its photo, whole, and nothing is left in the temporary
// folder.
#include "center/tasks/MultiPhotoScanToFileTask.h"
#include "center/tasks/QueryTask.h"
#include "center/testing/BedPreview.h"
#include "center/testing/FilePictures.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/TaskFiles.h"
#include "platform/files/files.h"
#include "platform/user/user.h"
#include "scan/testing/ScanRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace multiphoto_e2e {

using center::testing::filesLike;
using center::testing::readPicture;
using center::testing::temporaryEntries;
using scan::testing::Picture;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr int kGlassDpi = 100;
constexpr int kScanDpi = 200;  // scan use 8

// A photo of the test's page, in inches, and how its pixel at (x, y) of
// the photo (0 to 1 each way) is coloured.
struct Photo {
  float left, top, width, height;
  void (*paint)(float x, float y, std::uint8_t* rgb);
};

// Four distinct photos, none near white: a red-to-orange sweep, a
// blue-to-cyan fall, a green board of dark squares and a magenta diagonal.
const std::vector<Photo>& photos() {
  static const std::vector<Photo> all = {
      {0.5f, 0.6f, 3.0f, 2.0f,
       [](float x, float, std::uint8_t* rgb) {
         rgb[0] = 200, rgb[1] = static_cast<std::uint8_t>(30 + 120 * x), rgb[2] = 30;
       }},
      {4.6f, 0.8f, 2.5f, 3.0f,
       [](float, float y, std::uint8_t* rgb) {
         rgb[0] = 40, rgb[1] = static_cast<std::uint8_t>(60 + 140 * y), rgb[2] = 210;
       }},
      {0.8f, 4.6f, 3.2f, 2.2f,
       [](float x, float y, std::uint8_t* rgb) {
         const bool dark = (static_cast<int>(x * 6) + static_cast<int>(y * 4)) % 2 == 0;
         rgb[0] = dark ? 20 : 60, rgb[1] = dark ? 90 : 190, rgb[2] = dark ? 30 : 70;
       }},
      {4.9f, 5.1f, 2.2f, 2.6f,
       [](float x, float y, std::uint8_t* rgb) {
         const float d = (x + y) / 2;
         rgb[0] = static_cast<std::uint8_t>(210 - 120 * d), rgb[1] = 40,
         rgb[2] = static_cast<std::uint8_t>(180 - 60 * d);
       }},
  };
  return all;
}

// The page: white, the four photos laid on it; drawn once.
std::shared_ptr<const sim::Glass> drawPhotoPage() {
  const int width = 850, height = 1170;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3, 0xFF);
  for (const Photo& photo : photos()) {
    const int x0 = static_cast<int>(photo.left * kGlassDpi), y0 = static_cast<int>(photo.top * kGlassDpi);
    const int w = static_cast<int>(photo.width * kGlassDpi), h = static_cast<int>(photo.height * kGlassDpi);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        photo.paint(static_cast<float>(x) / w, static_cast<float>(y) / h,
                    &rgb[(static_cast<std::size_t>(y0 + y) * width + x0 + x) * 3]);
  }
  return sim::Glass::withPicture(rgb, width, height, kGlassDpi);
}

std::shared_ptr<const sim::Glass> photoPage() {
  static const std::shared_ptr<const sim::Glass> page = drawPhotoPage();
  return page;
}

struct Corners {
  float left, top, right, bottom;
};

class MultiPhotoRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("messagebox", "ok");
    ASSERT_EQ(rig.start(), "");
    rig.device().setGlass(photoPage());
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    temporaryBefore = temporaryEntries();
  }
  // The photos' rectangles as the center finds them: the bed's preview,
  // then the query on it; in inches, {left, top, right, bottom}.
  std::vector<Corners> findPhotos() {
    std::vector<Corners> found;
    CAIOReturn preview;
    EXPECT_EQ(center::testing::previewTheBed(rig.deviceName(), preview), AIO_TASK_SUCCESS) << preview.GetHResult();
    const int resolution = preview.GetPreviewResolution();
    if (!preview.GetDIB() || resolution <= 0) return found;
    CAIOReturn query;
    {
      CQueryTask task;
      task.SetTaskParams(static_cast<HGLOBAL>(preview.GetDIB()), AIO_QUERY_RECT_ARRAY);
      // The query makes no scan record of its own (the center's earlier runs left one).
      task.CreateScanObjects(AIO_CREATE_SCAN_INFO);
      EXPECT_EQ(task.DoTask(&query), AIO_TASK_SUCCESS) << query.GetHResult();
    }
    int count = 0;
    RECT* rects = nullptr;
    query.GetRectArrayInfo(count, rects);
    const float dpi = static_cast<float>(resolution);
    for (int i = 0; i < count && rects; ++i)
      found.push_back({rects[i].left / dpi, rects[i].top / dpi, rects[i].right / dpi, rects[i].bottom / dpi});
    if (rects) GlobalFree(rects);
    return found;
  }
  ScanRig rig{Road::Usb};
  std::vector<std::string> temporaryBefore;
};

// The photo whose centre lies in `corners`, or -1.
int photoIn(const Corners& corners) {
  for (std::size_t i = 0; i < photos().size(); ++i) {
    const Photo& photo = photos()[i];
    const float x = photo.left + photo.width / 2, y = photo.top + photo.height / 2;
    if (x > corners.left && x < corners.right && y > corners.top && y < corners.bottom) return static_cast<int>(i);
  }
  return -1;
}

// The caller's block of the rectangles.
HGLOBAL cornersBlock(const std::vector<Corners>& corners) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, corners.size() * sizeof(Corners));
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), corners.data(), corners.size() * sizeof(Corners));
  GlobalUnlock(block);
  return block;
}

// The picture turned clockwise by a quarter.
Picture turnedClockwise(const Picture& picture) {
  Picture turned;
  turned.width = picture.height;
  turned.height = picture.width;
  turned.rgb.resize(picture.rgb.size());
  for (int y = 0; y < turned.height; ++y)
    for (int x = 0; x < turned.width; ++x) {
      const std::uint8_t* from = picture.pixel(y, picture.height - 1 - x);
      std::copy(from, from + 3, turned.rgb.begin() + (static_cast<std::ptrdiff_t>(y) * turned.width + x) * 3);
    }
  return turned;
}

TEST_F(MultiPhotoRoadTest, FourPhotosOnTheGlassBecomeFourFilesEachHoldingItsPhoto) {
  const std::vector<Corners> found = findPhotos();
  ASSERT_EQ(found.size(), photos().size());
  MultiPhotoScanToFileTask task;
  ASSERT_EQ(
      task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 8, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, static_cast<int>(found.size()),
                         cornersBlock(found), "C:\\Photos", 0, rig.deviceName().c_str()),
      1);
  CAIOReturn result;
  ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
  EXPECT_STREQ(result.GetFilePath(), "C:\\Photos\\");
  EXPECT_EQ(rig.device().flatbedScans().size(), 2u);  // the preview and one scan of the photos
  EXPECT_EQ(filesLike("C:\\Photos\\*").size(), photos().size());
  std::vector<int> seen(photos().size(), 0);
  for (std::size_t n = 0; n < found.size(); ++n) {
    const Corners& r = found[n];
    const std::string file = "C:\\Photos\\IMAGE" + std::to_string(n + 1) + ".JPG";
    SCOPED_TRACE(file);
    const int index = photoIn(r);
    ASSERT_GE(index, 0);
    ++seen[index];
    // The rectangle holds the whole photo and little more.
    const Photo& photo = photos()[index];
    EXPECT_LE(r.left, photo.left + 0.05f);
    EXPECT_LE(r.top, photo.top + 0.05f);
    EXPECT_GE(r.right, photo.left + photo.width - 0.05f);
    EXPECT_GE(r.bottom, photo.top + photo.height - 0.05f);
    EXPECT_LT(r.right - r.left, photo.width + 0.3f);
    EXPECT_LT(r.bottom - r.top, photo.height + 0.3f);
    Picture written;
    ASSERT_EQ(readPicture(file, written), "");
    const Picture expected = scan::testing::glassView(*photoPage(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                                                      kScanDpi, kScanDpi, SC_COLOR_RGB);
    EXPECT_NEAR(written.width, expected.width, 1);
    EXPECT_NEAR(written.height, expected.height, 1);
    if (written.width != expected.width || written.height != expected.height) continue;
    const scan::testing::Difference difference = scan::testing::compare(written, expected);
    EXPECT_LT(difference.mean, 6.0);
    EXPECT_LT(difference.farShare, 0.03);
  }
  EXPECT_EQ(seen, std::vector<int>(photos().size(), 1));
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

// Through the picture dialog (its double names the photo and turns it): a
// BMP name with a quarter turn is written by the send step as a BMP of the
// turned photo; the stop at the next photo stores nothing more, and no
// photo file stays in the temporary folder.
TEST_F(MultiPhotoRoadTest, ATurnedPhotoNamedBmpIsConvertedAndTheStopStoresNothingMore) {
  center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
  ASSERT_NE(dialogs, nullptr);
  {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->answers.clear();
    dialogs->answers[AIO_DLG_ATTACHMENT] = {AIO_DLG_GO_ON, AIO_DLG_CANCELLED};
    dialogs->attachmentName = "Turned.bmp";
    dialogs->rotation = 90;
  }
  const std::vector<Corners> found = findPhotos();
  ASSERT_EQ(found.size(), photos().size());
  MultiPhotoScanToFileTask task;
  ASSERT_EQ(
      task.SetTaskParams(AIO_SCAN_COLOR_PHOTO, 8, AIO_SCAN_AREA{0, 0, 8.5f, 11.7f, 0}, static_cast<int>(found.size()),
                         cornersBlock(found), "C:\\Photos", 1, rig.deviceName().c_str()),
      1);
  CAIOReturn result;
  ASSERT_EQ(task.DoTask(&result), AIO_TASK_SUCCESS) << result.GetHResult();
  {
    std::lock_guard<std::mutex> hold(dialogs->lock);
    dialogs->answers.clear();
  }
  EXPECT_EQ(filesLike("C:\\Photos\\*"), std::vector<std::string>{"Turned.bmp"});
  EXPECT_EQ(center::testing::fileText("C:\\Photos\\Turned.bmp").substr(0, 2), "BM");
  Picture written;
  ASSERT_EQ(readPicture("C:\\Photos\\Turned.bmp", written), "");
  const Corners& r = found[0];
  const Picture expected = turnedClockwise(scan::testing::glassView(
      *photoPage(), r.left, r.top, r.right - r.left, r.bottom - r.top, kScanDpi, kScanDpi, SC_COLOR_RGB));
  ASSERT_NEAR(written.width, expected.width, 1);
  ASSERT_NEAR(written.height, expected.height, 1);
  if (written.width == expected.width && written.height == expected.height) {
    const scan::testing::Difference difference = scan::testing::compare(written, expected);
    EXPECT_LT(difference.mean, 6.0);
    EXPECT_LT(difference.farShare, 0.03);
  }
  EXPECT_EQ(temporaryEntries(), temporaryBefore);
}

}  // namespace multiphoto_e2e
